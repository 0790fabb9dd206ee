/*
 * Reads and writes files block by block and checks the bytes, the sizes and the errors. A reader
 * is called until it returns 0, and a writer takes a pointer and a size; what an output file is
 * given shows under its name only once commit() is called. Pipes stand in for streams, and their
 * path under /proc/self/fd lets functions that take a path open them. The last part interrupts a
 * waiting read with a signal from a second thread, with an atomic flag shared between the handler,
 * that thread and the test.
 */
#include "platform/blockfiles.h"

#include "support/tempfolder.h"
#include "text/exceptions.h"
#include "support/casename.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kova::platform {
namespace {

using test::PrintTo;

using testing::HasSubstr;

// The small default block forces several reads: the 8 bytes of the first test come as 3, 3 and 2,
// and the 0 after them ends the loop. Only the count just read is appended, as the rest of the
// buffer still holds older bytes.
std::string readAll(const BlockReader &reader, std::size_t block = 3)
{
    std::string content(block, '\0');
    std::string all;
    while (const std::size_t count = reader.read(content.data(), content.size()))
        all.append(content, 0, count);
    return all;
}

class BlockFilesTest : public testing::Test
{
protected:
    std::string path(const std::string &name) const { return m_folder.path(name); }

    test::TempFolder m_folder;
};

TEST_F(BlockFilesTest, InputFileReadsEveryByteInBlocksAndKnowsItsSize)
{
    // The carriage return and the 0x1A byte must come through unchanged, and 0x1A must not end the
    // reading.
    writeWholeFileAtomically(path("prog.lst"), "ab\r\ncd\x1A\n");
    InputFile input(path("prog.lst"));
    EXPECT_EQ(input.regularFileSize(), 8u);
    EXPECT_EQ(readAll(input.reader()), "ab\r\ncd\x1A\n");
}

TEST_F(BlockFilesTest, MissingInputIsAnOpenErrorNamingIt)
{
    try {
        InputFile input(path("missing.lst"));
        FAIL() << "opened";
    } catch (const FileError &error) {
        EXPECT_EQ(error.operation(), FileError::Operation::Open);
        EXPECT_THAT(error.message(), HasSubstr("« " + path("missing.lst") + " »"));
        EXPECT_THAT(error.message(), HasSubstr("Aucun fichier ou dossier de ce nom"));
    }
}

TEST_F(BlockFilesTest, APipeHasNoSizeAndIsAStreamDevice)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    // An anonymous pipe has no name in a folder. This link gives it one that can be opened like a
    // file.
    const std::string pipePath = "/proc/self/fd/" + std::to_string(ends[0]);
    EXPECT_EQ(InputFile(pipePath).regularFileSize(), std::nullopt);
    EXPECT_TRUE(isStreamDevice(pipePath));
    EXPECT_TRUE(isStreamDevice("/dev/null"));
    ::close(ends[0]);
}

TEST_F(BlockFilesTest, FilesAndFoldersAreNoStreamDevices)
{
    writeWholeFileAtomically(path("prog.lst"), "x");
    EXPECT_FALSE(isStreamDevice(path("prog.lst")));
    EXPECT_FALSE(isStreamDevice(m_folder.root()));
    // A missing path answers false and does not throw.
    EXPECT_FALSE(isStreamDevice(path("missing.lst")));
}

TEST_F(BlockFilesTest, OutputFileReplacesAFileOnlyAtCommit)
{
    writeWholeFileAtomically(path("out.lst"), "old");
    {
        // This output is dropped without a commit at the end of the scope, so the old content has
        // to be there both during the writing and after it.
        OutputFile output(path("out.lst"));
        output.writer()("new", 3);
        EXPECT_EQ(readWholeFile(path("out.lst")), "old");
    }
    EXPECT_EQ(readWholeFile(path("out.lst")), "old");
    OutputFile output(path("out.lst"));
    output.writer()("new", 3);
    output.commit();
    EXPECT_EQ(readWholeFile(path("out.lst")), "new");
}

TEST_F(BlockFilesTest, OutputToADeviceIsWrittenNotReplaced)
{
    OutputFile output("/dev/null");
    output.writer()("text", 4);
    output.commit();
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    // Replacing by rename would have put a regular file in the place of the device, given the
    // rights to do so.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(BlockFilesTest, DescriptorWriterErrorNamesTheStream)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    try {
        // The read end of a pipe refuses a write with EBADF. That is a sure write error, and
        // unlike a pipe without a reader it raises no SIGPIPE.
        descriptorWriter(ends[0], "sortie standard")("x", 1);
        FAIL() << "written";
    } catch (const FileError &error) {
        EXPECT_EQ(error.operation(), FileError::Operation::Write);
        EXPECT_THAT(error.message(), HasSubstr("« sortie standard »"));
    }
    ::close(ends[0]);
}

// Every reader goes on reading after a signal that interrupts a read waiting
// on a pipe, instead of failing with "Interrupted system call".
struct InterruptedReadCase
{
    const char *name;
    std::function<std::string(int descriptor)> read;
};

std::string pipePath(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// Global because a signal handler is a plain function and can capture nothing.
std::atomic<bool> g_signalled{false};

class InterruptedRead : public testing::TestWithParam<InterruptedReadCase>
{
protected:
    // A handler installed without SA_RESTART, so a waiting read returns EINTR.
    void SetUp() override
    {
        struct sigaction action {};
        action.sa_handler = [](int) { g_signalled = true; };
        ::sigaction(SIGUSR1, &action, &m_previous);
        // The row before left it true, and the writer thread would then skip its signal loop and
        // test nothing.
        g_signalled = false;
    }
    void TearDown() override { ::sigaction(SIGUSR1, &m_previous, nullptr); }

    // What the signal did before, put back by TearDown so that later tests do not meet this
    // handler.
    struct sigaction m_previous {};
};

TEST_P(InterruptedRead, GoesOnAfterTheSignal)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Taken here, in the thread that will read. Inside the lambda it would name the writer thread.
    const pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        // Once the reader waits on the empty pipe, interrupt it, then feed it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Sends the signal to the reading thread alone, again and again until the handler has run.
        while (!g_signalled) {
            ::pthread_kill(reader, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The four bytes are followed by closing the write end, which gives the reader its end of
        // file. Without that it would wait for more and the test would hang.
        EXPECT_EQ(::write(ends[1], "text", 4), 4);
        ::close(ends[1]);
    });
    std::string content;
    // Catches what the reader throws, so that join() is still reached: destroying a thread that
    // was not joined ends the program.
    EXPECT_NO_THROW(content = GetParam().read(ends[0]));
    writer.join();
    ::close(ends[0]);
    EXPECT_TRUE(g_signalled);
    EXPECT_EQ(content, "text");
}

INSTANTIATE_TEST_SUITE_P(
    Readers, InterruptedRead,
    testing::Values(InterruptedReadCase{"DescriptorReader",
                                        [](int descriptor) { return readAll(descriptorReader(descriptor, "pipe")); }},
                    InterruptedReadCase{"InputFile",
                                        [](int descriptor) {
                                            InputFile input(pipePath(descriptor));
                                            return readAll(input.reader());
                                        }},
                    InterruptedReadCase{"WholeFile", [](int descriptor) { return readWholeFile(pipePath(descriptor)); }}),
    [](const testing::TestParamInfo<InterruptedReadCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova::platform
