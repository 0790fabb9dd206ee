/*
 * Checks where a line is cut: a cutter built from a keyword list is asked about one line at a time
 * and answers with the length kept, the index of the keyword found and its length. Reordering the
 * list changes the expected indexes.
 */
#include "preview/linecut.h"

#include <gtest/gtest.h>

#include <string>

namespace kova::preview {
namespace {

// A cut length of 0 does not mean that nothing matched: a keyword opening the line also gives 0,
// so the index has to tell the two apart.
constexpr std::size_t kNone = KeywordMatch::kNoKeyword;

struct CutRow
{
    const char *name;
    std::string line;
    LineCut expected;
};

class LineCutterTest : public testing::TestWithParam<CutRow>
{
};

TEST_P(LineCutterTest, TellsTheCutAndTheKeywordThatEndsIt)
{
    // The third keyword is the start of the first, so both are found at one place in "xy\TITRE;"
    // and the order of the list decides.
    const LineCutter cutter(TextList{"\\TITRE;", "\\ROUT:", "\\TIT"});
    EXPECT_EQ(cutter.cutOf(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineCutterTest,
    testing::Values(CutRow{"NoKeyword", "0002 C9     RET", {0, kNone, 0}},
                    CutRow{"Empty", "", {0, kNone, 0}},
                    CutRow{"CutBeforeKeyword", "0000 3E 00  ; \\TITRE; Essai", {14, 0, 7}},
                    CutRow{"KeywordFirstIsMatchedNotCut", "\\ROUT: Init", {0, 1, 6}},
                    CutRow{"CaseOfLettersIgnored", "abc \\rout: x", {4, 1, 6}},
                    CutRow{"LeftmostKeywordWins", "a \\ROUT: b \\TITRE; c", {2, 1, 6}},
                    // At one place, the first listed of the keywords found
                    // there, whatever their lengths.
                    CutRow{"FirstListedAtOnePlace", "xy\\TITRE;", {2, 0, 7}},
                    CutRow{"ShorterListedLaterFoundAlone", "xy\\TITX", {2, 2, 4}}),
    [](const testing::TestParamInfo<CutRow> &row) { return row.param.name; });

TEST(LineCutterTest, AnEmptyListCutsNothing)
{
    const LineCutter cutter{TextList{}};
    EXPECT_FALSE(cutter.cutOf("; \\TITRE; x").matched());
    EXPECT_EQ(cutter.keywordCount(), 0U);
}

} // namespace
} // namespace kova::preview
