#include "platform/signalstop.h"

#include "text/exceptions.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace kova::platform {

namespace {

void closeIfOpen(int descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace

SignalStop::SignalStop(std::stop_source stop)
    : m_stop(std::move(stop))
{
    sigemptyset(&m_signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&m_signals, signal);
    ::pthread_sigmask(SIG_BLOCK, &m_signals, &m_previousMask);
    m_signalsReady = ::signalfd(-1, &m_signals, SFD_CLOEXEC);
    m_endingReady = m_signalsReady < 0 ? -1 : ::eventfd(0, EFD_CLOEXEC);
    if (m_endingReady < 0) {
        const int error = errno;
        closeIfOpen(m_signalsReady);
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
        throw std::runtime_error("impossible de surveiller les signaux : " + systemReason(error));
    }
    m_taker = std::thread([this] { takeSignals(); });
}

SignalStop::~SignalStop()
{
    const std::uint64_t one = 1;
    while (::write(m_endingReady, &one, sizeof one) < 0 && errno == EINTR) {}
    m_taker.join();
    closeIfOpen(m_signalsReady);
    closeIfOpen(m_endingReady);
    ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

// Waits for a signal or for the end, whichever comes first: ending never
// waits for a slice of time to pass.
void SignalStop::takeSignals()
{
    pollfd ready[2] = {{m_signalsReady, POLLIN, 0}, {m_endingReady, POLLIN, 0}};
    for (;;) {
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready[1].revents != 0)
            return;
        signalfd_siginfo taken{};
        if (::read(m_signalsReady, &taken, sizeof taken) == sizeof taken)
            takeSignal(static_cast<int>(taken.ssi_signo));
    }
}

void SignalStop::takeSignal(int signal)
{
    int none = 0;
    // A second signal is the user's insisting: a job stuck in a call that no
    // stop reaches (a device that never answers) must not keep the program
    // alive.
    if (!m_caught.compare_exchange_strong(none, signal))
        endBySignal(signal);
    m_stop.request_stop();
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
