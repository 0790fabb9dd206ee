// Runs the built kovafilter-cli as a script would.
#include "platform/filesystem.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <sys/resource.h>

namespace kova {
namespace {

using platform::readWholeFile;
using platform::writeWholeFileAtomically;
using testing::HasSubstr;

const std::string kListing = "0000 3E 00  LD A,0  ; \\TITRE; Essai\n"
                             "0002 C9     RET\n"
                             "0003 00     NOP     ; \\rout: Init\n";
const std::string kFiltered = "\\TITRE; Essai\r\n0002 C9     RET\r\n\\rout: Init\r\n";

struct Outcome
{
    int exitCode;
    std::string out;
    std::string error;
};

class CliTest : public testing::Test
{
protected:
    CliTest() { writeWholeFileAtomically(path("prog.lst"), kListing); }

    std::string path(const std::string &name) const { return m_folder.path(name); }
    std::vector<std::string> entries() const { return m_folder.entries(); }

    Outcome run(const QStringList &arguments, const std::string &input = {}, rlim_t fileSizeLimit = RLIM_INFINITY) const
    {
        QProcess process;
        if (fileSizeLimit != RLIM_INFINITY)
            process.setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        process.setWorkingDirectory(QString::fromStdString(m_folder.root()));
        process.start(KOVAFILTER_CLI_PATH, arguments);
        process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    test::TempFolder m_folder;
};

TEST_F(CliTest, FiltersIntoTheGivenDestination)
{
    const Outcome result = run({"prog.lst", "out.txt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(readWholeFile(path("out.txt")), kFiltered);
    EXPECT_EQ(readWholeFile(path("prog.lst")), kListing);
}

TEST_F(CliTest, DerivesTheDestinationBesideTheSource)
{
    std::filesystem::create_directory(path("sub"));
    writeWholeFileAtomically(path("sub/a.b.lst"), kListing);
    EXPECT_EQ(run({"sub/a.b.lst"}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("sub/a_b_lst.lst")), kFiltered);
    EXPECT_EQ(run({QString::fromStdString(path("prog.lst"))}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("prog_lst.lst")), kFiltered);
}

TEST_F(CliTest, StreamsFromStandardInputToStandardOutput)
{
    const Outcome result = run({"-"}, kListing);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, kFiltered);
    EXPECT_EQ(run({"prog.lst", "-"}).out, kFiltered);
    EXPECT_EQ(run({"-", "out.txt"}, kListing).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("out.txt")), kFiltered);
}

TEST_F(CliTest, SameFileIsReplacedInPlace)
{
    EXPECT_EQ(run({"prog.lst", "./prog.lst"}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("prog.lst")), kFiltered);
    EXPECT_EQ(entries(), std::vector<std::string>{"prog.lst"});
}

TEST_F(CliTest, TakesTheKeywordsFromAFile)
{
    writeWholeFileAtomically(path("keywords.txt"), "LD\r\nret\n");
    EXPECT_EQ(run({"--keywords", "keywords.txt", "prog.lst", "-"}).out,
              "LD A,0  ; \\TITRE; Essai\r\nRET\r\n0003 00     NOP     ; \\rout: Init\r\n");
}

TEST_F(CliTest, TakesTheKeywordsFromASettingsFileWithoutWritingIt)
{
    const std::string settings = "[KOVAFILTER]\r\nExtension=.lst\r\n[KEYWORD]\r\n0=RET\r\n";
    writeWholeFileAtomically(path("kf.Ini"), settings);
    EXPECT_EQ(run({"--ini", "kf.Ini", "prog.lst", "-"}).out,
              "0000 3E 00  LD A,0  ; \\TITRE; Essai\r\nRET\r\n0003 00     NOP     ; \\rout: Init\r\n");
    writeWholeFileAtomically(path("empty.Ini"), "[KEYWORD]\r\n");
    EXPECT_EQ(run({"--ini", "empty.Ini", "prog.lst", "-"}).out, kFiltered);
    EXPECT_EQ(readWholeFile(path("kf.Ini")), settings);
    EXPECT_EQ(readWholeFile(path("empty.Ini")), "[KEYWORD]\r\n");
}

struct FailureCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
    std::string message;
};

void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class CliFailures : public CliTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(CliFailures, ExitWithOneLineAndWriteNothing)
{
    std::filesystem::create_directory(path("folder"));
    const Outcome result = run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_THAT(result.error, HasSubstr(GetParam().message));
    EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "prog.lst"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFailures,
    testing::Values(FailureCase{"MissingSource", {"missing.lst"}, 1, "Fichier source inexistant : « missing.lst »"},
                    FailureCase{"FolderAsSource", {"folder"}, 1, "Fichier source inexistant : « folder »"},
                    FailureCase{"UnwritableDestination", {"prog.lst", "gone/out.lst"}, 1, "« gone/out.lst »"},
                    FailureCase{"DestinationIsAFolder", {"prog.lst", "folder"}, 1, "« folder »"},
                    FailureCase{"MissingKeywordsFile", {"--keywords", "k.txt", "prog.lst"}, 1, "« k.txt »"},
                    FailureCase{"BadUsage", {"--nope"}, 2, "option inconnue « --nope » (voir --help)"}),
    [](const testing::TestParamInfo<FailureCase> &row) { return std::string(row.param.name); });

// The limit (ulimit -f) is a write error like a full disk, not a signal that
// would end the program with its temporary file left behind.
TEST_F(CliTest, FileSizeLimitIsReportedAndLeavesNothing)
{
    const Outcome result = run({"prog.lst", "out.txt"}, {}, 10);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.error, HasSubstr("Erreur d'écriture du fichier « out.txt »"));
    EXPECT_EQ(entries(), std::vector<std::string>{"prog.lst"});
}

TEST_F(CliTest, HelpPrintsTheUsage)
{
    const Outcome result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, HasSubstr("Usage : kovafilter-cli"));
}

} // namespace
} // namespace kova
