#pragma once
// A job: the checks before a filter pass, the pass itself, and the transient
// status messages shown to the user through a StatusSink. A job never writes
// over its own source unless the destination keeps the source's name.
//
// A Job runs in three steps so a window can keep its event loop going: begin()
// checks and announces on the caller's thread, run() is the pass, on any
// thread, and end() tells how it went. While run() goes on, any thread may
// read its progress or cancel it; a cancelled pass leaves the destination as
// it was, as every failed pass does.

#include "filter/filterpass.h"
#include "settings/windowoptions.h"
#include "text/textlist.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace kova {

// Where a job's transient messages go (the main window's status line).
class StatusSink
{
public:
    virtual ~StatusSink() = default;
    // Shows message for milliseconds at least, after the messages given
    // before it have had their time; returns at once.
    virtual void ShowStatus(const std::string &message, int milliseconds) = 0;
};

// How long each message of a job stays up.
inline constexpr int kStatusTime = 1000;
inline constexpr int kStartStatusTime = 500;

struct JobRequest
{
    std::string sourceFolder;
    std::string sourceName;
    std::string destinationFolder;
    std::string destinationName;
    // The destination keeps the source's name: replacing the source is meant.
    bool keepName = false;
};

enum class JobOutcome { Done, Refused };

// The source name with every "." made "_", followed by extension; the source
// name unchanged when keepName is set.
std::string DestinationName(const std::string &sourceName, bool keepName, const std::string &extension);

// An extension as derived names need it: empty gives kDefaultExtension, and a leading
// "." is added when missing, so a derived name never equals its source's.
std::string normalisedExtension(const std::string &extension);

// The size of an existing file; 0 when the system cannot tell (a device).
std::uint64_t fileSizeOf(const std::string &path);

// The status text of a pass that has read percent of its source.
std::string progressText(int percent);

// What every job of the window offers, whatever it filters.
class LaunchedJob
{
public:
    virtual ~LaunchedJob() = default;

    // Checks the job: refused with its status message (false), or
    // "Début du traitement" shown and the pass ready to run (true).
    virtual bool begin() = 0;
    // The passes of a begun job, on any thread; a cancelled job throws EJobCancelled.
    virtual void run() = 0;
    // After run(), on the thread of begin(): tells how it went (see each job).
    virtual JobOutcome end(const std::exception_ptr &failure) = 0;

    // Any thread: the pass stops at its next block.
    void cancel() { m_cancelled = true; }
    // Any thread: the share of the work read so far, 0 to 100.
    int percent() const { return m_percent; }
    // After end(): what the passes that ended well did, added up; nothing
    // when none did.
    const std::optional<FilterResult> &summary() const { return m_summary; }

protected:
    // Throws EJobCancelled once cancel() was called.
    void stopWhenCancelled() const;
    // read of total bytes read: the percent shown (a source that grew stays at 100).
    void setProgress(std::uint64_t read, std::uint64_t total);
    void setComplete() { m_percent = 100; }
    void setSummary(const FilterResult &result) { m_summary = result; }

private:
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_percent = 0;
    std::optional<FilterResult> m_summary;
};

// The job of one source and one destination, named by the window's fields.
class Job : public LaunchedJob
{
public:
    Job(JobRequest request, TextList keywords, StatusSink &status);

    bool begin() override;
    // A failure throws the pass's EStreamError, or a FileError (Process)
    // naming the source.
    void run() override;
    // "Fin du traitement" when the pass ended well (Done); "Traitement
    // annulé" when it was cancelled (Refused); any other failure of the pass
    // is thrown again.
    JobOutcome end(const std::exception_ptr &failure) override;

private:
    JobRequest m_request;
    TextList m_keywords;
    StatusSink &m_status;
    std::string m_source;
    std::uint64_t m_sourceSize = 0;
    FilterResult m_result;
};

} // namespace kova
