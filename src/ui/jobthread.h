#pragma once
// The pass of a begun job on a thread of its own, so the window that started
// it goes on answering. finished() comes on the starting thread; deleting the
// object cancels the pass and waits for its thread, and a finished() not yet
// delivered is dropped with it.

#include "ui/windowjob.h"

#include <QObject>

#include <memory>

class QThread;

namespace kova::ui {

class JobThread : public QObject
{
    Q_OBJECT

public:
    explicit JobThread(std::unique_ptr<WindowJob> job, QObject *parent = nullptr);
    ~JobThread() override;

    WindowJob &job() { return *m_job; }

signals:
    void finished();

private:
    std::unique_ptr<WindowJob> m_job;
    std::unique_ptr<QThread> m_thread;
};

} // namespace kova::ui
