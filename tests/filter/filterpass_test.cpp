#include "filter/filterpass.h"
#include "memorystreams.h"

#include "platform/filesystem.h"
#include "platform/temporaryfiles.h"
#include "support/childprocess.h"
#include "support/expectthrow.h"
#include "support/tempfolder.h"
#include "text/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {
namespace {

using platform::readWholeFile;
using platform::writeWholeFileAtomically;
using testing::HasSubstr;
using namespace std::string_literals;

const TextList kKeywords{"\\TITRE;", "\\ROUT:"};

// The pass over one input, through every source block size crossed with
// every sink block size: blocks end inside lines, line ends and keywords, and
// lines are longer than either block.
struct FilterCase
{
    const char *name;
    std::string input;
    TextList keywords;
    std::string output;
};

void PrintTo(const FilterCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

const std::string kLongText = "0123456789abcdefghijklmnopqrstuvwxyz ; la suite";

const FilterCase kFilterCases[] = {
    {"EmptyInputGivesOneEmptyLine", "", kKeywords, "\r\n"},
    {"KeywordCutsWhatStandsBefore", "   MOV A,B   ; \\ROUT: Init port\n", kKeywords, "\\ROUT: Init port\r\n"},
    {"LineWithoutKeywordIsKept", "LABEL1: NOP\r\nX\n", kKeywords, "LABEL1: NOP\r\nX\r\n"},
    {"CaseIsIgnoredAndKeptAsRead", "  ; \\titre; Essai", kKeywords, "\\titre; Essai\r\n"},
    {"EmptyLinesStay", "\n\r\n\\ROUT:\n", kKeywords, "\r\n\r\n\\ROUT:\r\n"},
    {"LoneCarriageReturnsAndCtrlZ", "AB\rCD \\ROUT: x\r\nef\x1Agh\nij\r\n\x1Akl", kKeywords,
     "\\ROUT: x\r\nef\r\nij\r\n"},
    {"KeywordJoinedAcrossALoneCarriageReturn", "x \\RO\rUT: y\n", kKeywords, "\\ROUT: y\r\n"},
    {"NulAndHighBytesPass", "a\0b \xE9 \\ROUT: \xFF\n"s, kKeywords, "\\ROUT: \xFF\r\n"},
    {"LongLinesBetweenShortOnes", "a\n" + kLongText + "\nbb\nx " + kLongText + " \\ROUT: " + kLongText + "\nc",
     kKeywords, "a\r\n" + kLongText + "\r\nbb\r\n\\ROUT: " + kLongText + "\r\nc\r\n"},
    {"LongLinesInARow", kLongText + "\n" + kLongText + "\r\n" + kLongText, kKeywords,
     kLongText + "\r\n" + kLongText + "\r\n" + kLongText + "\r\n"},
    // Many short lines: blocks hold several whole lines, which go at once,
    // and end inside the others. The byte at index 6 ends a 7-byte block.
    {"MixedLineEndsAroundKeywords", "a\r\nb\n\nx \\ROUT: c\n\r\ny \\titre; d\r\n\\ROUT: e\nf\r\ng", kKeywords,
     "a\r\nb\r\n\r\n\\ROUT: c\r\n\r\n\\titre; d\r\n\\ROUT: e\r\nf\r\ng\r\n"},
    {"LaterKeywordsOnALineStay", "a \\ROUT: b \\TITRE; c\n\\ROUT: d \\ROUT: e\r\nf \\titre;\\ROUT:\n", kKeywords,
     "\\ROUT: b \\TITRE; c\r\n\\ROUT: d \\ROUT: e\r\n\\titre;\\ROUT:\r\n"},
    // An LF last in a 64-byte chunk, a CR LF across two chunks, two LFs in a row.
    {"LineEndsAtChunkEdges", std::string(63, 'a') + "\n" + std::string(63, 'b') + "\r\n" + std::string(63, 'c') + "\n\n",
     kKeywords, std::string(63, 'a') + "\r\n" + std::string(63, 'b') + "\r\n" + std::string(63, 'c') + "\r\n\r\n"},
    {"KeywordFirstBytesAtBlockEdges", "ab\nab\\x\nabcde\\ROUT: a\n\\\\ROUT: b\r\nx\\\nx \\", kKeywords,
     "ab\r\nab\\x\r\n\\ROUT: a\r\n\\ROUT: b\r\nx\\\r\nx \\\r\n"},
    {"CarriageReturnLastInABlock", "abc\r\nd\r\nef\r\nabcdefgh\rij \\ROUT: k\r\nl\n", kKeywords,
     "abc\r\nd\r\nef\r\n\\ROUT: k\r\nl\r\n"},
    {"CtrlZRightAfterABlockEdge", "abc\r\nde\x1A" "fg \\ROUT:\nh \\ROUT: i\nabcde\n\x1Axyz\n", kKeywords,
     "abc\r\nde\r\n\\ROUT: i\r\nabcde\r\n"},
    {"RestAfterCtrlZIsSkippedAmongPlainLines", "ab\x1A \\ROUT: c\nd \\ROUT: e\nf\n", kKeywords,
     "ab\r\n\\ROUT: e\r\nf\r\n"},
    {"KeywordsWithALineEndOrCtrlZAreNeverFound", "xA\r\nyB\nzC\x1A\nw D\n", TextList{"A\r", "B\n", "C\x1A", "D"},
     "xA\r\nyB\r\nzC\r\nD\r\n"},
};

class FilterLines : public testing::TestWithParam<std::tuple<FilterCase, std::size_t, std::size_t>>
{
};

TEST_P(FilterLines, WritesEveryLineFromItsKeyword)
{
    const auto &[testCase, sourceBlock, sinkBlock] = GetParam();
    std::string written;
    LineSource source(test::memoryReader(testCase.input, sourceBlock), sourceBlock);
    LineSink sink(test::memoryWriter(written), sinkBlock);
    filterLines(source, KeywordMatcher(testCase.keywords), sink, testCase.keywords.lines().size());
    EXPECT_EQ(written, testCase.output);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, FilterLines,
                         testing::Combine(testing::ValuesIn(kFilterCases),
                                          testing::Values(std::size_t{1}, std::size_t{3}, std::size_t{7}, kBlockSize),
                                          testing::Values(std::size_t{2}, std::size_t{3}, std::size_t{5}, kBlockSize)),
                         [](const testing::TestParamInfo<FilterLines::ParamType> &row) {
                             return std::string(std::get<0>(row.param).name) + "_Source" +
                                 std::to_string(std::get<1>(row.param)) + "_Sink" +
                                 std::to_string(std::get<2>(row.param));
                         });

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
                found[entry.path().lexically_relative(m_folder.root()).string()] = readWholeFile(entry.path().string());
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
    std::filesystem::create_symlink("../out/new.lst", path("in/dangling.lst"));
    FilterFile(path("in"), "prog.lst", path("in"), "link.lst", kKeywords);
    FilterFile(path("in"), "prog.lst", path("in"), "dangling.lst", kKeywords);
    EXPECT_TRUE(std::filesystem::is_symlink(path("in/link.lst")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("in/dangling.lst")));
    EXPECT_EQ(read("out/real.lst"), "\\ROUT: a\r\n");
    EXPECT_EQ(read("out/new.lst"), "\\ROUT: a\r\n");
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
        const std::string text =
            std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)) + std::to_string(i);
        const std::string marker = i % 7 == 0 ? "\\rout: " + text : "";
        source += text + " ; " + marker + (i % 3 == 0 ? "\n" : "\r\n");
        expected += (marker.empty() ? text + " ; " : marker) + "\r\n";
    }
    write("in/big", source);
    FilterFile(path("in"), "big", path("out"), "big.lst", kKeywords);
    EXPECT_TRUE(read("out/big.lst") == expected);
}

