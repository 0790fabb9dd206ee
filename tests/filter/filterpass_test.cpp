#include "filter/filterpass.h"

#include "platform/filesystem.h"
#include "support/tempfolder.h"
#include "text/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <future>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {
namespace {

using platform::readWholeFile;
using platform::writeWholeFileAtomically;
using testing::HasSubstr;

const TextList kKeywords{"\\TITRE;", "\\ROUT:"};

class FilterFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(path("in"));
        std::filesystem::create_directory(path("out"));
    }

    std::string path(const std::string &relative) const { return m_folder.path(relative); }
    void write(const std::string &relative, const std::string &content) const
    {
        writeWholeFileAtomically(path(relative), content);
    }
    std::string read(const std::string &relative) const { return readWholeFile(path(relative)); }

    // Every file under the folder with its content: shows what a pass changed.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> found;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(m_folder.root())) {
            if (entry.is_regular_file())
                found[entry.path().lexically_relative(m_folder.root()).string()] =
                    readWholeFile(entry.path().string());
        }
        return found;
    }

    test::TempFolder m_folder;
};

TEST_F(FilterFileTest, WritesTheFilteredTextAndLeavesTheSource)
{
    const std::string source = "  ; \\titre; Essai\nLABEL1: NOP\r\n   MOV A,B   ; \\ROUT: Init port";
    write("in/prog.lst", source);
    FilterFile(path("in"), "prog.lst", path("out"), "prog_lst.lst", kKeywords);
    const std::map<std::string, std::string> expected{
        {"in/prog.lst", source},
        {"out/prog_lst.lst", "\\titre; Essai\r\nLABEL1: NOP\r\n\\ROUT: Init port\r\n"},
    };
    EXPECT_EQ(files(), expected);
}

TEST_F(FilterFileTest, EmptySourceGivesOneEmptyLine)
{
    write("in/empty", "");
    FilterFile(path("in"), "empty", path("out"), "empty.lst", kKeywords);
    EXPECT_EQ(read("out/empty.lst"), "\r\n");
}

TEST_F(FilterFileTest, SameFolderAndNameReplacesTheSourceInPlace)
{
    write("in/prog.lst", "x \\ROUT: a\n");
    FilterFile(path("in"), "prog.lst", path("in"), "prog.lst", kKeywords);
    const std::map<std::string, std::string> expected{{"in/prog.lst", "\\ROUT: a\r\n"}};
    EXPECT_EQ(files(), expected);
}

TEST_F(FilterFileTest, SameNameInAnotherFolderKeepsTheSource)
{
    write("in/prog.lst", "x \\ROUT: a\n");
    write("out/prog.lst", "old");
    FilterFile(path("in"), "prog.lst", path("out"), "prog.lst", kKeywords);
    const std::map<std::string, std::string> expected{
        {"in/prog.lst", "x \\ROUT: a\n"},
        {"out/prog.lst", "\\ROUT: a\r\n"},
    };
    EXPECT_EQ(files(), expected);
}

TEST_F(FilterFileTest, UsersTmpTxtIsLeftAlone)
{
    write("in/tmp.txt", "x \\ROUT: a\n");
    write("out/tmp.txt", "mine");
    FilterFile(path("in"), "tmp.txt", path("out"), "tmp_txt.lst", kKeywords);
    FilterFile(path("out"), "tmp.txt", path("out"), "copy.lst", kKeywords);
    EXPECT_EQ(read("out/tmp.txt"), "mine");
    EXPECT_EQ(read("out/tmp_txt.lst"), "\\ROUT: a\r\n");
    EXPECT_EQ(read("out/copy.lst"), "mine\r\n");
}

TEST_F(FilterFileTest, LinkedDestinationKeepsItsLinkAndGetsTheText)
{
    write("in/prog.lst", "x \\ROUT: a\n");
    write("out/real.lst", "old");
    std::filesystem::create_symlink(path("out/real.lst"), path("in/link.lst"));
    FilterFile(path("in"), "prog.lst", path("in"), "link.lst", kKeywords);
    EXPECT_TRUE(std::filesystem::is_symlink(path("in/link.lst")));
    EXPECT_EQ(read("out/real.lst"), "\\ROUT: a\r\n");
}

