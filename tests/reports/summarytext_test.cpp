/*
 * Checks the pieces that summaries are built from: numbers with their thousands set apart, lines
 * and cuts with French plurals, the use made of a keyword, and the adding up of results.
 */
#include "reports/summarytext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kova {
namespace {

using test::PrintTo;

struct NumberCase
{
    const char *name;
    std::uint64_t number;
    std::string text;
};

const NumberCase kNumbers[] = {
    {"Zero", 0, "0"},
    {"ThreeDigits", 999, "999"},
    {"Thousand", 1000, "1 000"},
    {"FourDigits", 1204, "1 204"},
    {"Million", 12345678, "12 345 678"},
    {"Largest", UINT64_MAX, "18 446 744 073 709 551 615"},
};

class GroupedNumbers : public testing::TestWithParam<NumberCase>
{
};

TEST_P(GroupedNumbers, SetThousandsApart)
{
    EXPECT_EQ(groupedNumber(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupedNumbers, testing::ValuesIn(kNumbers), test::caseName);

// Derives both byte counts from the lines, 10 read and 8 written for each, so a sum can be checked
// by hand: 3 and 5 lines give 80 and 64.
FilterResult resultOf(std::size_t lines, std::size_t cut, std::vector<std::size_t> byKeyword)
{
    return {lines, lines * 10, lines * 8, {cut, std::move(byKeyword)}};
}

TEST(JobSummaryTest, SaysLinesAndCutsInFrenchWithPlurals)
{
    EXPECT_EQ(summaryText(resultOf(1204, 87, {})), "1 204 lignes, 87 coupées");
    EXPECT_EQ(summaryText(resultOf(1, 1, {})), "1 ligne, 1 coupée");
    EXPECT_EQ(summaryText(resultOf(0, 0, {})), "0 ligne, 0 coupée");
    EXPECT_EQ(summaryText(resultOf(2, 0, {})), "2 lignes, 0 coupée");
}

TEST(JobSummaryTest, SaysWhatAKeywordDidInAPreview)
{
    EXPECT_EQ(keywordUseText(87, 87), "87 coupées");
    // Found 1204 times and cutting once leaves 1203 finds first on a line, which cut nothing.
    EXPECT_EQ(keywordUseText(1, 1204), "1 coupée, 1 203 en début de ligne");
    EXPECT_EQ(keywordUseText(0, 3), "0 coupée, 3 en début de ligne");
    EXPECT_EQ(keywordUseText(0, 0), "jamais retenu");
}

TEST(JobSummaryTest, AddsEveryCountKeywordByKeyword)
{
    // Starts with no counts by keyword, so the first addition has to make room for the three it
    // brings.
    FilterResult total;
    addResult(total, resultOf(3, 2, {1, 0, 1}));
    addResult(total, resultOf(5, 4, {0, 4, 0}));
    EXPECT_EQ(total.lines, 8u);
    EXPECT_EQ(total.bytesRead, 80u);
    EXPECT_EQ(total.bytesWritten, 64u);
    EXPECT_EQ(total.cut.lines, 6u);
    EXPECT_EQ(total.cut.byKeyword, (std::vector<std::size_t>{1, 4, 1}));
}

} // namespace
} // namespace kova
