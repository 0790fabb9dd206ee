#include "filter/linesource.h"

#include "text/exceptions.h"
#include "text/textkind.h"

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

// What one pass over the bytes of a block read finds.
struct BlockBytes
{
    // No Ctrl-Z, and every CR followed by LF.
    bool plain = true;
    // Some LF may have no CR before it (one first in the block counts).
    bool bareLineFeeds = false;
    std::size_t lineFeeds = 0;
};

// Looks at count bytes, each with the byte after it, adding to special and
// bare; gives the LFs among them, no more than 255.
inline std::uint8_t scanRun(const char *run, std::size_t count, unsigned char &special, unsigned char &bare)
{
    std::uint8_t lineFeeds = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = run[i];
        const char next = run[i + 1];
        special |= static_cast<unsigned char>((c == kCtrlZ) | ((c == '\r') & (next != '\n')));
        bare |= static_cast<unsigned char>((next == '\n') & (c != '\r'));
        lineFeeds = static_cast<std::uint8_t>(lineFeeds + (c == '\n'));
    }
    return lineFeeds;
}

// Runs of a fixed length, without early exit, so that the compiler
// vectorises them with byte-wide sums: one fast pass per block tells all the
// filter needs about its line ends, instead of searches per line.
KOVA_EVERY_BYTE_LOOP
BlockBytes scanBlock(const char *begin, const char *end)
{
    constexpr std::size_t kRun = 192;
    BlockBytes bytes;
    if (begin == end)
        return bytes;
    unsigned char special = 0;
    unsigned char bare = *begin == '\n';
    // Every byte but the last has a byte after it.
    const std::size_t followed = static_cast<std::size_t>(end - begin) - 1;
    std::size_t at = 0;
    for (; followed - at >= kRun; at += kRun)
        bytes.lineFeeds += scanRun(begin + at, kRun, special, bare);
    bytes.lineFeeds += scanRun(begin + at, followed - at, special, bare);
    bytes.lineFeeds += end[-1] == '\n';
    bytes.plain = !special && end[-1] != kCtrlZ && end[-1] != '\r';
    bytes.bareLineFeeds = bare;
    return bytes;
}

// Just past the last byte that is a Ctrl-Z or a CR not known to stand before
// LF, in a block that is not plain.
const char *specialEnd(const char *begin, const char *end)
{
    for (const char *c = end; c != begin; --c) {
        if (c[-1] == kCtrlZ || (c[-1] == '\r' && (c == end || *c != '\n')))
            return c;
    }
    return begin;
}

} // namespace

LineSource::LineSource(BlockReader reader, std::size_t blockSize, std::size_t maxLineLength)
    : m_reader(std::move(reader))
    , m_blockSize(std::max<std::size_t>(blockSize, 1))
    , m_maxLineLength(maxLineLength)
    , m_buffer(m_blockSize + kReadablePastLines)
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
    const std::size_t lineEnd = stop ? static_cast<std::size_t>(stop - m_buffer.data()) : m_end;
    refuseLineLongerThanTheLimit(lineEnd - m_begin);
    const bool plain = unreadIsPlain();
    char *begin = m_buffer.data() + m_begin;
    if (stop)
        passLineStop(stop);
    else
        m_begin = lineEnd;
    if (stop && *stop == kCtrlZ) {
        // First on a line a Ctrl-Z ends the input; later on it ends the line.
        m_stoppedByCtrlZ = stop == begin;
        m_restOfLineToSkip = stop != begin;
    }
    return withoutCarriageReturns(begin, m_buffer.data() + lineEnd, plain);
}

PaddedLines LineSource::plainLines() const
{
    if (!unreadIsPlain() || m_begin == m_end)
        return PaddedLines({});
    const char *begin = m_buffer.data() + m_begin;
    const void *lastLineFeed = ::memrchr(begin, '\n', m_end - m_begin);
    if (!lastLineFeed)
        return PaddedLines({});
    return PaddedLines({begin, static_cast<std::size_t>(static_cast<const char *>(lastLineFeed) - begin) + 1});
}

bool LineSource::atEndOfAnyInput()
{
    skipRestOfLine();
    if (m_stoppedByCtrlZ)
        return true;
    if (m_begin == m_end && !readBlock())
        return true;
    return m_buffer.data()[m_begin] == kCtrlZ;
}

