/*
 * Stops the process with SIGSTOP the first time it reaches the moment whose name the environment
 * variable holds; pauseForTest() gives the order and asked() does the comparison.
 */
#include "platform/testpause.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

#include <signal.h>

namespace kova::platform {

namespace {

const char *nameOf(PauseMoment moment)
{
    switch (moment) {
    case PauseMoment::ReadingSource:
        return "reading";
    case PauseMoment::BeforeReplacing:
        return "replacing";
    }
    return "";
}

bool asked(PauseMoment moment)
{
    static const char *const wanted = std::getenv("KOVA_TEST_PAUSE");
    return wanted != nullptr && std::string_view(wanted) == nameOf(moment);
}

} // namespace

void pauseForTest(PauseMoment moment)
{
    static std::atomic<bool> paused{false};
    // The moment is compared first, so that passing another one does not use up the single stop.
    if (asked(moment) && !paused.exchange(true))
        ::raise(SIGSTOP);
}

} // namespace kova::platform
