/*
 * Runs changesAppliedOver on three versions of one settings text and compares the lines it gives
 * with a table row. A row holds the text on disk, the text read at start and the present text.
 * What differs between the last two is carried over to the disk text, and the rest stays as
 * another program left it. Ordinary sections are merged entry by entry, while a changed [KEYWORD]
 * list replaces the one on disk as a whole.
 */
#include "settings/settingsmerge.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

// What another program left on disk, what this one read at its start, what
// it holds now, and what it must write.
struct MergeCase
{
    const char *name;
    Lines onDisk;
    Lines read;
    Lines now;
    Lines expected;
};

class ChangesAppliedOver : public testing::TestWithParam<MergeCase> {};

TEST_P(ChangesAppliedOver, KeepsWhatThisProgramDidNotChange)
{
    const MergeCase &c = GetParam();
    // Comparing whole line lists checks the order of sections, the empty lines between them and
    // the spelling of names, not just the values.
    EXPECT_EQ(changesAppliedOver(TextList(c.onDisk), TextList(c.read), TextList(c.now)).lines(), c.expected);
}

// The text read at start in the first four rows. Despite its name it holds both sections, so a row
// can change one and leave the other as read.
const Lines kKeywords{"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/b"};

// In OptionsChangedByBothKeepEachOnesChange, Src. path goes from /a to /mine here and Dst. path
// from /b to /other on disk, so both new values come out. ASavedKeywordListIsWrittenWhole drops
// 1=\ROUT: and 2=\OTHER: with the old list. ADefaultEntryTheFileLacksStaysOut leaves out New file
// ext=.lst, which is the same in the text read and the present one, but
// ASectionTheFileLacksIsWrittenWhole adds unchanged entries because their whole section is absent
// on disk.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesAppliedOver,
    testing::Values(
        MergeCase{"NothingChangedKeepsTheDisk",
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "2=\\NEW:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/b"},
                  kKeywords, kKeywords,
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "2=\\NEW:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/b"}},
        MergeCase{"AnOptionOverAnotherProgramsKeywordList",
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "2=\\NEW:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/b"},
                  kKeywords,
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "", "[KOVAFILTER]", "Src. path=/c", "Dst. path=/b"},
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "2=\\NEW:", "", "[KOVAFILTER]", "Src. path=/c", "Dst. path=/b"}},
        MergeCase{"OptionsChangedByBothKeepEachOnesChange",
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/other"},
                  kKeywords,
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "", "[KOVAFILTER]", "Src. path=/mine", "Dst. path=/b"},
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "", "[KOVAFILTER]", "Src. path=/mine", "Dst. path=/other"}},
        MergeCase{"ASavedKeywordListIsWrittenWhole",
                  {"[KEYWORD]", "0=\\TITRE;", "1=\\ROUT:", "2=\\OTHER:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/b"},
                  kKeywords,
                  {"[KEYWORD]", "0=\\MINE:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/b"},
                  {"[KEYWORD]", "0=\\MINE:", "", "[KOVAFILTER]", "Src. path=/a", "Dst. path=/b"}},
        MergeCase{"ASectionNewToThisProgramIsAdded",
                  {"[KEYWORD]", "0=\\TITRE;"},
                  {"[KEYWORD]", "0=\\TITRE;"},
                  {"[KEYWORD]", "0=\\TITRE;", "", "[KOVAFILTER]", "New file ext=.out"},
                  {"[KEYWORD]", "0=\\TITRE;", "", "[KOVAFILTER]", "New file ext=.out"}},
        MergeCase{"AnEntryNamedInAnotherCaseIsTheSameEntry",
                  {"[kovafilter]", "new file ext=.txt", "Filter=*.lst"},
                  {"[KOVAFILTER]", "New file ext=.lst", "Filter=*.lst"},
                  {"[KOVAFILTER]", "New file ext=.out", "Filter=*.lst"},
                  {"[KOVAFILTER]", "New file ext=.out", "Filter=*.lst"}},
        MergeCase{"ASectionTheFileLacksIsWrittenWhole",
                  {"[KEYWORD]", "0=\\TITRE;"},
                  {"[KEYWORD]", "0=\\TITRE;", "", "[KOVAFILTER]", "Filter=*.lst", "New file ext=.lst"},
                  {"[KEYWORD]", "0=\\TITRE;", "", "[KOVAFILTER]", "Filter=*.lst", "New file ext=.lst"},
                  {"[KEYWORD]", "0=\\TITRE;", "", "[KOVAFILTER]", "Filter=*.lst", "New file ext=.lst"}},
        MergeCase{"ADefaultEntryTheFileLacksStaysOut",
                  {"[KOVAFILTER]", "Filter=*.lst"},
                  {"[KOVAFILTER]", "Filter=*.lst", "New file ext=.lst"},
                  {"[KOVAFILTER]", "Filter=*.asm", "New file ext=.lst"},
                  {"[KOVAFILTER]", "Filter=*.asm"}}),
    test::caseName);

} // namespace
} // namespace kova
