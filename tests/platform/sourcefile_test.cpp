#include "platform/sourcefile.h"

#include "platform/filesystem.h"
#include "text/exceptions.h"

#include "support/expectthrow.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {
namespace {

using testing::AllOf;
using testing::HasSubstr;

const std::string kListing = "0000 3E 00  LD A,0\r\n0002 C9     RET\r\n";

// Thrown by a whileWaiting to end a wait, as a stop does.
struct WaitEnded
{
};

std::string readAll(BlockReader reader)
{
    std::string all;
    char block[7];
    while (const std::size_t count = reader.read(block, sizeof block))
        all.append(block, count);
    return all;
}

class SourceFileTest : public testing::Test
{
protected:
    std::string path(const std::string &name) const { return m_folder.path(name); }

    // A FIFO opened with no writer; a writer is let in, so that a blocking
    // open ends, when the open takes longer than the bound.
    std::unique_ptr<SourceFile> openFifoWithoutWriter(const std::string &name) const
    {
        EXPECT_EQ(::mkfifo(path(name).c_str(), 0600), 0);
        auto opening = std::async(std::launch::async, [&] { return std::make_unique<SourceFile>(path(name)); });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "opening a FIFO with no writer blocks";
            const int writer = ::open(path(name).c_str(), O_WRONLY | O_NONBLOCK);
            ::close(writer);
        }
        return opening.get();
    }

    test::TempFolder m_folder;
};

TEST_F(SourceFileTest, RegularFileTellsWhatItIsAndReadsWhole)
{
    writeWholeFileAtomically(path("a.lst"), kListing);
    ::chmod(path("a.lst").c_str(), 0640);
    SourceFile source(path("a.lst"));
    EXPECT_EQ(source.kind(), FileKind::Regular);
    EXPECT_EQ(source.regularFileSize(), kListing.size());
    EXPECT_EQ(source.permissions(), 0640u);
    EXPECT_EQ(source.identity(), identityOf(path("a.lst")));
    EXPECT_EQ(source.head(4), kListing.substr(0, 4));
    EXPECT_EQ(source.head(1000), kListing);
    EXPECT_EQ(readAll(source.reader()), kListing) << "a look at the head leaves the reading at the start";
}

TEST_F(SourceFileTest, FolderIsOpenedAsAFolder)
{
    EXPECT_EQ(SourceFile(m_folder.root()).kind(), FileKind::Folder);
}

TEST_F(SourceFileTest, MissingFileIsAnOpenErrorNamingIt)
{
    EXPECT_FILE_ERROR(SourceFile(path("missing.lst")), Open,
                      AllOf(HasSubstr("« " + path("missing.lst") + " »"), HasSubstr("Aucun fichier ou dossier de ce nom")));
}

// With no writer yet, a FIFO reads as ended; the reader must wait for one
// instead, and let its caller end the wait.
TEST_F(SourceFileTest, FifoWithoutWriterOpensAtOnceAndWaitsInSlices)
{
    const std::unique_ptr<SourceFile> source = openFifoWithoutWriter("pipe");
    EXPECT_EQ(source->kind(), FileKind::Stream);
    EXPECT_EQ(source->regularFileSize(), std::nullopt);
    int waits = 0;
    BlockReader reader = source->reader([&waits] {
        if (++waits == 3)
            throw WaitEnded();
    });
    char block[16];
    EXPECT_THROW(reader.read(block, sizeof block), WaitEnded);
    EXPECT_EQ(waits, 3);
}

TEST_F(SourceFileTest, FifoReadsWhatItsWriterWroteToItsEnd)
{
    const std::unique_ptr<SourceFile> source = openFifoWithoutWriter("pipe");
    const int writer = ::open(path("pipe").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, kListing.data(), kListing.size()), static_cast<ssize_t>(kListing.size()));
    ::close(writer);
    EXPECT_EQ(readAll(source->reader([] { throw WaitEnded(); })), kListing);
}

TEST_F(SourceFileTest, LockIsExclusiveUntilItsHolderCloses)
{
    writeWholeFileAtomically(path("a.lst"), kListing);
    auto first = std::make_unique<SourceFile>(path("a.lst"));
    ASSERT_TRUE(first->lockExclusively({}));
    SourceFile second(path("a.lst"));
    EXPECT_THROW(second.lockExclusively([] { throw WaitEnded(); }), WaitEnded);
    first.reset();
    EXPECT_TRUE(second.lockExclusively([] { throw WaitEnded(); }));
}

// Another run replaced the file by rename while this one opened it: the lock
// is on a file no longer at the path, and the caller must open it anew.
TEST_F(SourceFileTest, LockOnAFileReplacedMeanwhileIsRefused)
{
    writeWholeFileAtomically(path("a.lst"), kListing);
    SourceFile source(path("a.lst"));
    writeWholeFileAtomically(path("a.lst"), "filtered");
    EXPECT_FALSE(source.lockExclusively({}));
    std::filesystem::remove(path("a.lst"));
    EXPECT_FALSE(source.lockExclusively({}));
}

} // namespace
} // namespace kova::platform
