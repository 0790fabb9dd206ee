/*
 * Checks where a matcher built from a keyword list finds the first keyword in a line, and which
 * entry of the list it reports. Each case builds its own matcher, runs one search, and compares
 * both the tail of the line from the match and the keyword's place. The lists range from a single
 * keyword to 20,001, so that short and long lists are held to the same rules.
 */
#include "filter/keywordmatcher.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <string>

namespace kova {
namespace {

using test::PrintTo;

struct Case
{
    const char *name;
    TextList keywords;
    std::string line;
    // The line from the match to its end, in the line's own letter case; the whole line when
    // nothing is found.
    std::string kept;
    // The keyword the kept text starts with, by its place in the list.
    std::size_t keyword = KeywordMatch::kNoKeyword;
};

using namespace std::string_literals;

// More distinct first bytes than are searched one by one: the matcher walks
// the line with its table.
const TextList kManyFirstBytes{"alpha", "BRAVO", "charlie", "\\ROUT:", "Echo", "foxtrot", "ZULU"};

// Many keywords of one first byte, "\K0;" to "\K19999;", then "\K1".
TextList longList()
{
    TextList keywords;
    // Each number equals its place in the list, so \K12345; must be reported as 12345.
    for (int i = 0; i < 20000; ++i)
        keywords.append("\\K" + std::to_string(i) + ";");
    // Listed last, at place 20000, although it begins many earlier keywords. In "\K12 \K1" it
    // matches at \K12, because no semicolon follows there to complete \K12; itself.
    keywords.append("\\K1");
    return keywords;
}

// Every byte from 0x80 up, each followed by "!", then "\ROUT:": as many
// classes of bytes as a list can have, and a keyword found past them.
TextList highByteList()
{
    TextList keywords;
    // The counter is an int because an unsigned char would wrap at 0xFF and never end the loop.
    // The 128 entries take places 0 to 127, which puts \ROUT: at 128.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        keywords.append(std::string{static_cast<char>(byte), '!'});
    keywords.append("\\ROUT:");
    return keywords;
}

// The leftmost match wins; between keywords matching at one place, the first listed wins, whatever
// their lengths. So \ROUT: before \ROU gives 0 on "\rout:", but 1 on "\ROUTE", where only the
// shorter fits. Entries that can never match, being empty or holding a line end, still count as
// places: \B: after two such entries is 2. Letter case is ignored for ASCII letters only, so byte
// C9 does not match E9. The array uses kManyFirstBytes, which must stay defined above it to be
// initialised first.
const Case kCases[] = {
    {"KeywordCutsWhatStandsBefore", {"\\ROUT:"}, "   MOV A,B   ; \\ROUT: Init port", "\\ROUT: Init port", 0},
    {"LineWithoutKeywordIsKept", {"\\ROUT:"}, "LABEL1: NOP", "LABEL1: NOP"},
    {"CaseIsIgnoredAndKeptAsRead", {"\\ROUT:"}, "  ; \\rout: init", "\\rout: init", 0},
    {"LowerCaseKeywordFindsUpperCaseText", {"\\rout:"}, "x \\ROUT: y", "\\ROUT: y", 0},
    {"KeywordAtTheStartKeepsTheLine", {"\\TITRE;"}, "\\TITRE; Essai", "\\TITRE; Essai", 0},
    {"LeftmostOfSeveralWinsWhateverTheListOrder",
     {"\\ROUT:", "\\TITRE;"},
     "a \\TITRE; b \\ROUT: c",
     "\\TITRE; b \\ROUT: c",
     1},
    {"EmptyKeywordIsNeverFound", {"", "\\B:"}, "xx \\B: y", "\\B: y", 1},
    {"OnlyEmptyKeywords", {""}, "anything", "anything"},
    {"AccentedLettersAreNotFolded", {"\xC9T\xC9"}, "l'\xE9t\xE9 et l'\xC9T\xC9", "\xC9T\xC9", 0},
    {"KeywordCutShortByTheLineEndIsNotFound", {"\\ROUT:"}, "abc \\ROU", "abc \\ROU"},
    {"FalseStartBeforeTheRealOne", {"\\ROUT:"}, "\\R \\ROU \\ROUT: x", "\\ROUT: x", 0},
    {"LetterFirstByteInBothCases", {"Init", "PORT"}, "mov port, init", "port, init", 1},
    {"NulInsideTheLine", {"\\B:"}, "a\0b \\b: c"s, "\\b: c", 0},
    {"TableWalkFindsTheLeftmost", kManyFirstBytes, "x zulu \\rout: echo", "zulu \\rout: echo", 6},
    {"TableWalkWithoutKeyword", kManyFirstBytes, "alph brav", "alph brav"},
    {"FirstListedOfTwoAtOnePlace", {"\\ROUT", "\\R", "\\ROUT:"}, "x \\ROUT: y", "\\ROUT: y", 0},
    {"ShorterListedFirstAtOnePlace", {"\\R", "\\ROUT:"}, "x \\ROUT: y", "\\ROUT: y", 0},
    {"SameKeywordTwiceCountsTheFirst", {"\\B:", "\\b:"}, "x \\B: y", "\\B: y", 0},
    {"SeveralFirstBytesTellTheirKeyword", {"Init", "PORT", "\\R"}, "mov \\r port", "\\r port", 2},
    {"LongListFindsItsKeyword", longList(), "x \\k12345; y", "\\k12345; y", 12345},
    {"LongListFindsTheShortKeywordListedLast", longList(), "x \\K12 \\K1", "\\K12 \\K1", 20000},
    {"LongListWithoutKeyword", longList(), "x \\K2a; \\k", "x \\K2a; \\k"},
    {"LongerListedFirstAtOnePlace", {"\\ROUT:", "\\ROU"}, "x \\rout: y", "\\rout: y", 0},
    {"KeywordThatBeginsAnotherFoundAlone", {"\\ROUT:", "\\ROU"}, "x \\ROUTE y", "\\ROUTE y", 1},
    {"KeywordThatBeginsAnotherAtTheLineEnd", {"\\ROUT:", "\\R"}, "x \\ROU", "\\ROU", 1},
    {"KeywordEndingTheLine", {"\\TITRE;", "\\B:"}, "abc \\b:", "\\b:", 1},
    {"MixedCaseOnBothSides", {"\\RoUt:"}, "a \\rOuT: b", "\\rOuT: b", 0},
    {"HighBytesInTheKeyword", {"\xFF\xE9;", "\xE9"}, "x \xFF\xC9; \xFF\xE9; y", "\xFF\xE9; y", 0},
    {"HighByteInTheTextOnly", {"\\B:"}, "\xFF\\\xFF \\B\xFF \\b:", "\\b:", 0},
    {"ManyByteClassesFindTheLastListed", highByteList(), "x \\rout: \xFF!", "\\rout: \xFF!", 128},
    {"ManyByteClassesFindAHighByte", highByteList(), "x \xFF\xFF! \\ROUT:", "\xFF! \\ROUT:", 127},
    {"KeywordsWithALineEndAreLeftOut", {"A\r", "\\B:\n", "\\B:"}, "A\r \\B:\n", "\\B:\n", 2},
};

class KeywordCutting : public testing::TestWithParam<Case>
{
};

TEST_P(KeywordCutting, KeepsTheLineFromItsStart)
{
    const Case &testCase = GetParam();
    const KeywordMatcher matcher(testCase.keywords);
    const KeywordMatch match = matcher.find(testCase.line);
    // Without a match the start has to be 0, since the whole line is expected back; a start beyond
    // the line's length would make substr throw.
    EXPECT_EQ(testCase.line.substr(match.start), testCase.kept);
    // Tells apart cases whose kept text is the same: a keyword at the very start of the line and
    // no keyword at all both keep everything.
    EXPECT_EQ(match.keyword, testCase.keyword);
}

// GoogleTest needs these names to be unique within the suite and made of letters, digits and
// underscores, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(Cases, KeywordCutting, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova
