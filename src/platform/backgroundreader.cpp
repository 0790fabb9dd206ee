/*
 * Keeps a thread reading into one of two blocks while the caller copies out of the other.
 * takeNextBlock clears the filled flag of the block the caller has used up and waits for the
 * other's; readAhead waits for a clear flag, reads and sets it. The flags, the failure and the
 * stop request are shared under one mutex, with one condition variable for both directions.
 */
#include "platform/backgroundreader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kova::platform {

BackgroundReader::BackgroundReader(BlockReader reader, std::size_t blockSize)
    : m_reader(std::move(reader))
    , m_blockSize(blockSize)
{
    for (Block &block : m_blocks)
        block.bytes = std::make_unique_for_overwrite<char[]>(blockSize);
    m_thread = std::thread([this] { readAhead(); });
}

BackgroundReader::~BackgroundReader()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so the thread cannot check its condition, miss the notification and
        // then sleep for good.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

std::size_t BackgroundReader::read(char *buffer, std::size_t capacity)
{
    if (m_taken == m_blocks[m_current].size && !takeNextBlock())
        return 0;
    const Block &block = m_blocks[m_current];
    // A read never spans two blocks: with 64 bytes left and room for 40, one call gives 40 and the
    // next 24.
    const std::size_t count = std::min(capacity, block.size - m_taken);
    std::memcpy(buffer, block.bytes.get() + m_taken, count);
    m_taken += count;
    return count;
}

BlockReader BackgroundReader::reader()
{
    return {[this](char *buffer, std::size_t capacity) { return read(buffer, capacity); }, m_reader.name};
}

// The blocks are filled in turn, each once the caller has handed it back.
void BackgroundReader::readAhead()
{
    for (std::size_t next = 0;; next = 1 - next) {
        Block &block = m_blocks[next];
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !block.filled || m_stopping; });
        if (m_stopping)
            return;
        // Read without the lock, so that the destructor can ask for a stop meanwhile.
        lock.unlock();
        std::size_t size = 0;
        std::exception_ptr failure;
        try {
            size = m_reader.read(block.bytes.get(), m_blockSize);
        } catch (...) {
            // An exception leaving the thread's function would end the process, so it is kept for
            // the caller.
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) {
            m_failure = failure;
        } else {
            block.size = size;
            block.filled = true;
        }
        m_changed.notify_all();
        if (failure || size == 0)
            return;
    }
}

bool BackgroundReader::takeNextBlock()
{
    // The thread ends after an empty block, so waiting for another one would never return.
    if (m_inputEnded)
        return false;
    const std::size_t next = 1 - m_current;
    std::unique_lock lock(m_mutex);
    m_blocks[m_current].filled = false;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_blocks[next].filled || m_failure; });
    // A filled block is given out before a failure met after it. The failure stays set, so a
    // further read throws it again.
    if (!m_blocks[next].filled)
        std::rethrow_exception(m_failure);
    m_current = next;
    m_taken = 0;
    m_inputEnded = m_blocks[next].size == 0;
    return !m_inputEnded;
}

} // namespace kova::platform
