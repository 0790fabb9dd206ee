/*
 * Takes jobs through begin, run and end on real files in a temporary folder, then checks the
 * outcome, the messages shown and the bytes left on disk. The launch fixture writes prog.lst and a
 * folder named sub, and gives each job a sink that records messages with their durations. Tables
 * of cases cover the refusals and the several names one file can have. The rules for destination
 * names and extensions are checked as plain string functions, without a job. Order matters: run is
 * called only once begin has returned true, and end receives whatever run threw.
 */
#include "filter/joblaunch.h"

#include "filter/jobsummary.h"
#include "platform/filesystem.h"
#include "text/exceptions.h"

#include "support/casename.h"
#include "support/expectthrow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <exception>
#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

namespace kova {
namespace {

using Shown = std::vector<std::pair<std::string, int>>;

// Keeps the messages in the order they arrive, so comparing the whole list also proves that no
// extra message was shown.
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
    const char *name;
    std::string source;
    // When true, the destination is the source name unchanged and the extension is not used:
    // PROG.LST stays PROG.LST.
    bool keepName;
    // Appended as it stands, with no dot added: x.asm with an empty extension gives x_asm.
    std::string extension;
    std::string destination;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; without it a failure would print the raw bytes of the case.
void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.name;
}

class DestinationNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(DestinationNames, DeriveFromTheSourceName)
{
    const NameCase &c = GetParam();
    // Dots are replaced in the source name only, which is why the dot of the extension survives:
    // PROG.LST becomes PROG_LST, then PROG_LST.lst.
    EXPECT_EQ(DestinationName(c.source, c.keepName, c.extension), c.destination);
}

INSTANTIATE_TEST_SUITE_P(Examples, DestinationNames,
                         testing::Values(NameCase{"DotBecomesUnderscore", "PROG.LST", false, ".lst", "PROG_LST.lst"},
                                         NameCase{"EveryDotReplaced", "a.b.c", false, ".lst", "a_b_c.lst"},
                                         NameCase{"NoDot", "README", false, ".lst", "README.lst"},
                                         NameCase{"KeptName", "PROG.LST", true, ".lst", "PROG.LST"},
                                         NameCase{"EmptySource", "", false, ".lst", ".lst"},
                                         NameCase{"EmptySourceKeptName", "", true, ".lst", ""},
                                         NameCase{"EmptyExtension", "x.asm", false, "", "x_asm"}),
                         test::caseName);

struct ExtensionCase
{
    const char *name;
    std::string stored;
    std::string normalised;
};

// The quotes make an empty or blank extension visible in a failure report.
void PrintTo(const ExtensionCase &c, std::ostream *out)
{
    *out << '"' << c.stored << "\" -> \"" << c.normalised << '"';
}

class NormalisedExtensions : public testing::TestWithParam<ExtensionCase>
{
};

TEST_P(NormalisedExtensions, AlwaysStartWithADot)
{
    EXPECT_EQ(normalisedExtension(GetParam().stored), GetParam().normalised);
}

// An extension gets a dot unless it already starts with one. Nothing is trimmed, so a blank
// followed by x becomes a dot, the blank and x; the empty string alone is replaced by .lst.
INSTANTIATE_TEST_SUITE_P(
    Extensions, NormalisedExtensions,
    testing::Values(ExtensionCase{"EmptyGivesTheDefault", "", ".lst"},
                    ExtensionCase{"DotAdded", "txt", ".txt"},
                    ExtensionCase{"DottedKept", ".asm", ".asm"},
                    ExtensionCase{"BlankIsContent", " x", ". x"},
                    ExtensionCase{"LoneDotKept", ".", "."}),
    [](const testing::TestParamInfo<ExtensionCase> &row) { return std::string(row.param.name); });

// Replacing dots keeps the length of the name, and a normalised extension adds at least its dot,
// so the derived name is longer than the source: a.b with a lone dot gives a_b. and the empty name
// gives the dot itself.
TEST(NormalisedExtension, MakesEveryDerivedNameDifferFromItsSource)
{
    for (const std::string source : {"README", "Makefile", "a.b", ""})
        for (const std::string stored : {"", "lst", ".lst", "."})
            EXPECT_NE(DestinationName(source, false, normalisedExtension(stored)), source)
                << source << " with " << stored;
}

class LaunchJobTest : public testing::Test
{
protected:
    LaunchJobTest()
    {
        // The blanks and semicolon before the keyword, and the bare LF, make a filtered copy
        // differ from the source at both ends.
        platform::writeWholeFileAtomically(folder() + "/prog.lst", "  ; \\ROUT: a\n");
        // Serves as a source that is a folder, as a destination that cannot be created as a file,
        // and as a step in another spelling of the folder's path.
        std::filesystem::create_directory(folder() + "/sub");
    }

