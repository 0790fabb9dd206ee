#include "platform/signalstop.h"

#include <cerrno>
#include <cstdlib>

namespace kova::platform {

namespace {

// How long the taker waits before it looks whether it is to end.
constexpr long kSliceNs = 50'000'000;

} // namespace

SignalStop::SignalStop(std::stop_source stop)
    : m_stop(std::move(stop))
{
    sigemptyset(&m_signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&m_signals, signal);
    ::pthread_sigmask(SIG_BLOCK, &m_signals, &m_previousMask);
    m_taker = std::jthread([this](const std::stop_token &ending) { takeSignals(ending); });
}

SignalStop::~SignalStop()
{
    m_taker.request_stop();
    m_taker.join();
    ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

void SignalStop::takeSignals(const std::stop_token &ending)
{
    const timespec slice{0, kSliceNs};
    while (!ending.stop_requested()) {
        const int signal = ::sigtimedwait(&m_signals, nullptr, &slice);
        if (signal <= 0)
            continue;
        int none = 0;
        // A second signal is the user's insisting: a job stuck in a call
        // that no stop reaches (a device that never answers) must not keep
        // the program alive.
        if (!m_caught.compare_exchange_strong(none, signal))
            endBySignal(signal);
        m_stop.request_stop();
    }
}

void endBySignal(int signal)
{
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

} // namespace kova::platform
