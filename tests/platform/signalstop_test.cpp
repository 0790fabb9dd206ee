#include "platform/signalstop.h"

#include "support/childprocess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace kova::platform {
namespace {

// Each case runs in a child: a signal the stop fails to take ends the child,
// not the test.

// Waits for the stop, ten seconds at most.
bool stopCame(const std::stop_token &stop)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stop.stop_requested() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return stop.stop_requested();
}

TEST(SignalStop, ASignalToTheProcessBecomesAStopRequest)
{
    const std::string report = test::reportFromChild([] {
        std::stop_source stop;
        SignalStop signals(stop);
        std::string text;
        // A worker started afterwards holds the signals too: it is never
        // the thread the signal ends.
        std::jthread worker([&] {
            ::kill(::getpid(), SIGTERM);
            text = stopCame(stop.get_token()) ? "stopped" : "not stopped";
        });
        worker.join();
        return text + " by " + std::to_string(signals.caughtSignal());
    });
    EXPECT_EQ(report, "stopped by " + std::to_string(SIGTERM));
}

TEST(SignalStop, EndBySignalEndsTheProgramAsTheSignalWould)
{
    test::ChildProcess child([]() -> std::string {
        std::stop_source stop;
        SignalStop signals(stop);
        ::kill(::getpid(), SIGHUP);
        if (!stopCame(stop.get_token()))
            return "not stopped";
        endBySignal(signals.caughtSignal());
    });
    EXPECT_EQ(child.nextReport(), "");
    EXPECT_EQ(child.end(), "signal " + std::to_string(SIGHUP));
}

// A job stuck where no stop reaches it must not keep the program alive: the
// user's second signal ends it at once.
TEST(SignalStop, ASecondSignalEndsTheProgramAtOnce)
{
    test::ChildProcess child([]() -> std::string {
        std::stop_source stop;
        SignalStop signals(stop);
        ::kill(::getpid(), SIGINT);
        if (!stopCame(stop.get_token()))
            return "not stopped";
        ::kill(::getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return "still running";
    });
    EXPECT_EQ(child.nextReport(), "");
    EXPECT_EQ(child.end(), "signal " + std::to_string(SIGINT));
}

} // namespace
} // namespace kova::platform