std::uint64_t LineSource::bytesAfterEnd()
{
    // The Ctrl-Z that ended the input is passed already, or the next byte.
    if (!m_stoppedByCtrlZ) {
        if (m_begin == m_end)
            return 0;
        ++m_begin;
    }
    std::uint64_t after = m_end - m_begin;
    m_notPaddingAfterEnd += notPaddingCount({m_buffer.data() + m_begin, m_end - m_begin});
    m_begin = m_end = 0;
    while (!m_inputExhausted) {
        const std::size_t count = m_reader.read(m_buffer.data(), m_capacity);
        m_inputExhausted = count == 0;
        after += count;
        m_bytesRead += count;
        m_notPaddingAfterEnd += notPaddingCount({m_buffer.data(), count});
    }
    return after;
}

// Appends one block after the unread bytes; false at the end of the input.
bool LineSource::readBlock()
{
    if (m_inputExhausted)
        return false;
    moveUnreadToFront();
    const std::size_t count = m_reader.read(m_buffer.data() + m_end, m_blockSize);
    if (count == 0) {
        m_inputExhausted = true;
        return false;
    }
    // Only the new bytes are looked at, so a long line costs one pass: a CR
    // last in the bytes before them already counts as special.
    const char *newBytes = m_buffer.data() + m_end;
    const BlockBytes bytes = scanBlock(newBytes, newBytes + count);
    if (!bytes.plain)
        m_specialEnd = static_cast<std::size_t>(specialEnd(newBytes, newBytes + count) - m_buffer.data());
    m_end += count;
    if (bytes.bareLineFeeds)
        m_bareLineFeedEnd = m_end;
    m_unreadLineFeeds += bytes.lineFeeds;
    m_bytesRead += count;
    return true;
}

// Puts the unread bytes first, with room for one more block after them. The
// buffer doubles, so a long line is moved a few times only, but never past the
// longest line allowed and a block, unless one block more than the unread
// bytes needs it.
void LineSource::moveUnreadToFront()
{
    const std::size_t unread = m_end - m_begin;
    const std::size_t needed = unread + m_blockSize;
    if (m_begin > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, unread);
    if (m_capacity < needed) {
        // The bytes past the capacity that may be read count in the bound.
        const std::size_t bound = m_maxLineLength + m_blockSize;
        const std::size_t largest = bound > kReadablePastLines ? bound - kReadablePastLines : 0;
        m_capacity = std::max(needed, std::min(2 * m_capacity, largest));
        m_buffer.grow(m_capacity + kReadablePastLines, bound + kReadablePastLines);
    }
    m_specialEnd = m_specialEnd > m_begin ? m_specialEnd - m_begin : 0;
    m_bareLineFeedEnd = m_bareLineFeedEnd > m_begin ? m_bareLineFeedEnd - m_begin : 0;
    m_begin = 0;
    m_end = unread;
}

// The first LF or Ctrl-Z at or after from among the unread bytes.
const char *LineSource::findLineStop(std::size_t from) const
{
    const char *begin = m_buffer.data() + from;
    const char *end = m_buffer.data() + m_end;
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
            passLineStop(stop);
            return;
        }
        m_begin = m_end;
        if (!readBlock())
            return;
    }
}

// Reads past the LF or Ctrl-Z that stopped a line.
void LineSource::passLineStop(const char *stop)
{
    m_begin = static_cast<std::size_t>(stop - m_buffer.data()) + 1;
    if (*stop == '\n')
        --m_unreadLineFeeds;
}

std::string textAsRead(std::string_view bytes)
{
    const BlockReader reader{[bytes](char *buffer, std::size_t capacity) mutable {
                                 const std::size_t count = std::min(capacity, bytes.size());
                                 std::copy_n(bytes.data(), count, buffer);
                                 bytes.remove_prefix(count);
                                 return count;
                             },
                             "text"};
    LineSource source(reader, std::max<std::size_t>(bytes.size(), 1));
    // Each line keeps its length or loses its CRs, and only a last line
    // without its LF gains one: the text never outgrows this, so it is
    // allocated once instead of copied into fresh memory as it grows.
    std::string text;
    text.reserve(bytes.size() + 1);
    do {
        text += source.readLine();
        text += '\n';
    } while (!source.atEnd());
    return text;
}

} // namespace kova
