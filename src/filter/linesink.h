#pragma once
// Collects written lines, each followed by CR LF, and hands them on in
// blocks of a fixed size, written while the next block fills (see
// BackgroundWriter). Nothing reaches the writer before a block is full or
// flush() is called; the caller must flush before it is done.

#include "filter/linesource.h"
#include "platform/backgroundwriter.h"
#include "platform/blockfiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kova {

// The sink writes files and streams through the platform's block writers.
using platform::BlockWriter;

class LineSink
{
public:
    explicit LineSink(BlockWriter writer, std::size_t blockSize = kBlockSize);

    void writeLine(std::string_view line)
    {
        // Inline for the usual line, which fits in the block.
        if (line.size() + 2 > m_blockSize - m_used)
            return writeLineThroughFullBlock(line);
        // Unlike memcpy, copy is defined for an empty view without storage.
        m_used += line.copy(m_block + m_used, line.size());
        endLine();
    }
    // Text whose lines already end with CR LF, as it is.
    void writeText(std::string_view text)
    {
        if (text.size() > m_blockSize - m_used)
            return writeTextThroughFullBlocks(text);
        m_used += text.copy(m_block + m_used, text.size());
    }
    // Whole lines, each ending with LF or CR LF, each written with CR LF.
    // Their bytes are copied in chunks, reading into the padding after them,
    // which is never written.
    void writeLinesEndingWithCrLf(PaddedLines lines);
    // Writes every byte collected, and waits until it is written.
    void flush();
    // Bytes handed to the writer so far.
    std::uint64_t bytesWritten() const { return m_bytesWritten; }

private:
    void writeLineThroughFullBlock(std::string_view line);
    void writeTextThroughFullBlocks(std::string_view text);
    void handOnFullBlock();
    void endLine()
    {
        m_block[m_used++] = '\r';
        m_block[m_used++] = '\n';
    }

    platform::BackgroundWriter m_output;
    std::size_t m_blockSize;
    char *m_block;
    std::size_t m_used = 0;
    std::uint64_t m_bytesWritten = 0;
};

} // namespace kova
