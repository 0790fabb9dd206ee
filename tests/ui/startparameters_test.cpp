/*
 * Feeds command lines to startParameters and checks how it sorts them into a source, further
 * sources, a destination and the auto-run flag. The first suite passes the words alone and creates
 * no files. The second also passes job options and lays out a folder of real files before each
 * test, because there the result depends on which files exist and where. Its rows are built before
 * that folder does, so they write it as "@", and expanded() puts the real path in while the test
 * runs.
 */
#include "ui/startparameters.h"

#include "platform/filesystem.h"

#include "support/casename.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kova::ui {
namespace {

using test::PrintTo;

// A row of the first suite. The name ends up in the test's name, so it must be unique in the suite
// and hold only letters, digits and underscores.
struct Case
{
    const char *name;
    std::vector<std::string> parameters;
    std::optional<std::string> source;
    std::optional<std::string> destination;
    // False for an empty command line or an exact NOSTART; a settings file alone is enough to make
    // it true.
    bool autoRun;
};

class StartParametersTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(StartParametersTest, SortsTheCommandLine)
{
    const StartParameters start = startParameters(GetParam().parameters);
    EXPECT_EQ(start.source, GetParam().source);
    EXPECT_EQ(start.destination, GetParam().destination);
    EXPECT_EQ(start.autoRun, GetParam().autoRun);
}

// In {"IniFile", "my.ini", "a.lst", "b.lst"} the bare word takes "my.ini" as its value, so the
// first file is a.lst, the source, and the second is b.lst, the destination. "NoStart" in mixed
// case is dropped from the files yet does not stop the run.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartParametersTest,
    ::testing::Values(
        Case{"None", {}, std::nullopt, std::nullopt, false},
        Case{"SourceAfterSettingsFile", {"IniFile=my.ini", "prog.lst"}, "prog.lst", std::nullopt, true},
        Case{"SettingsValueInItsOwnParameter", {"IniFile", "my.ini", "a.lst", "b.lst"}, "a.lst", "b.lst", true},
        Case{"SettingsFileOnly", {"INIFILE:my.ini"}, std::nullopt, std::nullopt, true},
        Case{"NoStartAnywhere", {"a.lst", "NOSTART", "b.lst"}, "a.lst", "b.lst", false},
        Case{"MixedCaseNoStartIsNoFileButRuns", {"NoStart", "a.lst"}, "a.lst", std::nullopt, true},
        Case{"WordsInsideAPath", {"/d/inifiles/nostart.lst"}, "/d/inifiles/nostart.lst", std::nullopt, true},
        Case{"ThirdFileIgnored", {"a", "b", "c"}, "a", "b", true}),
    [](const auto &row) { return std::string(row.param.name); });

struct SourcesCase
{
    const char *name;
    std::vector<std::string> parameters; // "@" stands for the test folder
    std::vector<std::string> moreSources;
    std::optional<std::string> destination;
    // Only the row that tests kept names sets this: a.lst and b.lst, two sources otherwise, then
    // become source and destination.
    bool keepName = false;
};

// The test folder holds a.lst, b.lst, c.TXT, a_lst.lst (a.lst filtered),
// notes.doc and sub/b.lst.
class SeveralSources : public ::testing::TestWithParam<SourcesCase>
{
protected:
    void SetUp() override
    {
        // The subfolder must exist before sub/b.lst is written into it.
        std::filesystem::create_directories(m_folder.path("sub"));
        for (const char *name : {"a.lst", "b.lst", "c.TXT", "a_lst.lst", "notes.doc", "sub/b.lst"})
            platform::writeWholeFileAtomically(m_folder.path(name), "x\r\n");
    }

    std::vector<std::string> expanded(const std::vector<std::string> &texts) const
    {
        std::vector<std::string> paths;
        // Only a leading "@" is replaced, so a word such as NOSTART passes through as it is.
        for (const std::string &text : texts)
            paths.push_back(text.starts_with("@") ? m_folder.path(text.substr(1)) : text);
        return paths;
    }

    test::TempFolder m_folder;
};

TEST_P(SeveralSources, AreExistingMatchingFilesOfTheFirstOnesFolder)
{
    const SourcesCase &c = GetParam();
    // The patterns are in capitals and the files mostly are not, so these rows pass only if
    // matching ignores case.
    const StartParameters start = startParameters(expanded(c.parameters), {jobs::NamePatterns("*.LST;*.TXT"), c.keepName, ".lst"});
    // The first parameter is the source even when no such file exists, as with gone.lst. Each row
    // needs at least one parameter, since front() of an empty list is undefined.
    EXPECT_EQ(start.source, expanded(c.parameters).front());
    EXPECT_EQ(start.moreSources, expanded(c.moreSources));
    EXPECT_EQ(start.destination,
              c.destination ? std::optional(expanded({*c.destination}).front()) : std::nullopt);
}

// A list counts as several sources only as a whole. With a.lst, b.lst and sub/b.lst, the one file
// from another folder turns it back into source a.lst and destination b.lst, and the third name is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SeveralSources,
    ::testing::Values(SourcesCase{"TwoListings", {"@a.lst", "@b.lst"}, {"@b.lst"}, std::nullopt},
                      SourcesCase{"ThreeListingsAnyCase", {"@a.lst", "@b.lst", "@c.TXT"}, {"@b.lst", "@c.TXT"}, std::nullopt},
                      SourcesCase{"WithNoStart", {"@a.lst", "NOSTART", "@b.lst"}, {"@b.lst"}, std::nullopt},
                      SourcesCase{"NewFileIsTheDestination", {"@a.lst", "@new.lst"}, {}, "@new.lst"},
                      SourcesCase{"OtherFolderIsTheDestination", {"@a.lst", "@sub/b.lst"}, {}, "@sub/b.lst"},
                      SourcesCase{"NameOutOfTheFilterIsTheDestination", {"@a.lst", "@notes.doc"}, {}, "@notes.doc"},
                      SourcesCase{"MissingFirstKeepsTheDestination", {"@gone.lst", "@b.lst"}, {}, "@b.lst"},
                      SourcesCase{"FormerResultIsTheDestination", {"@a.lst", "@a_lst.lst"}, {}, "@a_lst.lst"},
                      SourcesCase{"FormerResultAmongMoreIsTheDestination", {"@a.lst", "@b.lst", "@a_lst.lst"}, {}, "@b.lst"},
                      SourcesCase{"KeptNamesMakeTheSecondTheDestination", {"@a.lst", "@b.lst"}, {}, "@b.lst", true},
                      SourcesCase{"SameFileTwiceIsItsDestination", {"@a.lst", "@a.lst"}, {}, "@a.lst"},
                      SourcesCase{"OneOddFileKeepsTheDestination", {"@a.lst", "@b.lst", "@sub/b.lst"}, {}, "@b.lst"}),
    test::caseName);

} // namespace
} // namespace kova::ui
