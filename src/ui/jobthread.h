#pragma once
// The pass of a begun job on a thread of its own, so the window that started
// it goes on answering. finished() comes on the starting thread; deleting the
// object cancels the pass and waits for its thread, and a finished() not yet
// delivered is dropped with it.

#include "filter/joblaunch.h"

#include <QObject>

#include <exception>
#include <memory>

class QThread;

namespace kova::ui {

class JobThread : public QObject
{
    Q_OBJECT

public:
    explicit JobThread(std::unique_ptr<LaunchedJob> job, QObject *parent = nullptr);
    ~JobThread() override;

    LaunchedJob &job() { return *m_job; }
    // After finished(): how the pass ended, nullptr when it went well.
    std::exception_ptr failure() const { return m_failure; }

signals:
    void finished();

private:
    std::unique_ptr<LaunchedJob> m_job;
    std::exception_ptr m_failure;
    std::unique_ptr<QThread> m_thread;
};

} // namespace kova::ui
