#include "ui/jobcontroller.h"

#include "ui/guardedhandlers.h"
#include "ui/jobtexts.h"
#include "ui/jobthread.h"
#include "ui/messagebox.h"
#include "ui/statusline.h"
#include "ui/textconv.h"

#include <QScopeGuard>

#include <utility>

namespace kova::ui {
namespace {

// How often a running job's progress is shown.
constexpr int kProgressInterval = 100;

} // namespace

JobController::JobController(QWidget &owner, StatusLine &statusLine)
    : m_owner(owner)
    , m_statusLine(statusLine)
{
    m_progressTimer.setInterval(kProgressInterval);
    connect(&m_progressTimer, &QTimer::timeout, this, &JobController::showProgress);
}

JobController::~JobController() = default;

void JobController::launch(std::unique_ptr<WindowJob> job)
{
    const bool autoRun = std::exchange(m_autoRun, false);
    m_statusLine.setLasting(QString());
    if (job->begin())
        start(std::move(job), autoRun);
    else if (autoRun)
        // The window stays open because of it: its reason stays up until
        // the user does something about it.
        m_statusLine.setLasting(toQString(job->refusal()));
}

void JobController::start(std::unique_ptr<WindowJob> job, bool autoRun)
{
    m_jobAutoRun = autoRun;
    m_job = std::make_unique<JobThread>(std::move(job));
    connect(m_job.get(), &JobThread::finished, this, &JobController::onPassFinished);
    emit runningChanged(true);
    m_progressTimer.start();
}

void JobController::cancel()
{
    if (m_job)
        m_job->job().cancel();
}

void JobController::stop()
{
    if (!m_job)
        return;
    m_jobOfActivation = false;
    take().reset();
}

void JobController::onPassFinished()
{
    const std::unique_ptr<JobThread> ended = take();
    runGuarded(&m_owner, [&] { finish(*ended, m_jobAutoRun); });
    if (std::exchange(m_jobOfActivation, false))
        endActivation();
}

void JobController::finish(JobThread &ended, bool autoRun)
{
    const JobEnd end = ended.job().end();
    {
        // Shown also when some files failed: those done are done.
        const auto summary = qScopeGuard([&] { showSummary(ended.job()); });
        // A step that throws (a "FIN" that cannot store) leaves the automatic
        // run off: the window stays open.
        if (end.state == JobEnd::State::Done && m_jobDoneStep)
            m_jobDoneStep();
        if (end.state == JobEnd::State::Done)
            m_autoRun = autoRun;
    }
    if (end.state == JobEnd::State::Failed)
        showMessage(&m_owner, toQString(end.failures));
}

// Once its messages had their time, until the user starts something else;
// an automatic run that closes the window ends on "Fin du traitement".
void JobController::showSummary(const WindowJob &ended)
{
    if (const std::optional<std::string> summary = ended.summary(); summary && !m_autoRun)
        m_statusLine.setLasting(toQString(*summary));
}

// The running job's thread, taken from the controller; the window takes input again.
std::unique_ptr<JobThread> JobController::take()
{
    m_progressTimer.stop();
    emit runningChanged(false);
    m_statusLine.setLasting(QString());
    return std::move(m_job);
}

void JobController::showProgress()
{
    if (m_job)
        m_statusLine.setLasting(toQString(progressText(m_job->job().percent())));
}

void JobController::activate(const std::function<void()> &launchStep)
{
    runGuarded(&m_owner, [&] { runAutomaticJob(launchStep); });
    if (!m_jobOfActivation)
        endActivation();
}

void JobController::runAutomaticJob(const std::function<void()> &launchStep)
{
    if (!m_autoRun)
        return;
    launchStep();
    m_jobOfActivation = running();
}

// Once the messages had their time: the automatic run that is still set
// closes the window, and the activation is over.
void JobController::endActivation()
{
    m_statusLine.whenIdle([this] {
        if (m_autoRun)
            emit closeRequested();
        emit activationHandled();
    });
}

} // namespace kova::ui
