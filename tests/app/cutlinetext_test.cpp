// A preview line as grep prints a match: its place, then the text with the
// cut part and the keyword painted, each span erasing to the line's end; and
// when --color paints at all.
#include "app/cli/cutlinetext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kova::cli {
namespace {

using test::PrintTo;

// grep's colour spans: what a line's parts look like painted.
std::string painted(const std::string &colour, const std::string &text)
{
    // Selects the colour, erases to the line's end, writes the text, then resets the colour and
    // erases again. The erase after the reset keeps a background colour from spreading past the
    // span.
    return "\33[" + colour + "m\33[K" + text + "\33[m\33[K";
}

// Must stay above kLines, whose initializers use it: globals of one source file are built in order
// of definition.
const std::string kSeparator = painted("36", ":");

struct LineCase
{
    const char *name;
    CutLinePlace place;
    std::string line;
    // The first value is the keyword's offset and the last its length. In {11, 1, 6}, "0003 NOP ;
    // " takes 11 characters and "\ROUT:" 6, and the printed column is 11 + 1 = 12.
    preview::LineCut cut;
    bool coloured;
    std::string text;
};

// An empty source leaves out the first field. A keyword at offset 0 and a line with no keyword
// both give column 1, but only the former has a painted keyword, and neither gets an empty span
// for the cut part. The keyword is painted as the line spells it, here "\rout:" in lower case.
const LineCase kLines[] = {
    {"Cut", {"", 12}, "0003 NOP ; \\ROUT: Init", {11, 1, 6}, false, "12:12:0003 NOP ; \\ROUT: Init\n"},
    {"CutFromASource", {"dir/a.lst", 3}, "x \\B; y", {2, 0, 3}, false, "dir/a.lst:3:3:x \\B; y\n"},
    {"KeywordAtTheStartCutsNothing", {"", 1}, "\\TITRE; a", {0, 0, 7}, false, "1:1:\\TITRE; a\n"},
    {"NoKeyword", {"", 7}, "RET", {}, false, "7:1:RET\n"},
    {"CutInColour",
     {"", 12},
     "0003 NOP ; \\rout: Init",
     {11, 1, 6},
     true,
     painted("32", "12") + kSeparator + painted("32", "12") + kSeparator + painted("2;9", "0003 NOP ; ") +
         painted("01;31", "\\rout:") + " Init\n"},
    {"SourceInColour",
     {"a.lst", 3},
     "x \\B;",
     {2, 0, 3},
     true,
     painted("35", "a.lst") + kSeparator + painted("32", "3") + kSeparator + painted("32", "3") + kSeparator +
         painted("2;9", "x ") + painted("01;31", "\\B;") + "\n"},
    {"KeywordAtTheStartInColour",
     {"", 1},
     "\\B; x",
     {0, 0, 3},
     true,
     painted("32", "1") + kSeparator + painted("32", "1") + kSeparator + painted("01;31", "\\B;") + " x\n"},
    {"NoKeywordInColour",
     {"", 2},
     "RET",
     {},
     true,
     painted("32", "2") + kSeparator + painted("32", "1") + kSeparator + "RET\n"},
};

class CutLines : public testing::TestWithParam<LineCase>
{
};

TEST_P(CutLines, ReadAsGrepMatches)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(cutLineText(c.place, c.line, c.cut, c.coloured), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutLines, testing::ValuesIn(kLines), test::caseName);

struct ColourCase
{
    const char *name;
    ColorChoice choice;
    // Whether the output is a terminal, then NO_COLOR and TERM. nullopt means unset, which differs
    // from empty.
    ColourContext context;
    bool wanted;
};

// Auto paints only when all three conditions hold: a terminal, NO_COLOR unset or empty, and TERM
// set to something other than dumb. Each refused Auto case breaks just one of them. Always and
// Never win over the context.
const ColourCase kColours[] = {
    {"AutoOnATerminal", ColorChoice::Auto, {true, std::nullopt, "xterm"}, true},
    {"AutoThroughAPipe", ColorChoice::Auto, {false, std::nullopt, "xterm"}, false},
    {"AutoOnATerminalWithNoColor", ColorChoice::Auto, {true, "1", "xterm"}, false},
    {"AutoOnATerminalWithAnEmptyNoColor", ColorChoice::Auto, {true, "", "xterm"}, true},
    {"AutoOnADumbTerminal", ColorChoice::Auto, {true, std::nullopt, "dumb"}, false},
    {"AutoOnATerminalWithoutTerm", ColorChoice::Auto, {true, std::nullopt, std::nullopt}, false},
    {"AlwaysThroughAPipeWithNoColor", ColorChoice::Always, {false, "1", std::nullopt}, true},
    {"AlwaysOnADumbTerminal", ColorChoice::Always, {true, std::nullopt, "dumb"}, true},
    {"NeverOnATerminal", ColorChoice::Never, {true, std::nullopt, "xterm"}, false},
};

class Colours : public testing::TestWithParam<ColourCase>
{
};

TEST_P(Colours, FollowTheChoiceTheOutputAndTheEnvironment)
{
    const ColourCase &c = GetParam();
    EXPECT_EQ(coloursWanted(c.choice, c.context), c.wanted);
}

INSTANTIATE_TEST_SUITE_P(Cases, Colours, testing::ValuesIn(kColours), test::caseName);

} // namespace
} // namespace kova::cli
