/*
 * Redraws one line in place with a carriage return, padding it with blanks. update can be called
 * at any rate, as it returns early until enough time has passed. An m_shownLength of 0 means
 * nothing was drawn, so the destructor leaves the stream alone, null or not.
 */
#include "app/cli/progressline.h"

#include "reports/commandlinetext.h"

#include <algorithm>
#include <string>

namespace kova::cli {

ProgressLine::ProgressLine(std::ostream *terminal, std::size_t fileCount, const platform::Clock &clock)
    : m_terminal(terminal)
    , m_fileCount(fileCount)
    , m_clock(clock)
    , m_start(clock.tickCount())
{
}

ProgressLine::~ProgressLine()
{
    if (m_shownLength > 0)
        *m_terminal << '\r' << std::string(m_shownLength, ' ') << '\r' << std::flush;
}

void ProgressLine::update(std::size_t filesDone, std::uint64_t bytesRead)
{
    // Unsigned differences stay right when the tick count wraps.
    const std::uint32_t now = m_clock.tickCount();
    // A start at 0xFFFFFF00 and a count now of 0x300 differ by 0x400, 1024 milliseconds: past the
    // delay.
    if (!m_terminal || now - m_start < kDelay || (m_shownLength > 0 && now - m_lastShown < kInterval))
        return;
    m_lastShown = now;
    std::string line = progressLineText(filesDone, m_fileCount, bytesRead);
    const std::size_t length = line.size();
    // Blanks over what a longer line before left.
    if (length < m_shownLength)
        line.append(m_shownLength - length, ' ');
    *m_terminal << '\r' << line << std::flush;
    m_shownLength = std::max(m_shownLength, length);
}

} // namespace kova::cli
