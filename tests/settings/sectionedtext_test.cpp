// A settings text split at its section lines: entries merged by name ignoring
// case, sections found by header ignoring case (and by part of a name, as
// hasSection does), sections written in place or added with the empty line
// that separates them, and the whole text put back together line for line.
#include "settings/sectionedtext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

struct MergeCase
{
    const char *name;
    Lines target;
    Lines lines;
    Lines merged;
};

const MergeCase kMergeCases[] = {
    {"ReplacesTheFirstEntryOfTheNameIgnoringCase", {"Path=a", "path=b"}, {"PATH=c"}, {"PATH=c", "path=b"}},
    {"AppendsANewName", {"a=1"}, {"b=2"}, {"a=1", "b=2"}},
    {"TheNameEndsAtTheFirstEquals", {"k=v=w", "k=v=x"}, {"K=z"}, {"K=z", "k=v=x"}},
    {"AnEntryAppendedByTheMergeIsFoundByTheNextLine", {}, {"a=1", "A=2", "b=3"}, {"A=2", "b=3"}},
    {"ALineWithoutEqualsTakesThePlaceOfAnEntryWithoutAName", {"a=1", "=x"}, {"note"}, {"a=1", "note"}},
    // The line that took the place of "=x" is no entry any more: "=y" does
    // not replace it.
    {"ALineThatTookThePlaceOfAnEntryIsNoEntryAnyMore", {"=x"}, {"note", "=y"}, {"note", "=y"}},
};

class MergeEntries : public testing::TestWithParam<MergeCase>
{
};

TEST_P(MergeEntries, ByNameIgnoringCase)
{
    Lines target = GetParam().target;
    mergeEntriesByName(target, GetParam().lines);
    EXPECT_EQ(target, GetParam().merged);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeEntries, testing::ValuesIn(kMergeCases), test::caseName);

TEST(SectionedText, RepeatsNameOnlyWhereAMergeWouldReplaceALine)
{
    EXPECT_FALSE(repeatsName({"a=1", "b=2", "ab=3"}));
    EXPECT_TRUE(repeatsName({"a=1", "b=2", "A=3"}));
    EXPECT_FALSE(repeatsName({"note", "other note"})) << "lines without = are no entries to replace";
    EXPECT_TRUE(repeatsName({"=1", "note"}));
}

// Enough names to make the index grow several times, each found again under
// another case, and a name that differs in its last character not found.
TEST(SectionedText, NameIndexFindsEveryNameAddedIgnoringCase)
{
    Lines names;
    NameIndex index;
    for (std::size_t i = 0; i < 1000; ++i) {
        names.push_back("Entry" + std::to_string(i));
        index.add(i, names.back());
    }
    const auto accepted = [&](std::string_view name) {
        return [&names, name](std::size_t position) { return sameTextIgnoringCase(names[position], name); };
    };
    const auto live = [](std::size_t) { return true; };
    for (std::size_t i = 0; i < names.size(); i += 37) {
        const std::string other = "ENTRY" + std::to_string(i);
        EXPECT_EQ(index.find(other, live, accepted(other)), i) << other;
    }
    EXPECT_EQ(index.find("entry1000", live, accepted("entry1000")), std::nullopt);
}

const Lines kText = {"; avant", "[Options]", "Path=/data", "", "[Mots]", "a=1"};

// The text's lines after the changes, as the merge takes them.
Lines wholeText(SectionedText &text, Lines &original)
{
    Lines result;
    result.reserve(text.lineCount());
    text.moveLinesInto(result, original);
    EXPECT_EQ(result.size(), text.lineCount());
    return result;
}

TEST(SectionedText, SplitsAtSectionLinesAndFindsHeadersIgnoringCase)
{
    Lines lines = kText;
    SectionedText text(lines);
    ASSERT_EQ(text.sectionCount(), 2u);
    EXPECT_EQ(text.header(0), "[Options]");
    EXPECT_EQ(text.find("[OPTIONS]"), 0u);
    EXPECT_EQ(text.find("[mots]"), 1u);
    EXPECT_EQ(text.find("[Mot]"), std::nullopt);
    EXPECT_EQ(text.nonEmptyLines(0), Lines{"Path=/data"});
    EXPECT_EQ(wholeText(text, lines), kText) << "nothing written, nothing changes";
}

// hasSection looks for the name inside the section names joined with CR LF:
// part of a name counts, across two names too, but no empty name.
TEST(SectionedText, HasSectionFindsAnyPartOfTheNames)
{
    Lines lines = kText;
    SectionedText text(lines);
    EXPECT_TRUE(text.hasSection("Options"));
    EXPECT_TRUE(text.hasSection("tion"));
    EXPECT_TRUE(text.hasSection("Options\r\nMots"));
    EXPECT_FALSE(text.hasSection("options")) << "unlike find, the search keeps case";
    EXPECT_FALSE(text.hasSection(""));
    EXPECT_FALSE(text.hasSection("Fenetre"));
}

TEST(SectionedText, HasSectionSeesHeadersChangedAndSectionsAdded)
{
    Lines lines = kText;
    SectionedText text(lines);
    ASSERT_FALSE(text.hasSection("PTION"));
    text.write(text.find("[options]"), "[OPTIONS]", {});
    EXPECT_TRUE(text.hasSection("PTION"));
    EXPECT_FALSE(text.hasSection("ption"));
    text.write(std::nullopt, "[Fenetre]", {});
    EXPECT_TRUE(text.hasSection("enet"));
}

TEST(SectionedText, AWrittenSectionKeepsItsEntriesAndAnEmptyLineBeforeTheNext)
{
    Lines lines = kText;
    SectionedText text(lines);
    text.write(text.find("[OPTIONS]"), "[OPTIONS]", {"Path=/autre", "pas une entrée", "Ext=.lst"});
    EXPECT_EQ(text.nonEmptyLines(0), (Lines{"Path=/autre", "Ext=.lst"}));
    EXPECT_EQ(wholeText(text, lines),
              (Lines{"; avant", "", "[OPTIONS]", "Path=/autre", "Ext=.lst", "", "[Mots]", "a=1"}));
}

TEST(SectionedText, ANewSectionGoesLastAfterAnEmptyLine)
{
    Lines lines = kText;
    SectionedText text(lines);
    text.write(std::nullopt, "[Fenetre]", {"Left=10"});
    EXPECT_EQ(text.find("[fenetre]"), 2u);
    EXPECT_EQ(wholeText(text, lines),
              (Lines{"; avant", "[Options]", "Path=/data", "", "[Mots]", "a=1", "", "[Fenetre]", "Left=10"}));
}

TEST(SectionedText, TheFirstSectionOfAnEmptyTextStartsIt)
{
    Lines lines;
    SectionedText text(lines);
    text.write(std::nullopt, "[Options]", {"Path=/data"});
    EXPECT_EQ(wholeText(text, lines), (Lines{"[Options]", "Path=/data"}));
}

} // namespace
} // namespace kova
