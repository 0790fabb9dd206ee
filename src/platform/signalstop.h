#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a stop request for the work in hand,
// so that a signal ends a run the clean way: each worker stops at its next
// block and removes what it had begun. While a SignalStop lives, the three
// signals are held in the thread that made it and in every thread started
// from there afterwards (make it before any worker), and a thread of its own
// takes them and requests the stop. The program then ends as the signal
// would have ended it (see endBySignal), once its work has cleaned up; a
// second signal ends it at once.

#include <atomic>
#include <stop_token>
#include <thread>

#include <signal.h>

namespace kova::platform {

class SignalStop
{
public:
    explicit SignalStop(std::stop_source stop);
    ~SignalStop();
    SignalStop(const SignalStop &) = delete;
    SignalStop &operator=(const SignalStop &) = delete;

    // The first signal taken; 0 while none came.
    int caughtSignal() const { return m_caught; }

private:
    void takeSignals();
    void takeSignal(int signal);

    std::stop_source m_stop;
    sigset_t m_signals;
    sigset_t m_previousMask;
    std::atomic<int> m_caught = 0;
    int m_signalsReady = -1; // signalfd of the three signals
    int m_endingReady = -1;  // eventfd written when the SignalStop goes
    std::thread m_taker;
};

// Ends the program by signal, its default action restored, so that the
// caller's shell sees it ended by that signal (status 128 + N).
[[noreturn]] void endBySignal(int signal);

} // namespace kova::platform
