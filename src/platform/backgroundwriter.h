#pragma once
// Writes blocks on a thread of its own while the caller fills the next one,
// so a pass costs about the longer of its filling and its writing rather than
// their sum. Two blocks take turns: one is filled, the other written. The
// thread (see HandOffThread) starts with the first block handed on, so a text
// of one block is written without it. Blocks reach the writer in the order
// handed on; the failure of a write is thrown by the next call that waits
// for it, and no block is written after it.

#include "platform/blockfiles.h"
#include "platform/handoffthread.h"
#include "platform/reusedblock.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>

namespace kova::platform {

class BackgroundWriter
{
public:
    BackgroundWriter(BlockWriter writer, std::size_t blockSize);
    // Waits for a write under way; a block handed on and not yet written
    // is dropped, as a failed pass drops its output.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter &) = delete;
    BackgroundWriter &operator=(const BackgroundWriter &) = delete;

    // The block to fill, of blockSize bytes; another after each handOn.
    char *block() const { return m_filling; }
    std::size_t blockSize() const { return m_blockSize; }
    // Hands on the first size bytes of block(), once the block handed on
    // before is written.
    void handOn(std::size_t size);
    // Writes data after every block handed on, from the calling thread.
    void writeNow(const char *data, std::size_t size);
    // Waits until every block handed on is written.
    void finish();

private:
    void write(std::string_view block) noexcept;
    // Waits until no block is being written, then throws a failure met
    // meanwhile.
    void waitUntilWritten();

    BlockWriter m_writer;
    std::size_t m_blockSize;
    // Kept by the thread for its next file (see ReusedBlock); the second
    // made with the thread.
    std::optional<ReusedBlock> m_blocks[2];
    char *m_filling;
    // Set by the thread, read once it is idle.
    std::exception_ptr m_failure;
    // Last, so that it ends before the blocks it writes go.
    HandOffThread<std::string_view> m_thread;
};

} // namespace kova::platform
