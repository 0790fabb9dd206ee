/*
 * Checks how a keyword list is kept in the KEYWORD section of a settings file: saveKeywords stores
 * each non-empty line behind an index and an equals sign, and loadKeywords takes the part after it
 * back. KeywordListTest ties the settings to a path in a temporary folder, SaveKeywordsCase adds a
 * table of lists to that, and KeywordsAcrossRestarts opens the same path with fresh objects, so
 * that only what reached the file can come back. The loading table works on a SettingsText in
 * memory and needs no file.
 */
#include "settings/keywordsection.h"

#include "filter/keywordlist.h"

#include "platform/filesystem.h"
#include "text/exceptions.h"

#include "support/expectthrow.h"
#include "support/casename.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

// Settings bound to a file in a temporary folder.
class KeywordListTest : public testing::Test
{
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
    // folder. The file k.ini itself does not exist until something is saved.
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        settings.setIniPath(path());
    }

    std::string path() const { return m_temp.filePath("k.ini").toStdString(); }

    // Deletes the folder when destroyed. Members are destroyed in reverse order, so standing
    // before settings it outlives them.
    QTemporaryDir m_temp;
    SettingsFile settings;
};

TEST(DefaultKeywordList, IsTheTwentySixMarkersInOrder)
{
    // Thirteen names ending in a semicolon, then the same thirteen in the same order ending in a
    // colon: the colon form of entry i stands at i + 13, as \TITRE; at 0 and \TITRE: at 13.
    const Lines expected{"\\TITRE;", "\\PROG;",  "\\MODULE;", "\\ROUT;",  "\\CONST;", "\\VAR;",   "\\MACRO;",
                         "\\TABLE;", "\\B;",     "\\IN;",     "\\OUT;",   "\\MOD;",   "\\IMAGE;", "\\TITRE:",
                         "\\PROG:",  "\\MODULE:", "\\ROUT:",   "\\CONST:", "\\VAR:",   "\\MACRO:", "\\TABLE:",
                         "\\B:",     "\\IN:",    "\\OUT:",    "\\MOD:",   "\\IMAGE:"};
    EXPECT_EQ(defaultKeywords().lines(), expected);
}

TEST_F(KeywordListTest, DefaultsAreStoredWithTheirIndexesAndReadBack)
{
    saveKeywords(settings, defaultKeywords());
    const TextList section = settings.readSection("KEYWORD");
    EXPECT_EQ(section.at(0), "0=\\TITRE;");
    EXPECT_EQ(section.at(12), "12=\\IMAGE;");
    EXPECT_EQ(section.at(13), "13=\\TITRE:");
    EXPECT_EQ(section.at(25), "25=\\IMAGE:");

    TextList loaded;
    EXPECT_TRUE(loadKeywords(settings, loaded));
    EXPECT_EQ(loaded.lines(), defaultKeywords().lines());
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
    // The old section holds an index, 7, that no row writes, so a line left over from it would
    // show up in the comparison. [X] follows it to show that later sections stay.
    settings.assign(TextList{"[KEYWORD]", "0=\\OLD;", "7=\\OLDER;", "", "[X]", "k=v"});
    saveKeywords(settings, TextList(GetParam().keywords));
    EXPECT_EQ(settings.readSection("KEYWORD").lines(), GetParam().stored);
    EXPECT_EQ(settings.lines().back(), "k=v");
    // Saving includes writing the file, so nothing is left pending and the file equals the text in
    // memory.
    EXPECT_FALSE(settings.isModified());
    EXPECT_EQ(platform::readWholeFile(path()), settings.text());
}

INSTANTIATE_TEST_SUITE_P(
    KeywordListTest, SaveKeywordsCase,
    testing::Values(
        SaveCase{"LowerCaseStoredUpperCase", {"\\rout;", "\\Été:"}, {"0=\\ROUT;", "1=\\ÉTé:"}},
        SaveCase{"ShortKeywordsKeptEmptyLinesSkipped", {"\\B", "\\IN;", "x", "", "\\OUT;"},
                 {"0=\\B", "1=\\IN;", "2=X", "4=\\OUT;"}},
        SaveCase{"ShortLineWithEqualsGetsItsIndex", {"a=", "\\IN;"}, {"0=A=", "1=\\IN;"}},
        SaveCase{"EmptyListLeavesEmptySection", {}, {}}),
    [](const testing::TestParamInfo<SaveCase> &row) { return std::string(row.param.name); });

