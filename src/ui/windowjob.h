#pragma once
// The window's job: the sources its fields name (one, or several of one
// folder) planned and run on the job engine, told on the window's status
// line. begin() checks and announces on the window's thread, run() does the
// work on any thread, end() tells how it went. While run() goes on, any
// thread may read its progress or stop it; a stopped job leaves every
// destination it had not yet replaced as it was.

#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "text/textlist.h"
#include "ui/jobfields.h"
#include "ui/statussink.h"

#include <atomic>
#include <optional>
#include <stop_token>
#include <string>

namespace kova::ui {

// How a job ended, as end() tells it.
struct JobEnd
{
    enum class State {
        // Every job had its pass.
        Done,
        // Stopped before every job had its pass.
        Stopped,
        // At least one file failed; failures names each.
        Failed,
    };
    State state = State::Done;
    // One line per file that failed, naming it.
    std::string failures;
};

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
    // After run(), on the thread of begin(): "Traitement annulé" when
    // stopped; otherwise "Fin du traitement" and the warnings, unless the
    // job's one file failed.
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
    JobEnd endStopped();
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
