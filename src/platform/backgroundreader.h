#pragma once
// Reads a file's blocks on a thread of its own, one block ahead of the
// caller, so a pass costs about the longer of its reading and its work
// rather than their sum. Meant for regular files: a stream may keep a read
// waiting for ever, and the caller, done before the stream's end, would wait
// for it when it stops. Bytes come out in the order read; the failure of a
// read is thrown by the read that meets it.

#include "platform/blockfiles.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace kova::platform {

class BackgroundReader
{
public:
    BackgroundReader(BlockReader reader, std::size_t blockSize);
    // Waits for a read under way.
    ~BackgroundReader();
    BackgroundReader(const BackgroundReader &) = delete;
    BackgroundReader &operator=(const BackgroundReader &) = delete;

    // As BlockReader::read: up to capacity bytes, 0 at the end of the input.
    std::size_t read(char *buffer, std::size_t capacity);
    // Reads through this object, which must outlive it.
    BlockReader reader();

private:
    struct Block
    {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        bool filled = false;
    };

    void readAhead();
    // The next block the thread filled, once it is; false at the end.
    bool takeNextBlock();

    BlockReader m_reader;
    std::size_t m_blockSize;
    Block m_blocks[2];
    // The block the caller reads from, and how far it has.
    std::size_t m_current = 1;
    std::size_t m_taken = 0;
    bool m_inputEnded = false;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::exception_ptr m_failure;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace kova::platform
