#pragma once
// Collects written lines, each followed by CR LF, and hands them on in
// blocks of a fixed size. Nothing reaches the writer before a block is full
// or flush() is called; the caller must flush before it is done.

#include "filter/linesource.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kova {

// Writes all size bytes; throws an EStreamError on failure.
using BlockWriter = std::function<void(const char *data, std::size_t size)>;

// Writes to an open descriptor that this writer does not own; errors name name.
BlockWriter descriptorWriter(int descriptor, std::string name);

class LineSink
{
public:
    explicit LineSink(BlockWriter writer, std::size_t blockSize = kBlockSize);

    void writeLine(std::string_view line);
    void flush();

private:
    BlockWriter m_writer;
    std::size_t m_blockSize;
    std::string m_pending;
};

} // namespace kova
