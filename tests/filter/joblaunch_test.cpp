#include "filter/joblaunch.h"

#include "platform/filesystem.h"
#include "text/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <utility>
#include <vector>

namespace kova {
namespace {

using Shown = std::vector<std::pair<std::string, int>>;

class RecordingStatus : public StatusSink
{
public:
    void ShowStatus(const std::string &message, int milliseconds) override
    {
        shown.emplace_back(message, milliseconds);
    }
    Shown shown;
};

struct NameCase
{
    std::string source;
    bool keepName;
    std::string extension;
    std::string destination;
};

class DestinationNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(DestinationNames, DeriveFromTheSourceName)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(DestinationName(c.source, c.keepName, c.extension), c.destination);
}

INSTANTIATE_TEST_SUITE_P(Examples, DestinationNames,
                         testing::Values(NameCase{"PROG.LST", false, ".lst", "PROG_LST.lst"},
                                         NameCase{"a.b.c", false, ".lst", "a_b_c.lst"},
                                         NameCase{"README", false, ".lst", "README.lst"},
                                         NameCase{"PROG.LST", true, ".lst", "PROG.LST"},
                                         NameCase{"", false, ".lst", ".lst"},
                                         NameCase{"", true, ".lst", ""},
                                         NameCase{"x.asm", false, "", "x_asm"}));

class LaunchJobTest : public testing::Test
{
protected:
    LaunchJobTest()
    {
        platform::writeWholeFileAtomically(folder() + "/prog.lst", "  ; \\ROUT: a\n");
        std::filesystem::create_directory(folder() + "/sub");
    }

    std::string folder() const { return m_dir.path().toStdString(); }
    JobOutcome launch(const std::string &sourceName, const std::string &destinationName)
    {
        return LaunchJob({folder(), sourceName, folder(), destinationName}, TextList{"\\ROUT:"}, m_status);
    }

    QTemporaryDir m_dir;
    RecordingStatus m_status;
};

struct RefusalCase
{
    const char *name;
    std::string sourceName;
    std::string destinationName;
    std::string message;
};

class LaunchRefusals : public LaunchJobTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(LaunchRefusals, ShowOneMessageAndWriteNothing)
{
    const RefusalCase &c = GetParam();
    EXPECT_EQ(launch(c.sourceName, c.destinationName), JobOutcome::Refused);
    EXPECT_EQ(m_status.shown, (Shown{{c.message, 1000}}));
    EXPECT_FALSE(platform::fileExists(folder() + "/out.lst"));
}

INSTANTIATE_TEST_SUITE_P(
    ChecksInOrder, LaunchRefusals,
    testing::Values(RefusalCase{"BothNamesMissing", "", "", "Précisez un fichier source"},
                    RefusalCase{"SourceNameMissing", "", "out.lst", "Précisez un fichier source"},
                    RefusalCase{"DestinationNameMissingBeforeSourceChecked", "missing", "", "Précisez un fichier destination"},
                    RefusalCase{"BlankSourceNameIsAName", " ", "out.lst", "Fichier source inexistant"},
                    RefusalCase{"MissingSource", "missing.lst", "out.lst", "Fichier source inexistant"},
                    RefusalCase{"FolderCountsAsMissing", "sub", "out.lst", "Fichier source inexistant"}),
    [](const testing::TestParamInfo<RefusalCase> &row) { return std::string(row.param.name); });

TEST_F(LaunchJobTest, DoneJobFiltersBetweenItsMessages)
{
    EXPECT_EQ(launch("prog.lst", "out.lst"), JobOutcome::Done);
    EXPECT_EQ(m_status.shown, (Shown{{"Début du traitement", 500}, {"Fin du traitement", 1000}}));
    EXPECT_EQ(platform::readWholeFile(folder() + "/out.lst"), "\\ROUT: a\r\n");
}

TEST_F(LaunchJobTest, FailedPassThrowsWithoutTheEndMessage)
{
    EXPECT_THROW(launch("prog.lst", "sub"), EFCreateError);
    EXPECT_EQ(m_status.shown, (Shown{{"Début du traitement", 500}}));
}

} // namespace
} // namespace kova
