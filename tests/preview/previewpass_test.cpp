#include "preview/previewpass.h"

#include "filter/memorystreams.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kova::preview {
namespace {

using test::memoryReader;

const TextList kKeywords{"\\TITRE;", "\\ROUT:", "\\FIN"};

// Lines ending in each way a listing may end them, a lone CR, a Ctrl-Z that
// ends its line's text and one that ends the input, keywords first on a line
// and after its start, one keyword never found.
const std::string kListing = "0000 3E 00  ; \\TITRE; Essai\r\n"
                             "\\ROUT: Init\n"
                             "0002 C9\rRET ; \\rout: x\r\n"
                             "plain\n"
                             "\r\n"
                             "0004 ; \\TITRE;\x1Agone ; \\ROUT: also gone\n"
                             "last ; \\TITRE; end"
                             "\x1A after the end";

// Plain lines, searched many at once: CR LF and LF, two keywords on a line,
// one first on its line, one in lower case, one cut short by its line's end
// and a last line without its LF.
const std::string kPlainListing = "0000 3E 00  ; \\TITRE; Essai\r\n"
                                  "\\ROUT: Init\n"
                                  "0002 C9 ; \\rout: x ; \\FIN\r\n"
                                  "plain\n"
                                  "\r\n"
                                  "0004 ; \\TITR\n"
                                  "E; no keyword ; \\TI\r\n"
                                  "last ; \\fin";

// More first bytes than are searched one by one: the search goes through a
// table.
const TextList kManyFirstBytes{"\\TITRE;", "\\ROUT:", "\\FIN", "Essai", "plain", "C9", "no"};

struct VisitedLine
{
    std::uint64_t number;
    std::string text;
    LineCut cut;
};

std::vector<VisitedLine> visited(const std::string &text, PreviewCounts &counts, std::size_t chunk,
                                 const TextList &keywords = kKeywords)
{
    std::vector<VisitedLine> lines;
    counts = visitLines(memoryReader(text, chunk), LineCutter(keywords),
                        [&](std::uint64_t number, std::string_view line, const LineCut &cut) {
                            lines.push_back({number, std::string(line), cut});
                        });
    return lines;
}

// What a run writes, by the filter itself.
std::string written(const std::string &text, FilterResult &result, const TextList &keywords)
{
    std::string output;
    result = filterBlocks(memoryReader(text, 7), test::memoryWriter(output), keywords);
    return output;
}

struct VisitCase
{
    const char *name;
    const std::string &text;
    std::size_t readSize;
    const TextList &keywords;
};

const VisitCase kVisitCases[] = {
    {"OneByteReads", kListing, 1, kKeywords},
    {"FiveByteReads", kListing, 5, kKeywords},
    {"OneRead", kListing, 4096, kKeywords},
    {"PlainLinesFiveByteReads", kPlainListing, 5, kKeywords},
    {"PlainLinesOneRead", kPlainListing, 4096, kKeywords},
    {"PlainLinesManyFirstBytes", kPlainListing, 4096, kManyFirstBytes},
};

class VisitLinesTest : public testing::TestWithParam<VisitCase>
{
};

// Each line, less its cut, is the line a run writes, and the counts are a
// run's, whatever the reads' sizes.
TEST_P(VisitLinesTest, EachLineLessItsCutIsWhatARunWrites)
{
    PreviewCounts visitedCounts;
    std::string rebuilt;
    std::uint64_t expectedNumber = 1;
    const VisitCase &row = GetParam();
    for (const VisitedLine &line : visited(row.text, visitedCounts, row.readSize, row.keywords)) {
        EXPECT_EQ(line.number, expectedNumber++);
        rebuilt += line.text.substr(line.cut.cutLength) + "\r\n";
    }
    FilterResult runCounts;
    EXPECT_EQ(rebuilt, written(row.text, runCounts, row.keywords));
    EXPECT_EQ(visitedCounts.pass.lines, runCounts.lines);
    EXPECT_EQ(visitedCounts.pass.bytesRead, runCounts.bytesRead);
    EXPECT_EQ(visitedCounts.pass.bytesAfterEnd, runCounts.bytesAfterEnd);
    EXPECT_EQ(visitedCounts.pass.cut.lines, runCounts.cut.lines);
    EXPECT_EQ(visitedCounts.pass.cut.byKeyword, runCounts.cut.byKeyword);
    EXPECT_EQ(visitedCounts.pass.bytesWritten, 0U);
}

INSTANTIATE_TEST_SUITE_P(Cases, VisitLinesTest, testing::ValuesIn(kVisitCases), test::caseName);

TEST(VisitLinesTest, CountsByKeywordWithOneNeverFound)
{
    PreviewCounts counts;
    visited(kListing, counts, 4096);
    EXPECT_EQ(counts.pass.lines, 7U);
    // The Ctrl-Z line is cut once, at its first keyword; a keyword first on
    // its line cuts nothing, yet is found.
    EXPECT_EQ(counts.pass.cut.lines, 4U);
    EXPECT_EQ(counts.pass.cut.byKeyword, (std::vector<std::size_t>{3, 1, 0}));
    EXPECT_EQ(counts.foundByKeyword, (std::vector<std::size_t>{3, 2, 0}));
}

TEST(VisitLinesTest, CountsOfSeveralSourcesAddUpKeywordByKeyword)
{
    PreviewCounts total;
    PreviewCounts one;
    visited(kListing, one, 4096);
    addCounts(total, one);
    addCounts(total, one);
    EXPECT_EQ(total.pass.lines, 14U);
    EXPECT_EQ(total.pass.cut.byKeyword, (std::vector<std::size_t>{6, 2, 0}));
    EXPECT_EQ(total.foundByKeyword, (std::vector<std::size_t>{6, 4, 0}));
}

TEST(VisitLinesTest, AnEmptySourceIsOneEmptyLineAsARunWritesIt)
{
    PreviewCounts counts;
    const std::vector<VisitedLine> lines = visited("", counts, 4096);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_EQ(counts.pass.lines, 1U);
}

TEST(CountCutsTest, GivesTheCountsOfTheLinesTold)
{
    PreviewCounts told;
    visited(kListing, told, 4096);
    const PreviewCounts counted = countCuts(memoryReader(kListing, 3), LineCutter(kKeywords));
    EXPECT_EQ(counted.pass.lines, told.pass.lines);
    EXPECT_EQ(counted.pass.cut.byKeyword, told.pass.cut.byKeyword);
    EXPECT_EQ(counted.pass.bytesRead, told.pass.bytesRead);
    EXPECT_EQ(counted.foundByKeyword, told.foundByKeyword);
}

TEST(CountCutsTest, StopsWhenItsProgressThrows)
{
    std::uint64_t toldAtStop = 0;
    const ProgressReport stopAtOnce = [&](std::uint64_t bytesRead) {
        toldAtStop = bytesRead;
        throw PassStopped();
    };
    EXPECT_THROW(countCuts(memoryReader(kListing, 3), LineCutter(kKeywords), stopAtOnce), PassStopped);
    EXPECT_EQ(toldAtStop, 3U);
}

} // namespace
} // namespace kova::preview
