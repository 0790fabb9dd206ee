#pragma once
// Collects written lines, each followed by CR LF, and hands them on in
// blocks of a fixed size. Nothing reaches the writer before a block is full
// or flush() is called; the caller must flush before it is done.

#include "filter/linesource.h"
#include "platform/filesystem.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kova {

// Writes all size bytes; throws an EStreamError on failure.
using BlockWriter = std::function<void(const char *data, std::size_t size)>;

// Writes to an open descriptor that this writer does not own; errors name name.
BlockWriter descriptorWriter(int descriptor, std::string name);

// Where a filtered text goes. A file (new, or existing behind any links) is
// replaced at commit, through a temporary file beside it; an existing device
// or pipe (/dev/null, a FIFO) is written straight, never replaced.
class OutputFile
{
public:
    // EFCreateError or EFOpenError naming path.
    explicit OutputFile(const std::string &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    BlockWriter writer();
    // Puts the written text in place; without commit a file stays as it was.
    void commit();

private:
    std::optional<platform::AtomicFileWriter> m_replacement;
    int m_descriptor = -1;
    std::string m_path;
};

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
        m_used += line.copy(m_block.get() + m_used, line.size());
        endLine();
    }
    void flush();

private:
    void writeLineThroughFullBlock(std::string_view line);
    void endLine()
    {
        m_block[m_used++] = '\r';
        m_block[m_used++] = '\n';
    }

    BlockWriter m_writer;
    std::size_t m_blockSize;
    std::unique_ptr<char[]> m_block;
    std::size_t m_used = 0;
};

} // namespace kova
