#include "platform/filesystem.h"
#include "support/tempfolder.h"
#include "text/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

namespace kova::platform {
namespace {

using testing::HasSubstr;

class FileSystemTest : public testing::Test
{
protected:
    std::string path(const std::string &name) const { return m_folder.path(name); }
    std::vector<std::string> entries() const { return m_folder.entries(); }

    test::TempFolder m_folder;
};

TEST_F(FileSystemTest, AFolderIsNoFile)
{
    writeWholeFileAtomically(path("f"), "x");
    EXPECT_TRUE(fileExists(path("f")));
    EXPECT_FALSE(fileExists(m_folder.root()));
    EXPECT_FALSE(fileExists(path("missing")));
}

TEST_F(FileSystemTest, WritesAndReadsEveryByte)
{
    const std::string content("a\0b\r\n\xff", 6);
    writeWholeFileAtomically(path("f"), content);
    EXPECT_EQ(readWholeFile(path("f")), content);
    writeWholeFileAtomically(path("f"), "");
    EXPECT_EQ(readWholeFile(path("f")), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"f"});
}

TEST_F(FileSystemTest, ReadErrorNamesThePathAndTheReason)
{
    try {
        readWholeFile(path("missing"));
        FAIL() << "no error";
    } catch (const EFOpenError &error) {
        EXPECT_THAT(error.message(), HasSubstr(path("missing")));
        EXPECT_THAT(error.message(), HasSubstr("No such file or directory"));
        EXPECT_THAT(error.message(), HasSubstr("Impossible d'ouvrir"));
    }
}

struct SizeCase
{
    const char *name;
    bool throughPipe;  // else a regular file
    std::size_t size;
    bool refused;
};

void PrintTo(const SizeCase &c, std::ostream *out)
{
    *out << c.name;
}

class WholeFileLimit : public FileSystemTest, public testing::WithParamInterface<SizeCase>
{
};

// A pipe has no size to check first: reading stops past the limit.
TEST_P(WholeFileLimit, RefusesWhatIsLonger)
{
    const SizeCase &c = GetParam();
    std::signal(SIGPIPE, SIG_IGN);  // the reader may stop before the writer
    std::thread writer;
    if (c.throughPipe) {
        ASSERT_EQ(::mkfifo(path("f").c_str(), 0600), 0);
        writer = std::thread([&] {
            const int descriptor = ::open(path("f").c_str(), O_WRONLY | O_CLOEXEC);
            const std::string block(1 << 16, 'x');
            for (std::size_t left = c.size; left > 0;) {
                const ssize_t count = ::write(descriptor, block.data(), std::min(left, block.size()));
                if (count <= 0)
                    break;
                left -= static_cast<std::size_t>(count);
            }
            ::close(descriptor);
        });
    } else {
        writeWholeFileAtomically(path("f"), "");
        std::filesystem::resize_file(path("f"), c.size);
    }
    try {
        EXPECT_EQ(readWholeFile(path("f")).size(), c.size);
        EXPECT_FALSE(c.refused);
    } catch (const EReadError &error) {
        EXPECT_TRUE(c.refused);
        EXPECT_EQ(error.message(), "Erreur de lecture du fichier « " + path("f") + " » : il dépasse la taille permise (16 Mio)");
    }
    if (writer.joinable())
        writer.join();
}

INSTANTIATE_TEST_SUITE_P(
    FileSystemTest, WholeFileLimit,
    testing::Values(SizeCase{"FileAtTheLimit", false, kWholeFileLimit, false},
                    SizeCase{"FileOverTheLimit", false, kWholeFileLimit + 1, true},
                    SizeCase{"PipeAtTheLimit", true, kWholeFileLimit, false},
                    SizeCase{"PipeOverTheLimit", true, kWholeFileLimit + 1, true}),
    [](const testing::TestParamInfo<SizeCase> &row) { return std::string(row.param.name); });

TEST_F(FileSystemTest, UncommittedWriterLeavesTheOldFileAndNoTemporary)
{
    writeWholeFileAtomically(path("f"), "old");
    {
        AtomicFileWriter writer(path("f"));
        writer.write("new");
        EXPECT_EQ(entries().size(), 2u);
    }
    EXPECT_EQ(readWholeFile(path("f")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"f"});
}

TEST_F(FileSystemTest, CreationErrorsLeaveNothingBehind)
{
    std::filesystem::create_directory(path("folder"));
    EXPECT_THROW(writeWholeFileAtomically(path("folder"), "x"), EFCreateError);
    EXPECT_THROW(writeWholeFileAtomically(path("missing/f"), "x"), EFCreateError);
    EXPECT_EQ(entries(), std::vector<std::string>{"folder"});
}

TEST_F(FileSystemTest, ReplacementKeepsThePermissionsOfTheOldFile)
{
    writeWholeFileAtomically(path("f"), "old");
    std::filesystem::permissions(path("f"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    writeWholeFileAtomically(path("f"), "new");
    EXPECT_EQ(std::filesystem::status(path("f")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(FileSystemTest, ReplacementThroughALinkKeepsTheLink)
{
    writeWholeFileAtomically(path("real"), "old");
    std::filesystem::create_symlink(path("real"), path("link"));
    writeWholeFileAtomically(path("link"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(path("link")));
    EXPECT_EQ(readWholeFile(path("real")), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"link", "real"}));
}

} // namespace
} // namespace kova::platform