TEST_F(FilterFileTest, PipeAsDestinationIsWrittenNotReplaced)
{
    write("in/prog.lst", "x \\ROUT: a\n");
    ASSERT_EQ(::mkfifo(path("out/pipe").c_str(), 0600), 0);
    auto received = std::async(std::launch::async, [this] { return read("out/pipe"); });
    FilterFile(path("in"), "prog.lst", path("out"), "pipe", kKeywords);
    EXPECT_EQ(received.get(), "\\ROUT: a\r\n");
    EXPECT_EQ(std::filesystem::status(path("out/pipe")).type(), std::filesystem::file_type::fifo);
}

// Lines of every length cross the 1 MiB blocks at every kind of byte.
TEST_F(FilterFileTest, LargeFileMatchesALineByLineReference)
{
    std::string source;
    std::string expected;
    for (int i = 0; source.size() < 3 * kBlockSize; ++i) {
        const std::string text = std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)) + std::to_string(i);
        const std::string marker = i % 7 == 0 ? "\\rout: " + text : "";
        source += text + " ; " + marker + (i % 3 == 0 ? "\n" : "\r\n");
        expected += (marker.empty() ? text + " ; " : marker) + "\r\n";
    }
    write("in/big", source);
    FilterFile(path("in"), "big", path("out"), "big.lst", kKeywords);
    EXPECT_TRUE(read("out/big.lst") == expected);
}

class FilterFileFailureTest : public FilterFileTest
{
protected:
    void SetUp() override
    {
        FilterFileTest::SetUp();
        write("in/prog.lst", std::string(3 * kBlockSize, 'x'));
        write("out/prog_lst.lst", "old destination");
        std::filesystem::create_directory(path("in/folder"));
    }

    // The pass fails with an error of type Error naming namedPath and
    // changes no file.
    template <typename Error>
    void expectFailureChangingNothing(const std::string &sourceFolder, const std::string &sourceName,
                                      const std::string &destinationFolder, const std::string &destinationName,
                                      const std::string &namedPath)
    {
        const auto before = files();
        try {
            FilterFile(sourceFolder, sourceName, destinationFolder, destinationName, kKeywords);
            ADD_FAILURE() << "no error";
        } catch (const Error &error) {
            EXPECT_THAT(error.message(), HasSubstr("« " + namedPath + " »"));
        }
        EXPECT_EQ(files(), before);
    }
};

TEST_F(FilterFileFailureTest, MissingSource)
{
    expectFailureChangingNothing<EFOpenError>(path("in"), "missing", path("out"), "prog_lst.lst", path("in/missing"));
}

TEST_F(FilterFileFailureTest, UnreadableSource)
{
    expectFailureChangingNothing<EReadError>(path("in"), "folder", path("out"), "prog_lst.lst", path("in/folder"));
}

TEST_F(FilterFileFailureTest, MissingDestinationFolder)
{
    expectFailureChangingNothing<EFCreateError>(path("in"), "prog.lst", path("gone"), "prog_lst.lst",
                                                path("gone/prog_lst.lst"));
}

TEST_F(FilterFileFailureTest, DestinationIsAFolder)
{
    expectFailureChangingNothing<EFCreateError>(path("out"), "prog_lst.lst", path("in"), "folder", path("in/folder"));
}

TEST_F(FilterFileFailureTest, ReadOnlyDestinationFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions are not enforced for root";
    std::filesystem::permissions(path("out"), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    expectFailureChangingNothing<EFCreateError>(path("in"), "prog.lst", path("out"), "prog_lst.lst",
                                                path("out/prog_lst.lst"));
    std::filesystem::permissions(path("out"), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// Holds the process's file size limit low, as a full disk would stop writes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int);
};

TEST_F(FilterFileFailureTest, WriteFailingHalfWay)
{
    const FileSizeLimit limit(kBlockSize + 100);
    expectFailureChangingNothing<EWriteError>(path("in"), "prog.lst", path("out"), "prog_lst.lst",
                                              path("out/prog_lst.lst"));
}

} // namespace
} // namespace kova
