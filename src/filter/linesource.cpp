#include "filter/linesource.h"

#include "text/exceptions.h"

#include <algorithm>
#include <cstring>

namespace kova {

namespace {

constexpr char kCtrlZ = 26;

const char *findByte(const char *begin, const char *end, char byte)
{
    return static_cast<const char *>(std::memchr(begin, byte, static_cast<std::size_t>(end - begin)));
}

// 512 Mio; 100 octets.
std::string sizeText(std::size_t bytes)
{
    constexpr std::size_t kMebibyte = std::size_t{1} << 20;
    if (bytes % kMebibyte == 0)
        return std::to_string(bytes / kMebibyte) + " Mio";
    return std::to_string(bytes) + " octets";
}

// No Ctrl-Z and every CR followed by LF. Written without early exit so that
// the compiler vectorises it: one fast pass per block instead of two
// searches per line.
KOVA_EVERY_BYTE_LOOP
bool isPlain(const char *begin, const char *end)
{
    if (begin == end)
        return true;
    unsigned char special = 0;
    for (const char *c = begin; c + 1 < end; ++c)
        special |= static_cast<unsigned char>((c[0] == kCtrlZ) | ((c[0] == '\r') & (c[1] != '\n')));
    return !special && end[-1] != kCtrlZ && end[-1] != '\r';
}

// Just past the last byte that is a Ctrl-Z or a CR not known to stand before
// LF, or null. Most blocks are plain and pass the fast test alone.
const char *specialEnd(const char *begin, const char *end)
{
    if (isPlain(begin, end))
        return nullptr;
    for (const char *c = end; c != begin; --c) {
        if (c[-1] == kCtrlZ || (c[-1] == '\r' && (c == end || *c != '\n')))
            return c;
    }
    return nullptr;
}

} // namespace

LineSource::LineSource(BlockReader reader, std::size_t blockSize, std::size_t maxLineLength)
    : m_reader(std::move(reader))
    , m_blockSize(std::max<std::size_t>(blockSize, 1))
    , m_maxLineLength(maxLineLength)
    , m_buffer(std::make_unique_for_overwrite<char[]>(m_blockSize))
    , m_capacity(m_blockSize)
{
}

std::string_view LineSource::readAnyLine()
{
    skipRestOfLine();
    std::size_t searched = m_begin;
    const char *stop = findLineStop(searched);
    while (!stop) {
        // Every unread byte belongs to this line.
        refuseLineLongerThanTheLimit(m_end - m_begin);
        // readBlock moves the unread bytes to the front of the buffer.
        searched = m_end - m_begin;
        if (!readBlock())
            break;
        stop = findLineStop(searched);
    }
    const std::size_t lineEnd = stop ? static_cast<std::size_t>(stop - m_buffer.get()) : m_end;
    refuseLineLongerThanTheLimit(lineEnd - m_begin);
    const bool plain = unreadIsPlain();
    char *begin = m_buffer.get() + m_begin;
    m_begin = stop ? lineEnd + 1 : lineEnd;
    if (stop && *stop == kCtrlZ) {
        // First on a line a Ctrl-Z ends the input; later on it ends the line.
        m_stoppedByCtrlZ = stop == begin;
        m_restOfLineToSkip = stop != begin;
    }
    return withoutCarriageReturns(begin, m_buffer.get() + lineEnd, plain);
}

std::string_view LineSource::plainLines() const
{
    if (!unreadIsPlain() || m_begin == m_end)
        return {};
    const char *begin = m_buffer.get() + m_begin;
    const void *lastLineFeed = ::memrchr(begin, '\n', m_end - m_begin);
    if (!lastLineFeed)
        return {};
    return {begin, static_cast<std::size_t>(static_cast<const char *>(lastLineFeed) - begin) + 1};
}

bool LineSource::atEndOfAnyInput()
{
    skipRestOfLine();
    if (m_stoppedByCtrlZ)
        return true;
    if (m_begin == m_end && !readBlock())
        return true;
    return m_buffer[m_begin] == kCtrlZ;
}

// Appends one block after the unread bytes; false at the end of the input.
bool LineSource::readBlock()
{
    if (m_inputExhausted)
        return false;
    moveUnreadToFront();
    const std::size_t count = m_reader.read(m_buffer.get() + m_end, m_blockSize);
    if (count == 0) {
        m_inputExhausted = true;
        return false;
    }
    // Only the new bytes are looked at, so a long line costs one pass: a CR
    // last in the bytes before them already counts as special.
    if (const char *special = specialEnd(m_buffer.get() + m_end, m_buffer.get() + m_end + count))
        m_specialEnd = static_cast<std::size_t>(special - m_buffer.get());
    m_end += count;
    m_bytesRead += count;
    return true;
}

// Puts the unread bytes first, with room for one more block after them. The
// buffer doubles, so a long line is moved a few times only, but never past the
// longest line allowed and a block.
void LineSource::moveUnreadToFront()
{
    const std::size_t unread = m_end - m_begin;
    const std::size_t needed = unread + m_blockSize;
    if (m_capacity < needed) {
        m_capacity = std::max(needed, std::min(2 * m_capacity, m_maxLineLength + m_blockSize));
        auto larger = std::make_unique_for_overwrite<char[]>(m_capacity);
        platform::adviseLargePages(larger.get(), m_capacity);
        std::memcpy(larger.get(), m_buffer.get() + m_begin, unread);
        m_buffer = std::move(larger);
    } else if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, unread);
    }
    m_specialEnd = m_specialEnd > m_begin ? m_specialEnd - m_begin : 0;
    m_begin = 0;
    m_end = unread;
}

// The first LF or Ctrl-Z at or after from among the unread bytes.
const char *LineSource::findLineStop(std::size_t from) const
{
    const char *begin = m_buffer.get() + from;
    const char *end = m_buffer.get() + m_end;
    const char *lineFeed = findByte(begin, end, '\n');
    if (from >= m_specialEnd)
        return lineFeed;
    const char *ctrlZ = findByte(begin, lineFeed ? lineFeed : end, kCtrlZ);
    return ctrlZ ? ctrlZ : lineFeed;
}

void LineSource::refuseLineLongerThanTheLimit(std::size_t length) const
{
    if (length > m_maxLineLength)
        throw FileError(FileError::Operation::Read, m_reader.name,
                        "la ligne " + std::to_string(m_lineNumber) + " dépasse " + sizeText(m_maxLineLength) +
                            " sans fin de ligne");
}

// In place: the line's bytes are read and will not be looked at again.
std::string_view LineSource::withoutCarriageReturns(char *begin, char *end, bool plain) const
{
    if (end > begin && end[-1] == '\r')
        --end;
    if (!plain)
        end = std::remove(begin, end, '\r');
    return {begin, static_cast<std::size_t>(end - begin)};
}

// After a Ctrl-Z: drops the bytes up to and with the next LF; a Ctrl-Z met
// first ends the input.
void LineSource::skipRestOfLine()
{
    if (!m_restOfLineToSkip)
        return;
    m_restOfLineToSkip = false;
    for (;;) {
        const char *stop = findLineStop(m_begin);
        if (stop) {
            m_stoppedByCtrlZ = *stop == kCtrlZ;
            m_begin = static_cast<std::size_t>(stop - m_buffer.get()) + 1;
            return;
        }
        m_begin = m_end;
        if (!readBlock())
            return;
    }
}

} // namespace kova
