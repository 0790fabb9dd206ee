#include "platform/filesystem.h"
#include "support/tempfolder.h"
#include "text/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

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
