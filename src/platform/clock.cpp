/*
 * Provides the system clock and the process-wide choice of clock; setCurrentClock stores just the
 * pointer, so an installed clock must live until it is replaced.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace kova::platform {

namespace {

const Clock *g_installed = nullptr;

} // namespace

std::uint32_t SystemClock::tickCount() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps the low 32 bits: 4294967301 ms gives 5.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SystemClock::sleep(int milliseconds) const
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

const Clock &currentClock()
{
    static const SystemClock systemClock;
    return g_installed ? *g_installed : systemClock;
}

void setCurrentClock(const Clock *clock)
{
    g_installed = clock;
}

} // namespace kova::platform
