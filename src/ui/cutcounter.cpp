/*
 * Runs a count on a worker thread and brings its news back as signals, through calls queued to the
 * counter's thread. Starting and stopping both raise the pass number, and a queued call runs only
 * while its own number is the latest. The number and the counting flag have no lock, so start and
 * stop belong on the counter's thread.
 */
#include "ui/cutcounter.h"

#include "preview/previewjob.h"
#include "text/exceptions.h"
#include "ui/textconv.h"

#include <QMetaObject>

#include <utility>

namespace kova::ui {
namespace {

CountBlockHook &blockHook()
{
    static CountBlockHook hook;
    return hook;
}

} // namespace

CutCounter::CutCounter(QObject *parent)
    : QObject(parent)
{
}

CutCounter::~CutCounter()
{
    stop();
}

void CutCounter::start(const platform::SourceFile &source, std::shared_ptr<const preview::LineCutter> cutter)
{
    stop();
    m_counting = true;
    m_thread = std::jthread([this, pass = m_pass, &source, cutter = std::move(cutter)](std::stop_token stop) {
        count(std::move(stop), pass, source, cutter);
    });
}

void CutCounter::stop()
{
    // Joining the thread does not empty the event queue: calls the old pass has queued can still
    // arrive, and the raised number makes tell drop them.
    ++m_pass;
    m_counting = false;
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

// On the pass's thread: nothing leaves it but what it queues.
void CutCounter::count(std::stop_token stop, std::uint64_t pass, const platform::SourceFile &source,
                       std::shared_ptr<const preview::LineCutter> cutter)
{
    // The hook is read on the pass's thread without a lock, so it is set before start and removed
    // after stop.
    const preview::CountWatch watch{
        stop, [&](int percent) { tell(pass, [this, percent] { emit progressed(percent); }); }, blockHook()};
    try {
        std::optional<preview::PreviewCounts> counts = preview::countSource(source, *cutter, watch);
        if (!counts)
            return;
        tell(pass, [this, counts = std::move(*counts)] {
            m_counting = false;
            emit progressed(100);
            emit counted(counts);
        });
    } catch (const std::exception &failure) {
        // The text is made here because the exception is gone by the time the queued call runs.
        const QString message = toQString(failureText(failure));
        tell(pass, [this, message] {
            m_counting = false;
            emit failed(message);
        });
    }
}

void CutCounter::tell(std::uint64_t pass, std::function<void()> told)
{
    QMetaObject::invokeMethod(
        this,
        [this, pass, told = std::move(told)] {
            if (pass == m_pass)
                told();
        },
        Qt::QueuedConnection);
}

// Keeps the hook it replaces, so nested scopes must end in reverse order.
ScopedCountBlockHook::ScopedCountBlockHook(CountBlockHook hook)
    : m_previous(std::exchange(blockHook(), std::move(hook)))
{
}

ScopedCountBlockHook::~ScopedCountBlockHook()
{
    blockHook() = std::move(m_previous);
}

} // namespace kova::ui
