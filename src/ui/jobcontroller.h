#pragma once
// JobController: the main window's running job and its automatic run. It
// starts a begun job on its thread, shows its progress on the status line,
// cancels or stops it, and tells its end when it is over. The automatic run
// (the command line named a source) launches at the window's activation and,
// once its job ended well and its messages had their time, asks for the
// window to close; a job that is refused, fails or is cancelled turns it off,
// so the window stays open and a failure never passes for a finished job.

#include "ui/windowjob.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

namespace kova::ui {

class JobThread;
class StatusLine;

class JobController : public QObject
{
    Q_OBJECT

public:
    // owner: the parent of the message boxes that tell failures.
    JobController(QWidget &owner, StatusLine &statusLine);
    // A running pass is cancelled and its thread waited for; its end is not told.
    ~JobController() override;

    // The command line asked for an automatic run.
    void setAutoRun(bool on) { m_autoRun = on; }
    bool autoRun() const { return m_autoRun; }
    // A job's pass is running.
    bool running() const { return m_job != nullptr; }

    // Runs after a job every file of which had its pass, before the automatic
    // run is restored; when it throws, its message is shown and the automatic
    // run stays off.
    void setJobDoneStep(std::function<void()> step) { m_jobDoneStep = std::move(step); }

    // Begins job and starts its pass. The automatic run goes off for the time
    // of the job; a refused one shows its reason until the user does something
    // about it when it was automatic. What begin() throws goes to the caller.
    void launch(std::unique_ptr<WindowJob> job);
    // The pass stops at its next block; its end is told as usual.
    void cancel();
    // Cancels a running pass and waits for its thread: the destination stays
    // as it was, and the job's end is not told.
    void stop();

    // The window was activated: an automatic run launches through launchStep
    // (guarded: a throw is shown), and the activation ends when the job does,
    // at once when none runs.
    void activate(const std::function<void()> &launchStep);
    // As activate(), for a caller that ends the activation itself.
    void runAutomaticJob(const std::function<void()> &launchStep);

signals:
    // A job started (true) or ended (false): the window takes input again.
    void runningChanged(bool running);
    // The automatic run is over well: the window closes, with nothing to store.
    void closeRequested();
    // An activation of the window was handled: the automatic run's job has
    // ended and its messages had their time.
    void activationHandled();

private:
    void start(std::unique_ptr<WindowJob> job, bool autoRun);
    void onPassFinished();
    void finish(JobThread &ended, bool autoRun);
    void showSummary(const WindowJob &ended);
    std::unique_ptr<JobThread> take();
    void showProgress();
    void endActivation();

    QWidget &m_owner;
    StatusLine &m_statusLine;
    std::function<void()> m_jobDoneStep;
    std::unique_ptr<JobThread> m_job;
    QTimer m_progressTimer;
    bool m_autoRun = false;
    // The automatic run's state when the running job started.
    bool m_jobAutoRun = false;
    // The running job was started by an activation, which ends with it.
    bool m_jobOfActivation = false;
};

} // namespace kova::ui