    std::string folder() const { return m_dir.path().toStdString(); }
    JobOutcome launch(const std::string &sourceName, const std::string &destinationName)
    {
        // The keep-name field is left out and takes its default.
        return launchWhole({folder(), sourceName, folder(), destinationName});
    }

    // The three steps on one thread, as a window runs them on two.
    JobOutcome launchWhole(const JobRequest &request)
    {
        Job job(request, TextList{"\\ROUT:"}, m_status);
        return runSteps(job);
    }

    // Takes the job by reference so that a test can cancel it beforehand or read its summary
    // afterwards.
    static JobOutcome runSteps(Job &job)
    {
        // After a refusal neither run nor end is called, so the message must already have been
        // shown by then.
        if (!job.begin())
            return JobOutcome::Refused;
        std::exception_ptr failure;
        try {
            job.run();
        } catch (...) {
            // Every exception of the pass is held here, so one that still reaches the caller was
            // thrown again by end. The pointer stays null when run returns normally.
            failure = std::current_exception();
        }
        return job.end(failure);
    }

    // Built before the constructor's body writes into it; the folder and its contents are removed
    // with the fixture, so each test starts afresh.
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

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

class LaunchRefusals : public LaunchJobTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(LaunchRefusals, ShowOneMessageAndWriteNothing)
{
    const RefusalCase &c = GetParam();
    EXPECT_EQ(launch(c.sourceName, c.destinationName), JobOutcome::Refused);
    // Comparing the whole list also shows that the start message never appeared.
    EXPECT_EQ(m_status.shown, (Shown{{c.message, 1000}}));
    EXPECT_FALSE(platform::fileExists(folder() + "/out.lst"));
}

// The rows fix the order of the checks: source name, destination name, then the source on disk.
// With the source "missing" and no destination name, the destination is what gets reported. A
// single blank passes as a name and fails only on disk.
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

// Names for prog.lst itself: another spelling, a symbolic and a hard link.
struct SameFileCase
{
    const char *name;
    std::string destinationFolder;  // below the test's folder
    std::string destinationName;
};

void PrintTo(const SameFileCase &c, std::ostream *out)
{
    *out << c.destinationFolder << '|' << c.destinationName;
}

class SameFileLaunches : public LaunchJobTest, public testing::WithParamInterface<SameFileCase>
{
protected:
    // Runs after the base constructor, so prog.lst exists when the hard link is made. The symbolic
    // link's relative target is resolved from the folder holding the link.
    SameFileLaunches()
    {
        std::filesystem::create_symlink("prog.lst", folder() + "/link.lst");
        std::filesystem::create_hard_link(folder() + "/prog.lst", folder() + "/hard.lst");
    }