// What a pass reports: every line read is written once; bytes as they came
// in and as they went out; lines cut, by the keyword they now start with.
struct CountCase
{
    const char *name;
    std::string input;
    FilterResult result;
};

void PrintTo(const CountCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class FilterCounts : public FilterFileTest, public testing::WithParamInterface<CountCase>
{
};

TEST_P(FilterCounts, ReportLinesAndBytes)
{
    write("in/prog.lst", GetParam().input);
    const FilterResult result = filterText(path("in/prog.lst"), path("out/prog_lst.lst"), kKeywords);
    EXPECT_EQ(result.lines, GetParam().result.lines);
    EXPECT_EQ(result.bytesRead, GetParam().result.bytesRead);
    EXPECT_EQ(result.bytesAfterEnd, GetParam().result.bytesAfterEnd);
    EXPECT_EQ(result.notPaddingAfterEnd, GetParam().result.notPaddingAfterEnd);
    EXPECT_EQ(result.bytesWritten, GetParam().result.bytesWritten);
    EXPECT_EQ(result.bytesWritten, read("out/prog_lst.lst").size());
    EXPECT_EQ(result.cut.lines, GetParam().result.cut.lines);
    EXPECT_EQ(result.cut.byKeyword, GetParam().result.cut.byKeyword);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FilterCounts,
    testing::Values(CountCase{"EmptyInputIsOneLine", "", {1, 0, 2, {0, {0, 0}}}},
                    CountCase{"CutLinesWriteLess", "  ; \\ROUT: a\nb\r\nc", {3, 17, 16, {1, {0, 1}}}},
                    CountCase{"CtrlZEndsTheLinesAndTheBytesRead", "a\n\x1Azz\n", {1, 3, 3, {0, {0, 0}}, 3, 2}},
                    CountCase{"PaddingAfterTheCtrlZIsNoText", "a\r\n\x1A\x1A \r\n", {1, 4, 3, {0, {0, 0}}, 4, 0}},
                    CountCase{"KeywordFirstOnALineCutsNothing",
                              "\\TITRE; a\n x \\titre; \\ROUT:\n\\ROUT: \\TITRE;\n y \\ROUT:",
                              {4, 52, 51, {2, {1, 1}}}}),
    [](const testing::TestParamInfo<CountCase> &row) { return std::string(row.param.name); });

TEST_F(FilterFileTest, FilterFileReportsThePass)
{
    write("in/prog.lst", "a\nb\n");
    const FilterResult result = FilterFile(path("in"), "prog.lst", path("out"), "prog_lst.lst", kKeywords);
    EXPECT_EQ(result.lines, 2u);
    EXPECT_EQ(result.bytesWritten, 6u);
}

// The pass tells how far it has read after each block, and a report that
// throws stops it with the destination as it was.
TEST_F(FilterFileTest, ProgressIsReportedAfterEveryBlock)
{
    write("in/prog.lst", std::string(2 * kBlockSize + 10, 'x'));
    std::vector<std::uint64_t> reports;
    filterText(path("in/prog.lst"), path("out/prog_lst.lst"), kKeywords,
               [&](std::uint64_t bytesRead) { reports.push_back(bytesRead); });
    ASSERT_GE(reports.size(), 3u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_LE(reports.front(), kBlockSize);
    EXPECT_EQ(reports.back(), 2 * kBlockSize + 10);
}

TEST_F(FilterFileTest, CancelledPassLeavesTheDestinationAsItWas)
{
    write("in/prog.lst", std::string(3 * kBlockSize, 'x') + "\\ROUT:\n");
    write("out/prog_lst.lst", "old destination");
    EXPECT_THROW_MSG(filterText(path("in/prog.lst"), path("out/prog_lst.lst"), kKeywords,
                                [](std::uint64_t bytesRead) {
                                    if (bytesRead > kBlockSize)
                                        throw PassStopped();
                                }),
                     PassStopped, "pass stopped");
    EXPECT_EQ(read("out/prog_lst.lst"), "old destination");
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(std::filesystem::directory_iterator(path("out"))->path().filename(), "prog_lst.lst");
}

// Open streams, such as standard input and output, are read and written as
// they are and stay open.
TEST_F(FilterFileTest, OpenStreamsAreFilteredAndLeftOpen)
{
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    ASSERT_EQ(::write(input[1], "x \\ROUT: y\n", 11), 11);
    ::close(input[1]);

    const FilterResult result = filterText(OpenStream{input[0], "entrée"}, OpenStream{output[1], "sortie"}, kKeywords);

    EXPECT_EQ(result.lines, 1u);
    ASSERT_EQ(::write(output[1], "!", 1), 1);
    ::close(output[1]);
    char written[32] = {};
    EXPECT_EQ(std::string(written, static_cast<std::size_t>(::read(output[0], written, sizeof written))),
              "\\ROUT: y\r\n!");
    EXPECT_EQ(::close(input[0]), 0);
    ::close(output[0]);
}

TEST_F(FilterFileTest, FileFilteredIntoAnOpenStream)
{
    write("in/prog.lst", "a \\TITRE; b");
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    filterText(path("in/prog.lst"), OpenStream{output[1], "sortie"}, kKeywords);
    ::close(output[1]);
    char written[32] = {};
    EXPECT_EQ(std::string(written, static_cast<std::size_t>(::read(output[0], written, sizeof written))),
              "\\TITRE; b\r\n");
    ::close(output[0]);
    EXPECT_EQ(m_folder.entries(), (std::vector<std::string>{"in", "out"}));
}

// Each failing pass runs in a child process without privileges, so that
// permissions hold for it even when the tests run as root.
class FilterFileFailureTest : public FilterFileTest
{
protected:
    void SetUp() override
    {
        FilterFileTest::SetUp();
        write("in/prog.lst", std::string(3 * kBlockSize, 'x'));
        write("out/prog_lst.lst", "old destination");
        std::filesystem::create_directory(path("in/folder"));
        test::handToNobody(m_folder.root());
    }

    void TearDown() override
    {
        // So that the folder can be removed by a user who is not root.
        std::filesystem::permissions(path("out"), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }

    // The pass fails with a file error of operation naming namedPath and
    // changes no file. prepare runs in the child first.
    void expectFailureChangingNothing(
        FileError::Operation operation, const std::string &sourceFolder, const std::string &sourceName,
        const std::string &destinationFolder, const std::string &destinationName, const std::string &namedPath,
        const std::function<void()> &prepare = [] {})
    {
        const auto before = files();
        const std::string report = test::reportFromChild(
            [&]() -> std::string {
                prepare();
                try {
                    FilterFile(sourceFolder, sourceName, destinationFolder, destinationName, kKeywords);
                    return "no error";
                } catch (const FileError &error) {
                    if (error.operation() != operation)
                        return "another operation: " + error.message();
                    return "refused: " + error.message();
                }
            },
            test::Privileges::Dropped);
        EXPECT_THAT(report, testing::StartsWith("refused: "));
        EXPECT_THAT(report, HasSubstr("« " + namedPath + " »"));
        EXPECT_EQ(files(), before);
    }
};

TEST_F(FilterFileFailureTest, MissingSource)
{
    expectFailureChangingNothing(FileError::Operation::Open, path("in"), "missing", path("out"), "prog_lst.lst",
                                 path("in/missing"));
}

TEST_F(FilterFileFailureTest, UnreadableSource)
{
    expectFailureChangingNothing(FileError::Operation::Read, path("in"), "folder", path("out"), "prog_lst.lst",
                                 path("in/folder"));
}

TEST_F(FilterFileFailureTest, MissingDestinationFolder)
{
    expectFailureChangingNothing(FileError::Operation::Create, path("in"), "prog.lst", path("gone"), "prog_lst.lst",
                                 path("gone/prog_lst.lst"));
}

TEST_F(FilterFileFailureTest, DestinationIsAFolder)
{
    expectFailureChangingNothing(FileError::Operation::Create, path("out"), "prog_lst.lst", path("in"), "folder",
                                 path("in/folder"));
}

TEST_F(FilterFileFailureTest, ReadOnlyDestinationFolder)
{
    std::filesystem::permissions(path("out"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    expectFailureChangingNothing(FileError::Operation::Create, path("in"), "prog.lst", path("out"), "prog_lst.lst",
                                 path("out/prog_lst.lst"));
}

TEST_F(FilterFileFailureTest, WriteProtectedDestination)
{
    std::filesystem::permissions(path("out/prog_lst.lst"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    expectFailureChangingNothing(FileError::Operation::Create, path("in"), "prog.lst", path("out"), "prog_lst.lst",
                                 path("out/prog_lst.lst"));
}

// A file size limit stops writes as a full disk would.
TEST_F(FilterFileFailureTest, WriteFailingHalfWay)
{
    expectFailureChangingNothing(FileError::Operation::Write, path("in"), "prog.lst", path("out"), "prog_lst.lst",
                                 path("out/prog_lst.lst"), [] {
                                     platform::ignoreFileSizeLimitSignal();
                                     const rlimit limit{kBlockSize + 100, kBlockSize + 100};
                                     ::setrlimit(RLIMIT_FSIZE, &limit);
                                 });
}

} // namespace
} // namespace kova