// The window's settings at a restart: what one run saved, the next one reads.
class KeywordsAcrossRestarts : public KeywordListTest
{
protected:
    // Each call gives a new object owned by the caller, sharing nothing with earlier ones but the
    // file.
    std::unique_ptr<SettingsFile> restart()
    {
        auto next = std::make_unique<SettingsFile>();
        next->defaults().assign(TextList{"[KOVAFILTER]", "Path Find File=./", "New file ext=.lst",
                                         "Exit after job=False", ""});
        next->open(path());
        return next;
    }
};

TEST_F(KeywordsAcrossRestarts, EveryTypedKeywordComesBack)
{
    const TextList typed{"\\B", "\\A[;", "", "[X]", "\\TITRE;"};
    saveKeywords(*restart(), typed);

    TextList loaded;
    EXPECT_TRUE(loadKeywords(*restart(), loaded));
    // The empty line is the one entry that does not return. "[X]" survives because its index
    // stands before it in the file, so the line does not start like a section header.
    EXPECT_EQ(loaded.lines(), (Lines{"\\B", "\\A[;", "[X]", "\\TITRE;"}));
}

TEST_F(KeywordsAcrossRestarts, FolderWithBracketsLeavesLaterOptionsIntact)
{
    auto first = restart();
    first->writeValue("KOVAFILTER", "Path Find File", "/data/proj [1]/");
    first->writeBool("KOVAFILTER", "Exit after job", true);
    saveKeywords(*first, TextList{"\\A[;", "\\B;"});
    first->writeNormalised();

    auto second = restart();
    EXPECT_EQ(second->readValue("KOVAFILTER", "Path Find File"), "/data/proj [1]/");
    EXPECT_TRUE(second->readBool("KOVAFILTER", "Exit after job"));
    // The test never sets this option; .lst comes from the defaults given in restart().
    EXPECT_EQ(second->readValue("KOVAFILTER", "New file ext"), ".lst");
    // Neither the bracket in the folder name nor the one in "\A[;" may be taken for the start of a
    // section.
    EXPECT_EQ(second->sectionNames().lines(), (Lines{"KOVAFILTER", "KEYWORD"})) << "no junk header";
    TextList loaded;
    loadKeywords(*second, loaded);
    EXPECT_EQ(loaded.lines(), (Lines{"\\A[;", "\\B;"}));
}

struct LoadCase
{
    const char *name;
    Lines text;
    Lines keywords;
    bool found;
};

class LoadKeywordsCase : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadKeywordsCase, TakesValuePartOfEveryStoredLine)
{
    SettingsText settings;
    settings.assign(TextList(GetParam().text));
    // Starts filled to show that loading replaces the list, even when it returns false: a missing
    // section leaves it empty.
    TextList keywords{"previous"};
    EXPECT_EQ(loadKeywords(settings, keywords), GetParam().found);
    EXPECT_EQ(keywords.lines(), GetParam().keywords);
}

// Stored indexes only mark where the value starts and are then dropped: 3 and 9 load as the first
// and second keyword. The cut is at the first equals sign, so "1=a=b" gives "a=b"; a line without
// one loses its first character. "5=" counts as found with one empty keyword, whereas a section
// with no entries counts as not found.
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
    // The folder "missing" is never made, so the file cannot be created.
    settings.setIniPath(m_temp.filePath("missing/k.ini").toStdString());
    EXPECT_FILE_ERROR(saveKeywords(settings, TextList{"\\NEW;"}), Create, testing::_);
    // A caller that catches the error still has the new keywords in memory, not the old ones.
    EXPECT_EQ(settings.readSection("KEYWORD").lines(), (Lines{"0=\\NEW;"}));
}

} // namespace
} // namespace kova