    JobOutcome launchOverTheSource(bool keepName)
    {
        // The folder part is simply appended: /sub/../. leads back to the test's folder, which
        // needs sub to exist.
        return launchWhole({folder(), "prog.lst", folder() + GetParam().destinationFolder,
                            GetParam().destinationName, keepName});
    }
};

TEST_P(SameFileLaunches, AreRefusedWithoutTheKeepNameOption)
{
    EXPECT_EQ(launchOverTheSource(false), JobOutcome::Refused);
    EXPECT_EQ(m_status.shown, (Shown{{"La destination est la source", 1000}}));
    EXPECT_EQ(platform::readWholeFile(folder() + "/prog.lst"), "  ; \\ROUT: a\n");
    // The refusal must also leave the link itself in place, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(folder() + "/link.lst"));
}

TEST_P(SameFileLaunches, AreFilteredInPlaceWithTheKeepNameOption)
{
    EXPECT_EQ(launchOverTheSource(true), JobOutcome::Done);
    const std::string destination =
        folder() + GetParam().destinationFolder + "/" + GetParam().destinationName;
    // Reads through the destination name, so the check holds whether a link is followed or
    // replaced.
    EXPECT_EQ(platform::readWholeFile(destination), "\\ROUT: a\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, SameFileLaunches,
    testing::Values(SameFileCase{"SamePath", "", "prog.lst"},
                    SameFileCase{"OtherSpelling", "/sub/../.", "prog.lst"},
                    SameFileCase{"SymbolicLink", "", "link.lst"},
                    SameFileCase{"HardLink", "", "hard.lst"}),
    [](const testing::TestParamInfo<SameFileCase> &row) { return std::string(row.param.name); });

TEST_F(LaunchJobTest, FailedPassThrowsWithoutTheEndMessage)
{
    // The destination is a folder, which begin lets through; the error arises in the pass and
    // leaves through end. The wildcard accepts any message text.
    EXPECT_FILE_ERROR(launch("prog.lst", "sub"), Create, testing::_);
    EXPECT_EQ(m_status.shown, (Shown{{"Début du traitement", 500}}));
}

TEST_F(LaunchJobTest, ProgressFollowsTheSourceReadToItsEnd)
{
    // Several blocks of the pass, so the share grows block by block.
    const std::string lines(3u << 20, 'x');
    // 3 << 20 is 3,145,728 bytes, all one line without a line end.
    platform::writeWholeFileAtomically(folder() + "/big.lst", lines);
    // The steps are called by hand here, because the percentage has to be read between them; 100
    // is reached by run alone, before any end.
    Job job({folder(), "big.lst", folder(), "out.lst"}, TextList{"\\ROUT:"}, m_status);
    ASSERT_TRUE(job.begin());
    EXPECT_EQ(job.percent(), 0);

    job.run();

    EXPECT_EQ(job.percent(), 100);
    EXPECT_EQ(progressText(42), "Traitement en cours : 42 %");
}

TEST_F(LaunchJobTest, DoneJobTellsWhatItsPassDid)
{
    Job job({folder(), "prog.lst", folder(), "out.lst"}, TextList{"\\ROUT:"}, m_status);
    EXPECT_FALSE(job.summary()) << "nothing before its end";

    EXPECT_EQ(runSteps(job), JobOutcome::Done);

    // An assertion that stops the test, since the next line dereferences the summary.
    ASSERT_TRUE(job.summary());
    EXPECT_EQ(summaryText(*job.summary()), "1 ligne, 1 coupée");
}

TEST_F(LaunchJobTest, CancelledJobLeavesTheOldDestinationAndNoTemporaryFile)
{
    platform::writeWholeFileAtomically(folder() + "/out.lst", "old\r\n");
    Job job({folder(), "prog.lst", folder(), "out.lst"}, TextList{"\\ROUT:"}, m_status);
    // Cancelling before begin does not make begin refuse: the start message still appears, and the
    // job ends with the cancelled message instead.
    job.cancel();

    EXPECT_EQ(runSteps(job), JobOutcome::Refused);
    EXPECT_FALSE(job.summary());

    EXPECT_EQ(m_status.shown, (Shown{{"Début du traitement", 500}, {"Traitement annulé", 1000}}));
    EXPECT_EQ(platform::readWholeFile(folder() + "/out.lst"), "old\r\n");
    EXPECT_EQ(platform::readWholeFile(folder() + "/prog.lst"), "  ; \\ROUT: a\n");
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder()))
        names.push_back(entry.path().filename().string());
    // The full listing would reveal a leftover temporary file under any name; the order is left
    // open because directory iteration has none.
    EXPECT_THAT(names, testing::UnorderedElementsAre("prog.lst", "out.lst", "sub"));
}

} // namespace
} // namespace kova
