#include "filter/linesink.h"

#include <algorithm>

namespace kova {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

LineSink::LineSink(BlockWriter writer, std::size_t blockSize)
    : m_writer(std::move(writer))
    , m_blockSize(std::max<std::size_t>(blockSize, kLineEnd.size()))
    , m_block(new char[m_blockSize])
{
}

void LineSink::writeLineThroughFullBlock(std::string_view line)
{
    flush();
    if (line.size() + kLineEnd.size() <= m_blockSize)
        return writeLine(line);
    // A line longer than a block goes straight through instead of growing the
    // block; its line end starts the next block.
    handOn(line.data(), line.size());
    endLine();
}

void LineSink::writeTextThroughFullBlocks(std::string_view text)
{
    while (text.size() > m_blockSize - m_used) {
        const std::size_t room = m_blockSize - m_used;
        text.copy(m_block.get() + m_used, room);
        m_used += room;
        text.remove_prefix(room);
        flush();
    }
    writeText(text);
}

void LineSink::flush()
{
    if (m_used == 0)
        return;
    handOn(m_block.get(), m_used);
    m_used = 0;
}

void LineSink::handOn(const char *data, std::size_t size)
{
    m_writer(data, size);
    m_bytesWritten += size;
}

} // namespace kova
