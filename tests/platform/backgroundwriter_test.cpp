#include "platform/backgroundwriter.h"

#include "text/exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <semaphore>
#include <string>
#include <thread>

namespace kova::platform {
namespace {

constexpr std::size_t kBlock = 16;

// Takes its time over every block, so the next block is filled while one is
// being written, and keeps what it was given.
BlockWriter slowWriter(std::string &written)
{
    return [&written](const char *data, std::size_t size) {
        const std::string block(data, size);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A block changed during its write would differ from its first look.
        written += std::string(data, size) == block ? block : "<changed during its write>";
    };
}

// Tells that the objects made after it are gone: it is destroyed after them.
struct DropMark
{
    std::atomic<bool> &dropped;
    ~DropMark() { dropped = true; }
};

// Fills the writer's block with size bytes of one letter, and hands it on.
void handOnLetters(BackgroundWriter &writer, char letter, std::size_t size = kBlock)
{
    std::memset(writer.block(), letter, size);
    writer.handOn(size);
}

TEST(BackgroundWriter, WritesEveryBlockInTheOrderHandedOnWithoutTouchingOneBeingWritten)
{
    std::string written;
    std::string expected;
    {
        BackgroundWriter writer(slowWriter(written), kBlock);
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            handOnLetters(writer, letter, kBlock - static_cast<std::size_t>(letter % 3));
            expected += std::string(kBlock - static_cast<std::size_t>(letter % 3), letter);
        }
        writer.writeNow("<end>", 5);
        expected += "<end>";
        writer.finish();
        EXPECT_EQ(written, expected);
    }
    EXPECT_EQ(written, expected);
}

TEST(BackgroundWriter, AFailedWriteIsThrownByTheNextCallAndEndsTheWriting)
{
    std::string written;
    int writes = 0;
    BackgroundWriter writer(
        [&](const char *data, std::size_t size) {
            if (++writes == 2)
                throw FileError(FileError::Operation::Write, "prog_lst.lst", "No space left on device");
            written.append(data, size);
        },
        kBlock);
    handOnLetters(writer, 'a');
    handOnLetters(writer, 'b');
    try {
        handOnLetters(writer, 'c');
        writer.finish();
        FAIL() << "the failure was not thrown";
    } catch (const FileError &error) {
        EXPECT_EQ(error.operation(), FileError::Operation::Write);
        EXPECT_EQ(error.path(), "prog_lst.lst");
    }
    EXPECT_THROW(writer.writeNow("d", 1), FileError);
    EXPECT_THROW(writer.finish(), FileError);
    EXPECT_EQ(written, std::string(kBlock, 'a'));
}

// Dropped while the block handed on is being written, the writer waits for
// that write and writes nothing after it: not the block being filled, and
// nothing once the drop is over. The write goes on only a while after the
// drop began, so a drop that did not wait would be over before it.
TEST(BackgroundWriter, DroppedWithABlockHandedOnItEndsWithoutWritingMore)
{
    std::binary_semaphore writing(0);
    std::binary_semaphore mayGoOn(0);
    std::binary_semaphore writeEnded(0);
    std::atomic<bool> dropped = false;
    std::atomic<int> writesAfterTheDrop = 0;
    std::string written;
    {
        std::jthread opener;
        const DropMark mark{dropped};
        BackgroundWriter writer(
            [&](const char *data, std::size_t size) {
                writing.release();
                mayGoOn.acquire();
                written.append(data, size);
                writesAfterTheDrop += dropped ? 1 : 0;
                writeEnded.release();
            },
            kBlock);
        handOnLetters(writer, 'a');
        std::memset(writer.block(), 'b', kBlock);
        writing.acquire();
        opener = std::jthread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            mayGoOn.release();
        });
    }
    writeEnded.acquire();
    EXPECT_EQ(writesAfterTheDrop, 0) << "the drop was over before the write it should wait for";
    EXPECT_EQ(written, std::string(kBlock, 'a'));
}

} // namespace
} // namespace kova::platform
