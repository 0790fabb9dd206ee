#include "filter/linesink.h"

#include <algorithm>

namespace kova {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

LineSink::LineSink(BlockWriter writer, std::size_t blockSize)
    : m_output(std::move(writer), std::max<std::size_t>(blockSize, kLineEnd.size()))
    , m_blockSize(m_output.blockSize())
    , m_block(m_output.block())
{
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
