/*
 * Lets the caller fill one block while a thread writes the other. Each handOn first waits for the
 * block before it, which both keeps the order and frees the block that is filled next. m_failure
 * needs no lock, since the caller looks at it only once the thread is idle.
 */
#include "platform/backgroundwriter.h"

#include <utility>

namespace kova::platform {

BackgroundWriter::BackgroundWriter(BlockWriter writer, std::size_t blockSize)
    : m_writer(std::move(writer))
    , m_blockSize(blockSize)
    , m_blocks{ReusedBlock(blockSize), std::nullopt}
    , m_filling(m_blocks[0]->data())
    , m_thread([this](std::string_view block) { write(block); })
{
}

BackgroundWriter::~BackgroundWriter() = default;

void BackgroundWriter::handOn(std::size_t size)
{
    waitUntilWritten();
    if (!m_blocks[1])
        m_blocks[1].emplace(m_blockSize);
    m_thread.handOn(std::string_view(m_filling, size));
    m_filling = m_filling == m_blocks[0]->data() ? m_blocks[1]->data() : m_blocks[0]->data();
}

void BackgroundWriter::writeNow(const char *data, std::size_t size)
{
    // Waiting first keeps the writer from being called on two threads at once.
    finish();
    if (size > 0)
        m_writer(data, size);
}

void BackgroundWriter::finish()
{
    waitUntilWritten();
}

void BackgroundWriter::write(std::string_view block) noexcept
{
    if (m_failure)
        return;
    try {
        m_writer(block.data(), block.size());
    } catch (...) {
        m_failure = std::current_exception();
    }
}

void BackgroundWriter::waitUntilWritten()
{
    m_thread.waitUntilIdle();
    // The failure is not cleared, so every later handOn, writeNow or finish throws it too.
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace kova::platform
