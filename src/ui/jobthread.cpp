#include "ui/jobthread.h"

#include <QThread>

#include <utility>

namespace kova::ui {

JobThread::JobThread(std::unique_ptr<LaunchedJob> job, QObject *parent)
    : QObject(parent)
    , m_job(std::move(job))
{
    m_thread.reset(QThread::create([this] {
        try {
            m_job->run();
        } catch (...) {
            m_failure = std::current_exception();
        }
    }));
    connect(m_thread.get(), &QThread::finished, this, &JobThread::finished, Qt::QueuedConnection);
    m_thread->start();
}

JobThread::~JobThread()
{
    m_job->cancel();
    m_thread->wait();
}

} // namespace kova::ui
