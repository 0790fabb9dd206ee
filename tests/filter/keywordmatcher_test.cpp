#include "filter/keywordmatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace kova {
namespace {

struct Case
{
    const char *name;
    TextList keywords;
    std::string line;
    std::string kept;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

using namespace std::string_literals;

// More distinct first bytes than are searched one by one: the matcher walks
// the line with its table.
const TextList kManyFirstBytes{"alpha", "BRAVO", "charlie", "\\ROUT:", "Echo", "foxtrot", "ZULU"};

const Case kCases[] = {
    {"KeywordCutsWhatStandsBefore", {"\\ROUT:"}, "   MOV A,B   ; \\ROUT: Init port", "\\ROUT: Init port"},
    {"LineWithoutKeywordIsKept", {"\\ROUT:"}, "LABEL1: NOP", "LABEL1: NOP"},
    {"CaseIsIgnoredAndKeptAsRead", {"\\ROUT:"}, "  ; \\rout: init", "\\rout: init"},
    {"LowerCaseKeywordFindsUpperCaseText", {"\\rout:"}, "x \\ROUT: y", "\\ROUT: y"},
    {"KeywordAtTheStartKeepsTheLine", {"\\TITRE;"}, "\\TITRE; Essai", "\\TITRE; Essai"},
    {"LeftmostOfSeveralWinsWhateverTheListOrder", {"\\ROUT:", "\\TITRE;"}, "a \\TITRE; b \\ROUT: c", "\\TITRE; b \\ROUT: c"},
    {"EmptyKeywordIsNeverFound", {"", "\\B:"}, "xx \\B: y", "\\B: y"},
    {"OnlyEmptyKeywords", {""}, "anything", "anything"},
    {"AccentedLettersAreNotFolded", {"\xC9T\xC9"}, "l'\xE9t\xE9 et l'\xC9T\xC9", "\xC9T\xC9"},
    {"KeywordCutShortByTheLineEndIsNotFound", {"\\ROUT:"}, "abc \\ROU", "abc \\ROU"},
    {"FalseStartBeforeTheRealOne", {"\\ROUT:"}, "\\R \\ROU \\ROUT: x", "\\ROUT: x"},
    {"LetterFirstByteInBothCases", {"Init", "PORT"}, "mov port, init", "port, init"},
    {"NulInsideTheLine", {"\\B:"}, "a\0b \\b: c"s, "\\b: c"},
    {"TableWalkFindsTheLeftmost", kManyFirstBytes, "x zulu \\rout: echo", "zulu \\rout: echo"},
    {"TableWalkWithoutKeyword", kManyFirstBytes, "alph brav", "alph brav"},
};

class KeywordCutting : public testing::TestWithParam<Case>
{
};

TEST_P(KeywordCutting, KeepsTheLineFromItsStart)
{
    const Case &testCase = GetParam();
    const KeywordMatcher matcher(testCase.keywords);
    EXPECT_EQ(testCase.line.substr(matcher.lineStart(testCase.line)), testCase.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeywordCutting, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova
