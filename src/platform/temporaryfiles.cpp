#include "platform/temporaryfiles.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <utility>
#include <unistd.h>

namespace kova::platform {

namespace {

constexpr std::array kCleanupSignals{SIGINT, SIGTERM, SIGHUP};

// The handler reads the list while any thread may change it: slots are
// claimed and released through lock-free states, never through a lock.
enum SlotState : int { kFree, kFilling, kListed };
static_assert(std::atomic<int>::is_always_lock_free);

// Constant-initialised, all zero, so the list lies in untouched memory until
// a slot is used: a dynamic initialiser would fault in each of its 2048 pages
// at every start.
struct Slot
{
    std::atomic<int> state{kFree};
    char path[PATH_MAX]{};
};

// Room for the temporary files of the most workers a run has, two each.
constinit std::array<Slot, 2048> g_listed;

extern "C" void removeListedAndResignal(int signal)
{
    for (Slot &slot : g_listed) {
        if (slot.state.load(std::memory_order_acquire) == kListed)
            ::unlink(slot.path);
    }
    // SA_RESETHAND has restored the default action: the signal, held until
    // this handler returns, then ends the program as it would have.
    ::raise(signal);
}

// Checked in each outermost update rather than once: a child process may
// have reset what its parent had set.
void handleCleanupSignals()
{
    for (const int signal : kCleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction cleanup {};
        cleanup.sa_handler = removeListedAndResignal;
        cleanup.sa_flags = SA_RESETHAND;
        sigemptyset(&cleanup.sa_mask);
        ::sigaction(signal, &cleanup, nullptr);
    }
}

sigset_t cleanupSignalSet()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kCleanupSignals)
        sigaddset(&signals, signal);
    return signals;
}

// The updates this thread has open, of which the outermost holds the signals;
// whether the handlers were checked since it began.
thread_local int t_openUpdates = 0;
thread_local bool t_handlersChecked = false;

} // namespace

RemovalListUpdate::RemovalListUpdate()
{
    if (t_openUpdates++ > 0)
        return;
    const sigset_t signals = cleanupSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &signals, &m_previousMask);
    t_handlersChecked = false;
}

RemovalListUpdate::~RemovalListUpdate()
{
    if (--t_openUpdates == 0)
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

void RemovalListUpdate::add(const std::string &path)
{
    if (path.size() >= PATH_MAX)
        return;
    if (!std::exchange(t_handlersChecked, true))
        handleCleanupSignals();
    for (Slot &slot : g_listed) {
        int expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.state.store(kListed, std::memory_order_release);
            return;
        }
    }
}

void RemovalListUpdate::remove(const std::string &path)
{
    for (Slot &slot : g_listed) {
        if (slot.state.load(std::memory_order_acquire) == kListed && path == slot.path) {
            slot.state.store(kFree, std::memory_order_release);
            return;
        }
    }
}

void ignoreFileSizeLimitSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace kova::platform
