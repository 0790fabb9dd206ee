#pragma once
// The millisecond tick count and sleeping. Code asks currentClock(); tests
// install a clock with a fixed tick count and sleeps that return at once.

#include <cstdint>

namespace kova::platform {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual std::uint32_t tickCount() const = 0;
    virtual void sleep(int milliseconds) const = 0;
};

class SystemClock : public Clock
{
public:
    std::uint32_t tickCount() const override;
    void sleep(int milliseconds) const override;
};

// A clock whose tick count is fixed and whose sleeps only record their length.
class FixedClock : public Clock
{
public:
    explicit FixedClock(std::uint32_t ticks = 0) : m_ticks(ticks) {}
    std::uint32_t tickCount() const override { return m_ticks; }
    void sleep(int milliseconds) const override { m_slept += milliseconds; }
    long long slept() const { return m_slept; }

private:
    std::uint32_t m_ticks;
    mutable long long m_slept = 0;
};

const Clock &currentClock();
// Installs clock (not owned); nullptr restores the system clock.
void setCurrentClock(const Clock *clock);

class ScopedClock
{
public:
    explicit ScopedClock(const Clock &clock) { setCurrentClock(&clock); }
    ~ScopedClock() { setCurrentClock(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace kova::platform
