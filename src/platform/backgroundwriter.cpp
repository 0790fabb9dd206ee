#include "platform/backgroundwriter.h"

#include <utility>

namespace kova::platform {

BackgroundWriter::BackgroundWriter(BlockWriter writer, std::size_t blockSize)
    : m_writer(std::move(writer))
    , m_blockSize(blockSize)
    , m_blocks{ReusedBlock(blockSize), std::nullopt}
    , m_filling(m_blocks[0]->data())
{
}

BackgroundWriter::~BackgroundWriter()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundWriter::handOn(std::size_t size)
{
    if (!m_thread.joinable())
        startThread();
    std::unique_lock lock(m_mutex);
    waitUntilWritten(lock);
    m_handedOn = m_filling;
    m_handedOnSize = size;
    m_filling = m_filling == m_blocks[0]->data() ? m_blocks[1]->data() : m_blocks[0]->data();
    lock.unlock();
    m_changed.notify_all();
}

void BackgroundWriter::writeNow(const char *data, std::size_t size)
{
    finish();
    if (size > 0)
        m_writer(data, size);
}

void BackgroundWriter::finish()
{
    std::unique_lock lock(m_mutex);
    waitUntilWritten(lock);
}

void BackgroundWriter::startThread()
{
    m_blocks[1].emplace(m_blockSize);
    m_thread = std::thread([this] { writeHandedOnBlocks(); });
}

void BackgroundWriter::writeHandedOnBlocks()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_handedOn || m_stopping; });
        if (m_stopping)
            return;
        const char *const block = m_handedOn;
        const std::size_t size = m_handedOnSize;
        lock.unlock();
        std::exception_ptr failure;
        try {
            m_writer(block, size);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_failure = failure;
        m_handedOn = nullptr;
        m_changed.notify_all();
        if (failure)
            return;
    }
}

void BackgroundWriter::waitUntilWritten(std::unique_lock<std::mutex> &lock)
{
    m_changed.wait(lock, [this] { return !m_handedOn; });
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace kova::platform
