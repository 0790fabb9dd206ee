/*
 * Checks the filter itself on strings in memory: lines are read in blocks, cut before their first
 * keyword, and written with CR LF. FilterLines drives filterLines through a LineSource and a
 * LineSink of chosen block sizes and compares the text written, which must not depend on those
 * sizes. FilterCounts and the last tests go through filterBlocks, which takes the reader and the
 * writer directly, and look at the counts it returns and at its progress reports. Keywords are
 * matched whatever their case, and the text keeps the case it was read with.
 */
#include "filter/filterpass.h"
#include "memorystreams.h"

#include "support/expectthrow.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using namespace std::string_literals;

// The order matters to the counting tests: byKeyword has one count per keyword, \TITRE; first and
// \ROUT: second.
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

// 47 bytes without a keyword, so it spreads over at least seven blocks of 7 bytes.
const std::string kLongText = "0123456789abcdefghijklmnopqrstuvwxyz ; la suite";

// A lone CR is dropped before matching, so \RO CR UT: still counts as \ROUT:. Ctrl-Z after some
// text ends that line, and the rest up to the LF is skipped, keywords included; the next line is
// read as usual. Ctrl-Z first on the last line adds no line, although empty input gives one. The
// suffix s keeps the text after a NUL, and "\x1A" stands apart from "fg" because f would be read
// as a hex digit of the escape.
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
    // Reader and source get the same size, so with 1 every CR LF pair and every keyword is split
    // between blocks.
    LineSource source(test::memoryReader(testCase.input, sourceBlock), sourceBlock);
    LineSink sink(test::memoryWriter(written), sinkBlock);
    filterLines(source, KeywordMatcher(testCase.keywords), sink, testCase.keywords.lines().size());
    // The sink is still alive here, so filterLines itself has to push out the last, partly filled
    // block; what waited for the sink's destructor would be missing.
    EXPECT_EQ(written, testCase.output);
}

// Each case runs with 4 source sizes times 4 sink sizes, so 16 times. Both sizes go into the name,
// as in EmptyInputGivesOneEmptyLine_Source1_Sink2, because gtest needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(BlockSizes, FilterLines,
                         testing::Combine(testing::ValuesIn(kFilterCases),
                                          testing::Values(std::size_t{1}, std::size_t{3}, std::size_t{7}, kBlockSize),
                                          testing::Values(std::size_t{2}, std::size_t{3}, std::size_t{5}, kBlockSize)),
                         [](const testing::TestParamInfo<FilterLines::ParamType> &row) {
                             return std::string(std::get<0>(row.param).name) + "_Source" +
                                 std::to_string(std::get<1>(row.param)) + "_Sink" +
                                 std::to_string(std::get<2>(row.param));
                         });

// What a pass reports: every line read is written once; bytes as they came
// in and as they went out; lines cut, by the keyword they now start with.
struct CountCase
{
    const char *name;
    std::string input;
    // Filled in the order lines, bytesRead, bytesWritten, cut, bytesAfterEnd, notPaddingAfterEnd;
    // the last two are left out where nothing follows the end.
    FilterResult result;
};

class FilterCounts : public testing::TestWithParam<CountCase>
{
};

TEST_P(FilterCounts, ReportLinesAndBytes)
{
    std::string written;
    const FilterResult result =
        filterBlocks(test::memoryReader(GetParam().input, kBlockSize), test::memoryWriter(written), kKeywords);
    EXPECT_EQ(result.lines, GetParam().result.lines);
    EXPECT_EQ(result.bytesRead, GetParam().result.bytesRead);
    EXPECT_EQ(result.bytesAfterEnd, GetParam().result.bytesAfterEnd);
    EXPECT_EQ(result.notPaddingAfterEnd, GetParam().result.notPaddingAfterEnd);
    EXPECT_EQ(result.bytesWritten, GetParam().result.bytesWritten);
    // Compares the count with the text that really reached the writer, not just with the table.
    EXPECT_EQ(result.bytesWritten, written.size());
    EXPECT_EQ(result.cut.lines, GetParam().result.cut.lines);
    EXPECT_EQ(result.cut.byKeyword, GetParam().result.cut.byKeyword);
}

// In CutLinesWriteLess, 17 bytes come in; the first line loses 4 bytes and gains a CR, and the
// last gains CR LF, which makes 16. Ctrl-Z first on a line counts as read and ends the text: for
// "a", LF, Ctrl-Z, "zz", LF, 3 bytes are read and 3 follow, 2 of them not padding. Blanks, line
// ends and further Ctrl-Z are padding. A line that already starts with a keyword is not counted as
// cut.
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

// The pass tells how far it has read after each block, and a report that
// throws stops it.
TEST(FilterBlocks, ProgressIsReportedAfterEveryBlock)
{
    std::string written;
    std::vector<std::uint64_t> reports;
    // One line without an end, longer than two blocks, so reports have to come in the middle of a
    // line too. Each read gives at most kBlockSize bytes, which makes at least three reports.
    filterBlocks(test::memoryReader(std::string(2 * kBlockSize + 10, 'x'), kBlockSize), test::memoryWriter(written),
                 kKeywords, [&](std::uint64_t bytesRead) { reports.push_back(bytesRead); });
    ASSERT_GE(reports.size(), 3u);
    // Reports are running totals, not block sizes, so they never go down and the last equals the
    // input's length.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_LE(reports.front(), kBlockSize);
    EXPECT_EQ(reports.back(), 2 * kBlockSize + 10);
}

TEST(FilterBlocks, AReportThatThrowsStopsThePass)
{
    std::string written;
    // The first report stays at or below kBlockSize and passes; a later one throws while input is
    // still left. The exception has to come out of filterBlocks with its own type and text, so
    // that a caller can tell a stop from a failed read or write.
    EXPECT_THROW_MSG(filterBlocks(test::memoryReader(std::string(3 * kBlockSize, 'x') + "\\ROUT:\n", kBlockSize),
                                  test::memoryWriter(written), kKeywords,
                                  [](std::uint64_t bytesRead) {
                                      if (bytesRead > kBlockSize)
                                          throw PassStopped();
                                  }),
                     PassStopped, "pass stopped");
}

} // namespace
} // namespace kova
