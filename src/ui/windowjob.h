#pragma once
// The window's job: the sources its fields name (one, or several of one
// folder) planned and run on the job engine, told on the window's status
// line. begin() checks and announces on the window's thread, run() does the
// work on any thread, end() tells how it went. While run() goes on, any
// thread may read its progress or stop it; a stopped job leaves every
// destination it had not yet replaced as it was.
//
// In the source name field, several names stand each in double quotes,
// separated by blanks ("a.lst" "b.lst"), as Qt's file dialog writes them.

#include "filter/filterpass.h"
#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "platform/sourcefile.h"
#include "text/textlist.h"

#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kova::ui {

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

inline constexpr const char *kMissingSourceText = "Fichier source inexistant";
inline constexpr const char *kCancelledText = "Traitement annulé";

// The names of a field holding at least two quoted names; empty for any
// other text, which names one file.
std::vector<std::string> quotedNames(const std::string &text);
// names, each in double quotes, separated by one blank.
std::string joinedQuotedNames(const std::vector<std::string> &names);

// The status text of a job that has read percent of its sources.
std::string progressText(int percent);

// The window's fields as a job reads them.
struct JobFields
{
    std::string sourceFolder;
    // One name, or several quoted (see quotedNames).
    std::string sourceName;
    std::string destinationFolder;
    // Of one source; several get their derived names.
    std::string destinationName;
    // The destination keeps the source's name: replacing the source is meant.
    bool keepName = false;
    std::string extension;
};

// The plan the window's fields ask for.
jobs::PlanRequest planRequestOf(const JobFields &fields);

// The source a preview of the fields' job shows (the first of several),
// opened by the rules of a run: a source a run refuses before it starts is
// refused with the run's status message (nothing returned), one a run would
// fail once opened (wide text) throws the run's message.
std::unique_ptr<platform::SourceFile> openPreviewSource(const JobFields &fields, StatusSink &status);

enum class JobEnd { Done, Refused };

class WindowJob
{
public:
    WindowJob(JobFields fields, TextList keywords, StatusSink &status);

    // Refused with its status message (false), or "Début du traitement"
    // shown and the work ready to run (true). A plan that writes one file
    // twice, or over another source, throws its message.
    bool begin();
    // The work of a begun job, on any thread.
    void run();
    // After run(), on the thread of begin(): "Fin du traitement" when every
    // job had its pass (Done), then the failures thrown as one message;
    // "Traitement annulé" when stopped (Refused).
    JobEnd end();

    // After a refused begin(): the status message that said why.
    const std::string &refusal() const { return m_refusal; }
    // Any thread: the work stops at its next block, or before its next rename.
    void cancel() { m_stop.request_stop(); }
    // Any thread: the share of the sources read so far, 0 to 100.
    int percent() const { return m_percent; }
    // After end(): what the passes that ended well did, added up ("3 lignes,
    // 2 coupées"), after how many files they were when the job had several
    // ("2 fichiers, 3 lignes, 2 coupées"); nothing when none ended well.
    std::optional<std::string> summary() const;

private:
    bool refuse(const std::string &message);
    std::optional<std::string> refusalText() const;
    void tellWarnings();
    std::string failures() const;

    JobFields m_fields;
    TextList m_keywords;
    StatusSink &m_status;
    bool m_many = false;
    std::string m_refusal;
    jobs::Plan m_plan;
    jobs::RunSummary m_outcomes;
    std::stop_source m_stop;
    std::atomic<int> m_percent = 0;
};

} // namespace kova::ui
