/*
 * Checks how a keyword list is stored in the KEYWORD section of the settings and read back. Saving
 * replaces the section with index=keyword lines and then writes the file; loading takes the value
 * part of each line. The save tests use settings bound to a file in a temporary folder, while the
 * table of load cases works on settings held in memory.
 */
#include "filter/keywordlist.h"

#include "platform/filesystem.h"
#include "text/exceptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kova {
namespace {

using Lines = std::vector<std::string>;

// Settings bound to a file in a temporary folder.
class KeywordListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, which one in a constructor
        // could not do.
        ASSERT_TRUE(m_temp.isValid());
        settings.SetIniPath(path());
    }

    std::string path() const { return m_temp.filePath("k.ini").toStdString(); }

    QTemporaryDir m_temp;
    TInitFile settings;
};

TEST_F(KeywordListTest, DefaultsAreStoredWithTheirIndexesAndReadBack)
{
    // Must stop the test on failure, as the lines below read up to index 25. They check both ends
    // of the two halves: 0 to 12 end in a semicolon, 13 to 25 in a colon.
    ASSERT_EQ(DefaultKeywords().count(), 26);
    SaveKeywords(settings, DefaultKeywords());
    const TextList section = settings.ReadSection("KEYWORD");
    EXPECT_EQ(section.at(0), "0=\\TITRE;");
    EXPECT_EQ(section.at(12), "12=\\IMAGE;");
    EXPECT_EQ(section.at(13), "13=\\TITRE:");
    EXPECT_EQ(section.at(25), "25=\\IMAGE:");

    TextList loaded;
    EXPECT_TRUE(LoadKeywords(settings, loaded));
    EXPECT_EQ(loaded.lines(), DefaultKeywords().lines());
}

struct SaveCase
{
    const char *name;
    Lines keywords;
    Lines stored;
};

class SaveKeywordsCase : public KeywordListTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveKeywordsCase, ReplacesSectionAndWritesFile)
{
    // The old index 7 is higher than any new one, so it would remain visible if saving merged
    // lines instead of replacing the section.
    settings.assign(TextList{"[KEYWORD]", "0=\\OLD;", "7=\\OLDER;", "", "[X]", "k=v"});
    SaveKeywords(settings, TextList(GetParam().keywords));
    EXPECT_EQ(settings.ReadSection("KEYWORD").lines(), GetParam().stored);
    // The section after KEYWORD must survive, and stay last.
    EXPECT_EQ(settings.at(settings.count() - 1), "k=v");
    EXPECT_FALSE(settings.Modified());
    EXPECT_EQ(platform::readWholeFile(path()), settings.text());
}

// The index is the keyword's place in the given list, not a count of stored lines: dropping places
// 0, 2 and 3 leaves 1 and 4. A two-character entry is dropped unless it contains an equals sign,
// and then it is stored without an index. Upper-casing leaves accented letters alone.
INSTANTIATE_TEST_SUITE_P(
    KeywordListTest, SaveKeywordsCase,
    testing::Values(
        SaveCase{"LowerCaseStoredUpperCase", {"\\rout;", "\\Été:"}, {"0=\\ROUT;", "1=\\ÉTé:"}},
        SaveCase{"ShortLinesDroppedAndIndexesSkipped", {"\\B", "\\IN;", "x", "", "\\OUT;"},
                 {"1=\\IN;", "4=\\OUT;"}},
        SaveCase{"ShortLineWithEqualsKeptAsIs", {"a=", "\\IN;"}, {"a=", "1=\\IN;"}},
        SaveCase{"EmptyListLeavesEmptySection", {}, {}}),
    [](const testing::TestParamInfo<SaveCase> &row) { return std::string(row.param.name); });

TEST_F(KeywordListTest, KeywordWithBracketEndsSectionOnReload)
{
    SaveKeywords(settings, TextList{"\\X;", "\\A[;", "\\B;"});
    // The bracket in the second line is taken as the start of another section, so the third
    // keyword is lost to KEYWORD as well, though the text still holds the line.
    EXPECT_EQ(settings.ReadSection("KEYWORD").lines(), (Lines{"0=\\X;"}));
    EXPECT_TRUE(settings.indexOf("1=\\A[;") > 0);
    TextList loaded;
    EXPECT_TRUE(LoadKeywords(settings, loaded));
    EXPECT_EQ(loaded.lines(), (Lines{"\\X;"}));
}

struct LoadCase
{
    const char *name;
    Lines text;
    Lines keywords;
    // False for an empty section as well as for a missing one.
    bool found;
};

class LoadKeywordsCase : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadKeywordsCase, TakesValuePartOfEveryStoredLine)
{
    TInitData settings;
    settings.assign(TextList(GetParam().text));
    // The earlier content must be gone in every row, even when nothing is found.
    TextList keywords{"previous"};
    EXPECT_EQ(LoadKeywords(settings, keywords), GetParam().found);
    EXPECT_EQ(keywords.lines(), GetParam().keywords);
}

// Stored indexes set no position: 3 and 9 load as the first and second keywords. Without an equals
// sign the first character is lost, and only the first equals sign separates, so 1=a=b gives a=b.
INSTANTIATE_TEST_SUITE_P(
    KeywordListTest, LoadKeywordsCase,
    testing::Values(
        LoadCase{"IndexedLines", {"[KEYWORD]", "3=\\ROUT;", "9=\\B;"}, {"\\ROUT;", "\\B;"}, true},
        LoadCase{"EmptyKeyword", {"[KEYWORD]", "5="}, {""}, true},
        LoadCase{"HandWrittenLineLosesFirstCharacter", {"[keyword]", "\\TITRE;"}, {"TITRE;"}, true},
        LoadCase{"ValueKeepsLaterEquals", {"[KEYWORD]", "1=a=b"}, {"a=b"}, true},
        LoadCase{"MissingSection", {"[X]", "0=\\B;"}, {}, false},
        LoadCase{"EmptySection", {"[KEYWORD]", "", "[X]", "0=\\B;"}, {}, false}),
    [](const testing::TestParamInfo<LoadCase> &row) { return std::string(row.param.name); });

TEST_F(KeywordListTest, WriteErrorReachesCallerAfterSectionIsReplaced)
{
    // The folder "missing" is never created, so the file cannot be either.
    settings.SetIniPath(m_temp.filePath("missing/k.ini").toStdString());
    EXPECT_THROW(SaveKeywords(settings, TextList{"\\NEW;"}), EFCreateError);
    // The section is replaced in memory before the write, so a caller that catches the error holds
    // settings that differ from the disk.
    EXPECT_EQ(settings.ReadSection("KEYWORD").lines(), (Lines{"0=\\NEW;"}));
}

} // namespace
} // namespace kova
