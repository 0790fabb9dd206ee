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

// The status text of a pass that has read percent of its source.
std::string progressText(int percent);

class Job
{
public:
    Job(JobRequest request, TextList keywords, StatusSink &status);

    // Checks the request: refused with its status message (false), or
    // "Début du traitement" shown and the pass ready to run (true).
    bool begin();
    // The pass of a begun job. A failure throws the pass's EStreamError, or a
    // FileError (Process) naming the source; a cancelled pass throws EJobCancelled.
    void run();
    // After run(), on the thread of begin(): "Fin du traitement" when the pass
    // ended well (Done); "Traitement annulé" when it was cancelled (Refused);
    // any other failure of the pass is thrown again.
    JobOutcome end(const std::exception_ptr &failure);

    // Any thread: the pass stops at its next block.
    void cancel() { m_cancelled = true; }
    // Any thread: the share of the source read so far, 0 to 100.
    int percent() const { return m_percent; }

private:
    void report(std::uint64_t bytesRead);

    JobRequest m_request;
    TextList m_keywords;
    StatusSink &m_status;
    std::string m_source;
    std::uint64_t m_sourceSize = 0;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_percent = 0;
};

} // namespace kova
