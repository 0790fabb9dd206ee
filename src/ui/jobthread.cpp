#include "ui/jobthread.h"

#include <QThread>

#include <utility>

namespace kova::ui {

JobThread::JobThread(std::unique_ptr<WindowJob> job, QObject *parent)
    : QObject(parent)
    , m_job(std::move(job))
{
    // The engine ends every job with an outcome: nothing is thrown here.
    m_thread.reset(QThread::create([this] { m_job->run(); }));
    connect(m_thread.get(), &QThread::finished, this, &JobThread::finished, Qt::QueuedConnection);
    m_thread->start();
}

JobThread::~JobThread()
{
    m_job->cancel();
    m_thread->wait();
}

} // namespace kova::ui
