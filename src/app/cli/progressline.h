#pragma once
// The progress line of a long batch on a terminal: files done, of how many,
// and the bytes read, rewritten in place on one line. It shows only once the
// job has run for a while, so a short job leaves the terminal as it was, and
// it is wiped at the end.

#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace kova::cli {

class ProgressLine
{
public:
    // Nothing shows before delay milliseconds; then at most one update per
    // interval.
    static constexpr std::uint32_t kDelay = 1000;
    static constexpr std::uint32_t kInterval = 200;

    // A null terminal shows nothing.
    ProgressLine(std::ostream *terminal, std::size_t fileCount, const platform::Clock &clock);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    void update(std::size_t filesDone, std::uint64_t bytesRead);

private:
    std::ostream *m_terminal;
    std::size_t m_fileCount;
    const platform::Clock &m_clock;
    std::uint32_t m_start;
    std::uint32_t m_lastShown = 0;
    std::size_t m_shownLength = 0;
};

} // namespace kova::cli
