#include "filter/linesink.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kova {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kChunk = 64;
static_assert(kReadablePastLines >= kChunk);

// Bit i tells whether chunk[i] is byte, for the kChunk bytes of chunk.
std::uint64_t byteBits(const char *chunk, char byte)
{
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte);
    for (int i = 0; i < 4; ++i) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chunk + 16 * i));
        const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, wanted)));
        bits |= std::uint64_t{found} << (16 * i);
    }
#else
    for (std::size_t i = 0; i < kChunk; ++i)
        bits |= std::uint64_t{chunk[i] == byte} << i;
#endif
    return bits;
}

// The LFs without a CR before them among the first count bytes of chunk.
std::uint64_t bareLineFeedBits(const char *chunk, std::size_t count, bool afterCarriageReturn)
{
    std::uint64_t lineFeeds = byteBits(chunk, '\n');
    if (count < kChunk)
        lineFeeds &= (std::uint64_t{1} << count) - 1;
    if (lineFeeds == 0)
        return 0;
    return lineFeeds & ~(byteBits(chunk, '\r') << 1 | std::uint64_t{afterCarriageReturn});
}

// Copies [from, to) to out with a CR before every LF that has none, a chunk
// at a time: a chunk goes out in one copy, or in one more per CR added. The
// copies read up to kChunk bytes past to and write up to kChunk bytes past
// the end they give.
char *copyAddingCarriageReturns(const char *from, const char *to, bool afterCarriageReturn, char *out)
{
    for (const char *chunk = from; chunk < to; chunk += kChunk) {
        const std::size_t count = std::min<std::size_t>(kChunk, static_cast<std::size_t>(to - chunk));
        const char *unwritten = chunk;
        for (std::uint64_t bare = bareLineFeedBits(chunk, count, afterCarriageReturn); bare != 0; bare &= bare - 1) {
            const char *lineFeed = chunk + std::countr_zero(bare);
            std::memcpy(out, unwritten, kChunk);
            out += lineFeed - unwritten;
            *out++ = '\r';
            unwritten = lineFeed;
        }
        std::memcpy(out, unwritten, kChunk);
        out += chunk + count - unwritten;
        afterCarriageReturn = chunk[count - 1] == '\r';
    }
    return out;
}

} // namespace

LineSink::LineSink(BlockWriter writer, std::size_t blockSize)
    : m_output(std::move(writer), std::max<std::size_t>(blockSize, kLineEnd.size()) + kChunk)
    , m_blockSize(m_output.blockSize() - kChunk)
    , m_block(m_output.block())
{
}

void LineSink::writeLinesEndingWithCrLf(PaddedLines padded)
{
    std::string_view lines = padded.text();
    bool afterCarriageReturn = false;
    while (!lines.empty()) {
        // Room for the most the lines can grow: a CR for each byte.
        const std::size_t part = std::min(lines.size(), (m_blockSize - m_used) / 2);
        if (part == 0) {
            handOnFullBlock();
            continue;
        }
        const char *end =
            copyAddingCarriageReturns(lines.data(), lines.data() + part, afterCarriageReturn, m_block + m_used);
        m_used = static_cast<std::size_t>(end - m_block);
        afterCarriageReturn = lines[part - 1] == '\r';
        lines.remove_prefix(part);
    }
}

void LineSink::writeLineThroughFullBlock(std::string_view line)
{
    handOnFullBlock();
    if (line.size() + kLineEnd.size() <= m_blockSize)
        return writeLine(line);
    // A line longer than a block goes straight through instead of growing the
    // block; its line end starts the next block.
    m_output.writeNow(line.data(), line.size());
    m_bytesWritten += line.size();
    endLine();
}

void LineSink::writeTextThroughFullBlocks(std::string_view text)
{
    while (text.size() > m_blockSize - m_used) {
        const std::size_t room = m_blockSize - m_used;
        text.copy(m_block + m_used, room);
        m_used += room;
        text.remove_prefix(room);
        handOnFullBlock();
    }
    writeText(text);
}

void LineSink::flush()
{
    m_output.writeNow(m_block, m_used);
    m_bytesWritten += m_used;
    m_used = 0;
}

void LineSink::handOnFullBlock()
{
    if (m_used == 0)
        return;
    m_output.handOn(m_used);
    m_bytesWritten += m_used;
    m_block = m_output.block();
    m_used = 0;
}

} // namespace kova
