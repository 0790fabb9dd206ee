// Runs the built kovafilter-cli as a script would.
#include "platform/filesystem.h"
#include "support/casename.h"
#include "support/childprocess.h"
#include "support/extendedattributes.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {
namespace {

using test::PrintTo;

using platform::readWholeFile;
using platform::writeWholeFileAtomically;
using testing::HasSubstr;

const std::string kListing = "0000 3E 00  LD A,0  ; \\TITRE; Essai\n"
                             "0002 C9     RET\n"
                             "0003 00     NOP     ; \\rout: Init\n";
const std::string kFiltered = "\\TITRE; Essai\r\n0002 C9     RET\r\n\\rout: Init\r\n";
// Longer than a file name may be.
const std::string kLongName = std::string(300, 'x') + ".lst";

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

    std::vector<std::string> entriesIn(const std::string &folder) const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(path(folder)))
            names.push_back(entry.path().filename().native());
        std::sort(names.begin(), names.end());
        return names;
    }

    // exitCode: -1 when a signal ended the program, kHung when it was still
    // running after 30 s (2 min under a descriptor limit).
    Outcome run(const QStringList &arguments, const std::string &input = {}, rlim_t fileSizeLimit = RLIM_INFINITY,
                mode_t umask = 022) const
    {
        QProcess process;
        process.setChildProcessModifier([fileSizeLimit, umask, user = m_user] {
            ::umask(umask);
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(test::kNoGroup) != 0 || ::setuid(*user) != 0))
                ::_exit(126);
            if (fileSizeLimit != RLIM_INFINITY) {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        return runModified(process, arguments, input);
    }

    // Under a limit on open descriptors (ulimit -n), soft and hard.
    Outcome runWithDescriptors(const QStringList &arguments, rlim_t descriptorLimit) const
    {
        QProcess process;
        process.setChildProcessModifier([descriptorLimit] {
            const rlimit limit{descriptorLimit, descriptorLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        // Small batches each wait for a flush of the disk.
        return runModified(process, arguments, {}, 120000);
    }

    // Runs the process, whose child modifier is set.
    Outcome runModified(QProcess &process, const QStringList &arguments, const std::string &input,
                        int timeLimitMs = 30000) const
    {
        startInFolder(process, arguments);
        process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
        if (!process.waitForFinished(timeLimitMs)) {
            process.kill();
            process.waitForFinished();
            return {kHung, {}, {}};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    void startInFolder(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(m_environment);
        process.setWorkingDirectory(QString::fromStdString(m_folder.root()));
        process.start(KOVAFILTER_CLI_PATH, arguments);
    }

    void write(const std::string &relative, const std::string &content) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        writeWholeFileAtomically(path(relative), content);
    }

    // Every file under folder (by default the test's whole folder), with its
    // content.
    std::map<std::string, std::string> tree(const std::string &folder = ".") const
    {
        std::map<std::string, std::string> files;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(path(folder))) {
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(path(folder)).native()] = readWholeFile(entry.path());
        }
        return files;
    }

    static constexpr int kHung = -2;

    test::TempFolder m_folder;
    // The account the program runs as, when not the test's own.
    std::optional<uid_t> m_user;
    // The program's; without NO_COLOR unless a test sets it.
    QProcessEnvironment m_environment = [] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("NO_COLOR");
        return environment;
    }();
};

TEST_F(CliTest, FiltersIntoTheGivenDestination)
{
    const Outcome result = run({"--output=out.txt", "prog.lst"});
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
    EXPECT_EQ(run({"--output=-", "prog.lst"}).out, kFiltered);
    EXPECT_EQ(run({"--output", "out.txt", "-"}, kListing).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("out.txt")), kFiltered);
}

TEST_F(CliTest, SameFileIsReplacedInPlace)
{
    EXPECT_EQ(run({"--output=./prog.lst", "prog.lst"}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("prog.lst")), kFiltered);
    EXPECT_EQ(entries(), std::vector<std::string>{"prog.lst"});
}

TEST_F(CliTest, TakesTheKeywordsFromAFile)
{
    writeWholeFileAtomically(path("keywords.txt"), "LD\r\nret\n");
    EXPECT_EQ(run({"--keywords", "keywords.txt", "prog.lst", "--output=-"}).out,
              "LD A,0  ; \\TITRE; Essai\r\nRET\r\n0003 00     NOP     ; \\rout: Init\r\n");
}

TEST_F(CliTest, TakesTheKeywordsFromASettingsFileWithoutWritingIt)
{
    const std::string settings = "[KOVAFILTER]\r\nExtension=.lst\r\n[KEYWORD]\r\n0=RET\r\n";
    writeWholeFileAtomically(path("kf.Ini"), settings);
    EXPECT_EQ(run({"--ini", "kf.Ini", "prog.lst", "--output=-"}).out,
              "0000 3E 00  LD A,0  ; \\TITRE; Essai\r\nRET\r\n0003 00     NOP     ; \\rout: Init\r\n");
    writeWholeFileAtomically(path("empty.Ini"), "[KEYWORD]\r\n");
    EXPECT_EQ(run({"--ini", "empty.Ini", "prog.lst", "--output=-"}).out, kFiltered);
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
    testing::Values(
        FailureCase{"MissingSource", {"missing.lst"}, 1, "Fichier source inexistant : « missing.lst »"},
        // A name's control bytes would break the line or hide its end.
        FailureCase{"MissingSourceWithANewline", {"a\nb.lst"}, 1, "Fichier source inexistant : « 'a'$'\\n''b.lst' »"},
        FailureCase{"UnwritableDestinationWithAnEscape", {"--output=gone/\033[2Kout.lst", "prog.lst"}, 1,
                    "« 'gone/'$'\\033''[2Kout.lst' »"},
        FailureCase{"FolderWithoutAWalk", {"folder"}, 1, "« folder » est un dossier ; utilisez -r"},
        FailureCase{"DestinationInAMissingFolder", {"--output=gone/out.lst", "prog.lst"}, 1, "« gone/out.lst »"},
        FailureCase{"UnwritableDestination", {"--output=" + QString::fromStdString(kLongName), "prog.lst"}, 1,
                    "« " + kLongName + " »"},
        FailureCase{"OutputIsAFolder", {"--output=folder", "prog.lst"}, 2,
                    "« folder » est un dossier : pour y écrire, utilisez -o"},
        // Scripts of the time when the second file was the destination.
        FailureCase{"SecondOperandMissing", {"prog.lst", "new.lst"}, 2,
                    "« new.lst » n'existe pas ; chaque fichier nommé est une source, rien n'est écrit : pour écrire le "
                    "résultat de « prog.lst » dans « new.lst », utilisez --output=new.lst (voir --help)"},
        FailureCase{"StandardInputIntoAFileAsOnce", {"-", "out.lst"}, 2, "utilisez --output=out.lst (voir --help)"},
        FailureCase{"OutputWithTwoSources", {"--output=out.lst", "prog.lst", "folder"}, 2,
                    "--output nomme la destination d'une seule source"},
        FailureCase{"BackupSuffixAsOnce", {"-i", "--backup=.orig", "prog.lst"}, 2, "--suffix=.orig"},
        FailureCase{"MissingKeywordsFile", {"--keywords", "k.txt", "prog.lst"}, 2, "« k.txt »"},
        FailureCase{"BadUsage", {"--nope"}, 2, "option inconnue « --nope » (voir --help)"},
        FailureCase{"PreviewIntoAFolder", {"--preview", "-o", "out", "prog.lst"}, 2,
                    "--output-dir ne va pas avec --preview, qui n'écrit aucun fichier (voir --help)"}),
    [](const testing::TestParamInfo<FailureCase> &row) { return std::string(row.param.name); });

// A source that is there but cannot be looked at is not called missing: the
// line says why, as the window does.
TEST_F(CliTest, ASourceThatCannotBeLookedAtIsUnreadable)
{
    std::filesystem::create_symlink("loop.lst", path("loop.lst"));
    const Outcome result = run({"loop.lst"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error,
              "kovafilter-cli : Fichier source illisible : « loop.lst » : Trop de niveaux de liens symboliques\n");
}

// The limit (ulimit -f) is a write error like a full disk, not a signal that
// would end the program with its temporary file left behind.
TEST_F(CliTest, FileSizeLimitIsReportedAndLeavesNothing)
{
    const Outcome result = run({"--output=out.txt", "prog.lst"}, {}, 10);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.error, HasSubstr("Erreur d'écriture du fichier « out.txt »"));
    EXPECT_EQ(entries(), std::vector<std::string>{"prog.lst"});
}

TEST_F(CliTest, VersionAndEveryOptionFormWork)
{
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, testing::StartsWith("kovafilter-cli (KOVA Filter) 1."));
    writeWholeFileAtomically(path("keywords.txt"), "RET\n");
    writeWholeFileAtomically(path("-x.lst"), kListing);
    EXPECT_EQ(run({"--keywords=keywords.txt", "--output=-", "--", "-x.lst"}).out,
              "0000 3E 00  LD A,0  ; \\TITRE; Essai\r\nRET\r\n0003 00     NOP     ; \\rout: Init\r\n");
}

// As GNU programs give it, with the holder and year of the licence file.
TEST_F(CliTest, VersionNamesTheCopyrightLicenceAndAuthors)
{
    const std::string licence = readWholeFile(KOVA_LICENSE_PATH);
    const std::size_t start = licence.find("Copyright (c) ");
    ASSERT_NE(start, std::string::npos);
    const std::string holder = licence.substr(start + 14, licence.find('\n', start) - start - 14);

    const Outcome version = run({"--version"});

    EXPECT_THAT(version.out, testing::MatchesRegex("kovafilter-cli \\(KOVA Filter\\) [0-9.]+\n"
                                                   "Copyright \\(C\\) " + holder + "\\.\n"
                                                   "Licence MIT : .*\n"
                                                   ".*AUCUNE GARANTIE.*\n"
                                                   "\n"
                                                   "Écrit par .*\n"));
}

// A settings file gives the keywords, the destination name and the search
// filter the window takes from it: merged over the window's defaults, entry
// names normalised, an empty line no keyword.
TEST_F(CliTest, HonoursTheSettingsAsTheWindowReadsThem)
{
    const std::string settings = "[KOVAFILTER]\r\nNew file ext=out\r\nFilter=*.SRC\r\n"
                                 "[KEYWORD]\r\n0=RET\r\n\r\n1 =\\TITRE;\r\n";
    writeWholeFileAtomically(path("kf.Ini"), settings);
    std::filesystem::create_directory(path("tree"));
    writeWholeFileAtomically(path("tree/a.src"), kListing);
    writeWholeFileAtomically(path("tree/b.lst"), kListing);

    EXPECT_EQ(run({"--ini", "kf.Ini", "prog.lst"}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("prog_lst.out")),
              "\\TITRE; Essai\r\nRET\r\n0003 00     NOP     ; \\rout: Init\r\n");
    EXPECT_EQ(run({"--ini=kf.Ini", "-r", "tree"}).exitCode, 0);
    EXPECT_EQ(entriesIn("tree"), (std::vector<std::string>{"a.src", "a_src.out", "b.lst"}));
    EXPECT_EQ(readWholeFile(path("kf.Ini")), settings);
}

// The kept name of the settings names the result; it never makes a run
// write over its source (only -i does).
TEST_F(CliTest, KeptNameFromTheSettingsNamesTheResult)
{
    writeWholeFileAtomically(path("kf.Ini"), "[KOVAFILTER]\r\nDest name modified=true\r\n");
    EXPECT_EQ(run({"--ini", "kf.Ini", "-o", "out", "prog.lst"}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("out/prog.lst")), kFiltered);
    EXPECT_EQ(readWholeFile(path("prog.lst")), kListing);
}

TEST_F(CliTest, ABadBooleanInTheSettingsNamesTheFile)
{
    writeWholeFileAtomically(path("kf.Ini"), "[KOVAFILTER]\r\nDest name modified=peut-être\r\n");
    const Outcome result = run({"--ini", "kf.Ini", "prog.lst"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.error, HasSubstr("« kf.Ini »"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"kf.Ini", "prog.lst"}));
}

// A tree of listings, as a user keeps them.
class CliBatchTest : public CliTest
{
protected:
    CliBatchTest()
    {
        for (const char *name : {"tree/a.lst", "tree/B.TXT", "tree/notes.doc", "tree/sub/c.asm", "tree/sub/deep/d.lst"})
            write(name, kListing + name + "\n");
    }
};

TEST_F(CliBatchTest, WalksATreeIntoAnOutputFolderKeepingItsFolders)
{
    const Outcome result = run({"-r", "tree", "-o", "out"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out + result.error, "");
    const std::map<std::string, std::string> written = tree("out");
    std::vector<std::string> names;
    for (const auto &[name, content] : written)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"B_TXT.lst", "a_lst.lst", "sub/c_asm.lst", "sub/deep/d_lst.lst"}));
    EXPECT_EQ(written.at("sub/c_asm.lst"), kFiltered + "tree/sub/c.asm\r\n");
}

TEST_F(CliBatchTest, WritesBesideEachSourceAndTakesAFilter)
{
    EXPECT_EQ(run({"--recursive", "--filter=*.asm;*.DOC", "tree"}).exitCode, 0);
    EXPECT_EQ(entriesIn("tree"), (std::vector<std::string>{"B.TXT", "a.lst", "notes.doc", "notes_doc.lst", "sub"}));
    EXPECT_EQ(entriesIn("tree/sub"), (std::vector<std::string>{"c.asm", "c_asm.lst", "deep"}));
}

// A file that cannot be read or written is told with its reason; the others
// are filtered, and nothing is left half written.
TEST_F(CliBatchTest, AFailingFileLeavesTheOthersDone)
{
    std::filesystem::create_directory(path("tree/sub/c_asm.lst"));
    const Outcome result = run({"tree/a.lst", "missing.lst", "tree/sub/c.asm", "tree/B.TXT"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.error, testing::MatchesRegex("kovafilter-cli : Fichier source inexistant : « missing.lst »\n"
                                                    "kovafilter-cli : Impossible de créer le fichier "
                                                    "« tree/sub/c_asm.lst » : [^\n]+\n"));
    EXPECT_EQ(readWholeFile(path("tree/a_lst.lst")), kFiltered + "tree/a.lst\r\n");
    EXPECT_EQ(readWholeFile(path("tree/B_TXT.lst")), kFiltered + "tree/B.TXT\r\n");
    EXPECT_EQ(entriesIn("tree/sub"), (std::vector<std::string>{"c.asm", "c_asm.lst", "deep"}));
    EXPECT_EQ(entriesIn("tree/sub/c_asm.lst"), std::vector<std::string>{});
}

TEST_F(CliBatchTest, TwoSourcesForOneDestinationWriteNothing)
{
    write("other/a.lst", kListing);
    const Outcome result = run({"tree/a.lst", "tree/B.TXT", "other/a.lst", "-o", "out"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "kovafilter-cli : Deux sources pour une destination : « tree/a.lst » et « other/a.lst » "
                            "écriraient « out/a_lst.lst » ; rien n'est écrit\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"other", "prog.lst", "tree"}));
}

// The same walk twice: the second would read the first one's results as
// sources and write results of results; it is refused whole.
TEST_F(CliBatchTest, TheSameWalkTwiceWritesNothingTheSecondTime)
{
    ASSERT_EQ(run({"-r", "tree"}).exitCode, 0);
    const std::map<std::string, std::string> afterFirst = tree("tree");
    const Outcome second = run({"-r", "tree"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.error, "kovafilter-cli : « tree/B_TXT.lst », écrit pour « tree/B.TXT », est aussi la source "
                            "« tree/B_TXT.lst » ; rien n'est écrit\n");
    EXPECT_EQ(tree("tree"), afterFirst);
}

TEST_F(CliBatchTest, AnyNumberOfJobsWritesTheSameBytes)
{
    for (int i = 0; i < 30; ++i)
        write("many/" + std::to_string(i) + ".lst", std::string(static_cast<std::size_t>(i) * 5000, 'x') + "\\B; "
                                                        + std::to_string(i) + "\n" + kListing);
    ASSERT_EQ(run({"-j", "1", "-r", "many", "-o", "one"}).exitCode, 0);
    ASSERT_EQ(run({"-j4", "-r", "many", "-o", "four"}).exitCode, 0);
    EXPECT_EQ(tree("one").size(), 30u);
    EXPECT_EQ(tree("one"), tree("four"));
}

TEST_F(CliBatchTest, InPlaceKeepsABackupOfEachOriginal)
{
    const std::map<std::string, std::string> before = tree("tree");
    const Outcome result = run({"--in-place", "--backup", "tree/a.lst", "tree/sub/c.asm"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readWholeFile(path("tree/a.lst")), kFiltered + "tree/a.lst\r\n");
    EXPECT_EQ(readWholeFile(path("tree/a.lst.bak")), before.at("a.lst"));
    EXPECT_EQ(readWholeFile(path("tree/sub/c.asm.bak")), before.at("sub/c.asm"));
    EXPECT_EQ(run({"-ri", "--suffix=.orig", "tree/sub/deep"}).exitCode, 0);
    EXPECT_EQ(entriesIn("tree/sub/deep"), (std::vector<std::string>{"d.lst", "d.lst.orig"}));
    EXPECT_EQ(readWholeFile(path("tree/sub/deep/d.lst.orig")), before.at("sub/deep/d.lst"));
}

// A backup already there refuses its file alone; the others go on.
TEST_F(CliBatchTest, AnExistingBackupRefusesItsFileAlone)
{
    write("tree/a.lst.bak", "older backup\n");
    const std::map<std::string, std::string> before = tree("tree");
    const Outcome result = run({"-i", "--backup", "--stats", "tree/a.lst", "tree/B.TXT"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error,
              "kovafilter-cli : La sauvegarde « tree/a.lst.bak » existe déjà : « tree/a.lst » n'est pas remplacé\n");
    EXPECT_THAT(result.out, HasSubstr("tree/a.lst : en échec\n"));
    EXPECT_THAT(result.out, HasSubstr("Total : 2 fichiers, 4 lignes, 2 coupées, 97 octets lus, 57 écrits, 1 en échec\n"));
    std::map<std::string, std::string> expected = before;
    expected["B.TXT"] = kFiltered + "tree/B.TXT\r\n";
    expected["B.TXT.bak"] = before.at("B.TXT");
    EXPECT_EQ(tree("tree"), expected);
}

// Many more files than descriptors, under ulimit -n 64: the run sizes its
// batches to what it may open, and no file fails.
struct ManyFilesCase
{
    const char *name;
    QStringList arguments;
    // Where each result of many/N.lst is, and whether a backup is kept.
    std::string resultPattern;
    bool backups;
};

class ManyFilesFewDescriptors : public CliTest, public testing::WithParamInterface<ManyFilesCase>
{
protected:
    static constexpr int kFiles = 3000;

    ManyFilesFewDescriptors()
    {
        std::filesystem::create_directory(path("many"));
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(path(sourceOf(i)), std::ios::binary) << kListing << i << '\n';
    }

    static std::string sourceOf(int i) { return "many/" + std::to_string(i) + ".lst"; }

    std::string resultOf(int i) const
    {
        std::string result = GetParam().resultPattern;
        return result.replace(result.find('N'), 1, std::to_string(i));
    }
};

TEST_P(ManyFilesFewDescriptors, AreAllFiltered)
{
    const Outcome result = runWithDescriptors(GetParam().arguments, 64);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.error, "");
    int filtered = 0;
    int backedUp = 0;
    const auto holds = [this](const std::string &name, const std::string &content) {
        return std::filesystem::exists(path(name)) && readWholeFile(path(name)) == content;
    };
    for (int i = 0; i < kFiles; ++i) {
        filtered += holds(resultOf(i), kFiltered + std::to_string(i) + "\r\n");
        backedUp += GetParam().backups && holds(sourceOf(i) + ".bak", kListing + std::to_string(i) + "\n");
    }
    EXPECT_EQ(filtered, kFiles);
    EXPECT_EQ(backedUp, GetParam().backups ? kFiles : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManyFilesFewDescriptors,
                         testing::Values(ManyFilesCase{"InPlaceWithBackups",
                                                       {"-r", "-i", "--backup", "-j2", "many"}, "many/N.lst", true},
                                         ManyFilesCase{"FolderToFolder", {"-r", "many", "-o", "out", "-j2"},
                                                       "out/N_lst.lst", false}),
                         test::caseName);

// The soft limit on descriptors is raised to the hard one at start: seen in
// the program's limits once it has opened its source, a FIFO whose writer
// waits for that.
TEST_F(CliTest, RaisesItsSoftDescriptorLimitToTheHardOne)
{
    ASSERT_EQ(::mkfifo(path("pipe.lst").c_str(), 0600), 0);
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit limit{64, 4096};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    startInFolder(process, {"--output=out.lst", "pipe.lst"});
    ASSERT_TRUE(process.waitForStarted());
    QProcess writer;
    writer.setWorkingDirectory(QString::fromStdString(m_folder.root()));
    writer.start("sh", {"-c", "exec 3>pipe.lst; grep '^Max open files' /proc/" + QString::number(process.processId())
                                  + "/limits"});
    const bool looked = writer.waitForFinished(10000);
    if (!looked)
        writer.kill();
    ASSERT_TRUE(looked) << "the program never opened the FIFO";
    EXPECT_THAT(writer.readAllStandardOutput().toStdString(), testing::MatchesRegex("Max open files +4096 +4096 .*\n"));
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Two listings whose counts were checked by hand: in prog.lst two of three
// lines are cut (\TITRE; and \rout:); in mixed.lst the keyword that starts a
// line cuts nothing, the leftmost of two keywords wins, and case is ignored.
class CliStatsTest : public CliTest
{
protected:
    CliStatsTest()
    {
        writeWholeFileAtomically(path("mixed.lst"), "\\PROG; Début\r\n  ; \\VAR: x \\B; y\r\n\r\nNOP\r\nxx \\b; minuscule\n");
    }
};

TEST_F(CliStatsTest, SummaryInWords)
{
    const Outcome result = run({"--stats", "prog.lst", "mixed.lst", "missing.lst"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "prog.lst : 3 lignes, 2 coupées, 86 octets lus, 45 écrits\n"
                          "mixed.lst : 5 lignes, 2 coupées, 58 octets lus, 52 écrits\n"
                          "missing.lst : en échec\n"
                          "Total : 3 fichiers, 8 lignes, 4 coupées, 144 octets lus, 97 écrits, 1 en échec\n"
                          "  \\TITRE; : 1 coupée\n"
                          "  \\B; : 1 coupée\n"
                          "  \\ROUT: : 1 coupée\n"
                          "  \\VAR: : 1 coupée\n");
}

TEST_F(CliStatsTest, SummaryInJson)
{
    const Outcome result = run({"--stats=json", "prog.lst", "mixed.lst", "missing.lst"});
    EXPECT_EQ(result.out,
              "{\"version\":1,\"files\":["
              "{\"source\":\"prog.lst\",\"destination\":\"prog_lst.lst\",\"lines\":3,\"cut\":2,\"bytesRead\":86,"
              "\"bytesWritten\":45,\"cutByKeyword\":[{\"keyword\":\"\\\\TITRE;\",\"lines\":1},"
              "{\"keyword\":\"\\\\ROUT:\",\"lines\":1}]},"
              "{\"source\":\"mixed.lst\",\"destination\":\"mixed_lst.lst\",\"lines\":5,\"cut\":2,\"bytesRead\":58,"
              "\"bytesWritten\":52,\"cutByKeyword\":[{\"keyword\":\"\\\\B;\",\"lines\":1},"
              "{\"keyword\":\"\\\\VAR:\",\"lines\":1}]},"
              "{\"source\":\"missing.lst\",\"destination\":\"missing_lst.lst\","
              "\"error\":\"Fichier source inexistant : « missing.lst »\",\"code\":\"missing\"}],"
              "\"total\":{\"files\":3,\"failed\":1,\"skipped\":0,\"stopped\":0,\"lines\":8,\"cut\":4,\"bytesRead\":144,\"bytesWritten\":97,"
              "\"cutByKeyword\":[{\"keyword\":\"\\\\TITRE;\",\"lines\":1},{\"keyword\":\"\\\\B;\",\"lines\":1},"
              "{\"keyword\":\"\\\\ROUT:\",\"lines\":1},{\"keyword\":\"\\\\VAR:\",\"lines\":1}]}}\n");
}

TEST_F(CliStatsTest, SummaryKeepsOutOfAFilteredTextOnStandardOutput)
{
    const Outcome result = run({"--stats", "--output=-", "prog.lst"});
    EXPECT_EQ(result.out, kFiltered);
    EXPECT_EQ(result.error, "prog.lst : 3 lignes, 2 coupées, 86 octets lus, 45 écrits\n"
                            "Total : 1 fichier, 3 lignes, 2 coupées, 86 octets lus, 45 écrits\n"
                            "  \\TITRE; : 1 coupée\n"
                            "  \\ROUT: : 1 coupée\n");
}

// The bytes read stop at the Ctrl-Z that ends the text (counted with it);
// those after it are only told.
TEST_F(CliStatsTest, ACtrlZEndsTheBytesRead)
{
    writeWholeFileAtomically(path("dos.lst"), kListing + "\x1A" + "reste\r\n");
    const Outcome result = run({"--stats=json", "dos.lst"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, HasSubstr("\"lines\":3,\"cut\":2,\"bytesRead\":87,\"bytesWritten\":45,"));
    EXPECT_EQ(result.error, "kovafilter-cli : « dos.lst » : fin du texte au Ctrl-Z, 7 octets après lui non copiés\n");
}

TEST_F(CliStatsTest, QuietPrintsOnlyErrors)
{
    const Outcome result = run({"-q", "prog.lst", "mixed.lst", "missing.lst"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.error, "kovafilter-cli : Fichier source inexistant : « missing.lst »\n");
}

// The usage, every exit status (a walk's unreadable folder fails the run)
// and the limit on one line.
TEST_F(CliTest, HelpPrintsTheUsage)
{
    const Outcome result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, HasSubstr("Usage : kovafilter-cli"));
    EXPECT_THAT(result.out, HasSubstr("  1      un fichier en échec ou refusé, ou un dossier que -r n'a pas pu\n"));
    EXPECT_THAT(result.out, HasSubstr("une ligne dépasse 512 Mio"));
}

// Two files named, as a glob of two listings names them: both are sources,
// whatever a second file meant once. A fixture folder holds two listings and
// the result of a former run.
struct TwoFilesCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
    // Empty: nothing on standard error.
    std::string error;
    std::map<std::string, std::string> after;
};

class TwoFiles : public CliTest, public testing::WithParamInterface<TwoFilesCase>
{
protected:
    TwoFiles()
    {
        write("b.lst", kListing + "b\n");
        write("prog_lst.lst", "former result\r\n");
    }
};

TEST_P(TwoFiles, AreTwoSources)
{
    const Outcome result = run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    if (GetParam().error.empty())
        EXPECT_EQ(result.error, "");
    else
        EXPECT_THAT(result.error, HasSubstr(GetParam().error));
    EXPECT_EQ(tree(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoFiles,
    testing::Values(
        TwoFilesCase{"TwoListings",
                     {"prog.lst", "b.lst"},
                     0,
                     "",
                     {{"prog.lst", kListing},
                      {"b.lst", kListing + "b\n"},
                      {"prog_lst.lst", kFiltered},
                      {"b_lst.lst", kFiltered + "b\r\n"}}},
        TwoFilesCase{"TwoListingsWithTheirSummary",
                     {"--stats", "b.lst", "prog.lst"},
                     0,
                     "",
                     {{"prog.lst", kListing},
                      {"b.lst", kListing + "b\n"},
                      {"prog_lst.lst", kFiltered},
                      {"b_lst.lst", kFiltered + "b\r\n"}}},
        // A glob after a first run: the former result would be read and written.
        TwoFilesCase{"AListingAndItsFormerResult",
                     {"prog.lst", "prog_lst.lst"},
                     1,
                     "« prog_lst.lst », écrit pour « prog.lst », est aussi la source « prog_lst.lst » ; rien n'est écrit",
                     {{"prog.lst", kListing}, {"b.lst", kListing + "b\n"}, {"prog_lst.lst", "former result\r\n"}}}),
    test::caseName);

// The same in-place run twice on one file: the backup of the first run holds
// the original and is never replaced.
struct BackupCase
{
    const char *name;
    QStringList arguments;
    int secondExitCode;
    std::string secondError;
    // Everything in the file's folder after the second run.
    std::map<std::string, std::string> after;
};

class BackupsTwice : public CliTest, public testing::WithParamInterface<BackupCase>
{
protected:
    BackupsTwice() { write("in/f.lst", kListing); }
};

TEST_P(BackupsTwice, KeepTheOriginal)
{
    const Outcome first = run(GetParam().arguments);
    ASSERT_EQ(first.exitCode, 0) << first.error;
    EXPECT_EQ(first.error, "");
    const Outcome second = run(GetParam().arguments);
    EXPECT_EQ(second.exitCode, GetParam().secondExitCode);
    EXPECT_EQ(second.error, GetParam().secondError);
    EXPECT_EQ(tree("in"), GetParam().after);
}

const std::string kBakRefused =
    "kovafilter-cli : La sauvegarde « in/f.lst.bak » existe déjà : « in/f.lst » n'est pas remplacé\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupsTwice,
    testing::Values(
        BackupCase{"Simple", {"-i", "--backup", "in/f.lst"}, 1, kBakRefused,
                   {{"f.lst", kFiltered}, {"f.lst.bak", kListing}}},
        BackupCase{"SimpleByItsSuffix",
                   {"--in-place", "-S", ".orig", "in/f.lst"},
                   1,
                   "kovafilter-cli : La sauvegarde « in/f.lst.orig » existe déjà : « in/f.lst » n'est pas remplacé\n",
                   {{"f.lst", kFiltered}, {"f.lst.orig", kListing}}},
        BackupCase{"ExistingWithoutNumberedOnesIsSimple", {"-i", "--backup=existing", "in/f.lst"}, 1, kBakRefused,
                   {{"f.lst", kFiltered}, {"f.lst.bak", kListing}}},
        BackupCase{"Numbered",
                   {"-i", "--backup=numbered", "in/f.lst"},
                   0,
                   "",
                   {{"f.lst", kFiltered}, {"f.lst.~1~", kListing}, {"f.lst.~2~", kFiltered}}}),
    test::caseName);

// What a walk leaves out it names, and goes on with the rest of the tree.
struct LeftOutCase
{
    const char *name;
    // Makes the odd entry under the folder given.
    void (*make)(const std::string &tree);
    std::string message;
};

class WalkLeavesOut : public CliBatchTest, public testing::WithParamInterface<LeftOutCase>
{
};

TEST_P(WalkLeavesOut, AndSaysSo)
{
    GetParam().make(path("tree"));
    const Outcome result = run({"-r", "tree"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.error, "kovafilter-cli : " + GetParam().message + "\n");
    for (const char *name : {"tree/a.lst", "tree/sub/deep/d.lst"})
        EXPECT_EQ(readWholeFile(path(std::string(name, std::strlen(name) - 4) + "_lst.lst")),
                  kFiltered + name + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkLeavesOut,
    testing::Values(LeftOutCase{"Fifo", [](const std::string &tree) { ::mkfifo((tree + "/sub/pipe.lst").c_str(), 0600); },
                                "Pas un fichier ordinaire, ignoré : « tree/sub/pipe.lst »"},
                    LeftOutCase{"DanglingLink",
                                [](const std::string &tree) { std::filesystem::create_symlink("nowhere.lst", tree + "/gone.lst"); },
                                "Lien symbolique sans cible, ignoré : « tree/gone.lst »"},
                    LeftOutCase{"LinkedFolder",
                                [](const std::string &tree) { std::filesystem::create_directory_symlink("sub", tree + "/again"); },
                                "Lien vers un dossier, non suivi : « tree/again »"}),
    test::caseName);

TEST_F(CliBatchTest, HiddenFilesAndFoldersOnlyWithHidden)
{
    write("tree/.old.lst", kListing);
    write("tree/.git/e.lst", kListing);
    ASSERT_EQ(run({"-r", "tree", "-o", "plain"}).exitCode, 0);
    EXPECT_EQ(tree("plain").size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(path("plain/_old_lst.lst")));
    EXPECT_FALSE(std::filesystem::exists(path("plain/.git")));
    ASSERT_EQ(run({"-r", "--hidden", "tree", "-o", "all"}).exitCode, 0);
    EXPECT_EQ(tree("all").size(), 6u);
    EXPECT_EQ(readWholeFile(path("all/_old_lst.lst")), kFiltered);
    EXPECT_EQ(readWholeFile(path("all/.git/e_lst.lst")), kFiltered);
}

// A FIFO named on purpose is read as process substitution gives one.
TEST_F(CliTest, AFifoNamedOnPurposeIsFiltered)
{
    ASSERT_EQ(::mkfifo(path("pipe.lst").c_str(), 0600), 0);
    QProcess writer;
    writer.setWorkingDirectory(QString::fromStdString(m_folder.root()));
    writer.start("sh", {"-c", "cat prog.lst > pipe.lst"});
    const Outcome result = run({"pipe.lst"});
    const bool written = writer.waitForFinished(10000);
    if (!written)
        writer.kill();
    EXPECT_TRUE(written) << "the program never opened the FIFO";
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(readWholeFile(path("pipe_lst.lst")), kFiltered);
}

// A signal in the middle of a batch: every job not yet committed is left as
// it was, no temporary file is left in any folder, and the program ends as
// the signal would have ended it. A FIFO that no one writes, named last,
// keeps the run going until the signal comes.
struct StopCase
{
    const char *name;
    int signal;
    int workers;
};

// Where the test may (as root), /proc is hidden from the program, as on a
// system without unnamed files: every result then lives under a temporary
// name until it is renamed, for the signal to find.
void hideProcessFiles()
{
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer finds the program's stacks through /proc: hidden,
    // it reports an overflow at every exception thrown.
    return;
#endif
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0)
        return;
    // Never seen outside the program's own mount namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        ::mount("none", "/proc", "tmpfs", 0, nullptr);
}

class StoppedBatch : public CliTest, public testing::WithParamInterface<StopCase>
{
protected:
    static constexpr int kFiles = 200;
    static constexpr int kCopies = 3000; // about 250 KiB a file

    static std::string repeated(const std::string &text, int count)
    {
        std::string all;
        for (int i = 0; i < count; ++i)
            all += text;
        return all;
    }
};

TEST_P(StoppedBatch, LeavesEveryResultWholeOrAbsent)
{
    const int signal = GetParam().signal;
    const std::string body = repeated(kListing, kCopies);
    QStringList arguments{"-j" + QString::number(GetParam().workers)};
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "many/" + std::to_string(i) + ".lst";
        write(name, "; " + std::to_string(i) + '\n' + body);
        arguments << QString::fromStdString(name);
    }
    ASSERT_EQ(::mkfifo(path("many/zz-wait.lst").c_str(), 0600), 0);
    arguments << "many/zz-wait.lst";

    QProcess process;
    process.setChildProcessModifier([signal] {
        // A signal ignored where the tests run would stay ignored in the program.
        std::signal(signal, SIG_DFL);
        hideProcessFiles();
    });
    startInFolder(process, arguments);
    ASSERT_TRUE(process.waitForStarted());
    // Once the workers are well under way, each in the middle of a file.
    const std::string underWay = path("many/" + std::to_string(2 * GetParam().workers) + "_lst.lst");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(underWay) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(static_cast<pid_t>(process.processId()), signal);
    ASSERT_TRUE(process.waitForFinished(30000)) << "the signal did not stop the run";

    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), signal) << process.readAllStandardError().toStdString();
    std::vector<std::string> temporaries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(path(".")))
        if (entry.path().filename().native().starts_with(".kova-"))
            temporaries.push_back(entry.path().native());
    EXPECT_EQ(temporaries, std::vector<std::string>{});
    const std::string filteredBody = repeated(kFiltered, kCopies);
    int done = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string result = path("many/" + std::to_string(i) + "_lst.lst");
        if (!std::filesystem::exists(result))
            continue;
        ++done;
        EXPECT_EQ(readWholeFile(result), "; " + std::to_string(i) + "\r\n" + filteredBody) << result;
    }
    EXPECT_GE(done, 1);
    EXPECT_FALSE(std::filesystem::exists(path("many/zz-wait_lst.lst")));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedBatch,
                         testing::Values(StopCase{"TermOnTwoWorkers", SIGTERM, 2},
                                         StopCase{"IntOnTwoWorkers", SIGINT, 2},
                                         StopCase{"HupOnTwoWorkers", SIGHUP, 2},
                                         StopCase{"TermOnThirtyWorkers", SIGTERM, 30}),
                         test::caseName);

// A name that is not UTF-8 cannot stand in a JSON string as it is: its bytes
// come in base64 beside it, and a script finds the very file again.
TEST_F(CliTest, JsonSummaryNamesEveryFileSoThatAScriptFindsIt)
{
    const std::string name = "\xE9t\xE9.lst"; // Latin-1 "été.lst"
    write(name, kListing);

    // The shell passes the bytes as they are; a QString could not hold them.
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(m_folder.root()));
    process.start("sh", {"-c", "exec \"$0\" --stats=json \"$(printf '\\351t\\351.lst')\"", KOVAFILTER_CLI_PATH});
    ASSERT_TRUE(process.waitForFinished(30000));

    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray out = process.readAllStandardOutput();
    QJsonParseError parseError;
    const QJsonDocument summary = QJsonDocument::fromJson(out, &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << out.toStdString();
    const QJsonObject file = summary.object().value("files").toArray().at(0).toObject();
    const QByteArray source = QByteArray::fromBase64(file.value("sourceBase64").toString().toLatin1());
    const QByteArray destination = QByteArray::fromBase64(file.value("destinationBase64").toString().toLatin1());
    EXPECT_EQ(source.toStdString(), name);
    EXPECT_EQ(readWholeFile(path(destination.toStdString())), kFiltered);
    EXPECT_FALSE(run({"--stats=json", "prog.lst"}).out.find("Base64") != std::string::npos)
        << "a UTF-8 name stands alone";
}

// find -print0 through a pipe: names with a newline or a blank in them reach
// the program whole, each filtered beside itself.
TEST_F(CliTest, NamesFromFindPrint0ThroughStandardInput)
{
    write("in/two\nlines.lst", kListing);
    write("in/a b.lst", kListing);

    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(m_folder.root()));
    process.start("sh", {"-c", "find in -name '*.lst' -print0 | \"$0\" --files-from=- -0 prog.lst", KOVAFILTER_CLI_PATH});
    ASSERT_TRUE(process.waitForFinished(30000));

    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(readWholeFile(path("in/two\nlines_lst.lst")), kFiltered);
    EXPECT_EQ(readWholeFile(path("in/a b_lst.lst")), kFiltered);
    EXPECT_EQ(readWholeFile(path("prog_lst.lst")), kFiltered);
}

struct ListCase
{
    const char *name;
    QStringList arguments;
    std::string input;
    int exitCode;
    std::string message;
    std::vector<std::string> entries;
};

class FileLists : public CliTest, public testing::WithParamInterface<ListCase>
{
protected:
    FileLists() { write("list.txt", "prog.lst\n\nmissing.lst\n"); }
};

// A list is read whole before anything is done: what it cannot give writes
// nothing; a listed file that fails is reported as an operand would be.
TEST_P(FileLists, AreReadAsOperands)
{
    const Outcome result = run(GetParam().arguments, GetParam().input);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.error;
    EXPECT_THAT(result.error, HasSubstr(GetParam().message));
    EXPECT_EQ(entries(), GetParam().entries);
}

const ListCase kFileLists[] = {
    {"OneNameALine",
     {"--files-from", "list.txt"},
     {},
     1,
     "missing.lst",
     {"list.txt", "prog.lst", "prog_lst.lst"}},
    {"NamesFromStandardInput", {"--files-from=-"}, "prog.lst\n", 0, "", {"list.txt", "prog.lst", "prog_lst.lst"}},
    // Names end at LF alone: a CR LF list names files ending in CR, which
    // the message shows.
    {"CrLfList",
     {"--files-from=-"},
     "prog.lst\r\n",
     1,
     "kovafilter-cli : Fichier source inexistant : « 'prog.lst'$'\\r' »\n",
     {"list.txt", "prog.lst"}},
    {"EmptyListDoesNothing", {"--files-from=-", "--stats"}, "", 0, "", {"list.txt", "prog.lst"}},
    {"MissingList",
     {"--files-from=nowhere.txt", "prog.lst"},
     {},
     1,
     "« nowhere.txt »",
     {"list.txt", "prog.lst"}},
    {"FolderAsList", {"--files-from=.", "prog.lst"}, {}, 1, "« . »", {"list.txt", "prog.lst"}},
    {"StandardInputAsListAndSource",
     {"--files-from=-", "-"},
     "prog.lst\n",
     2,
     "l'entrée standard ne peut être à la fois la liste de --files-from et une source",
     {"list.txt", "prog.lst"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileLists, testing::ValuesIn(kFileLists), test::caseName);

// For build tools that compare times: the result is as old as its source,
// to the nanosecond, in every spelling; without asking, it is new. Each run
// reads the source, which may change its access time: set anew each time.
TEST_F(CliTest, KeptTimesAreTheSources)
{
    const timespec old[] = {{978'307'200, 123'456'789}, {946'684'800, 987'654'321}};
    const auto runOnOld = [&](const QStringList &arguments) {
        EXPECT_EQ(::utimensat(AT_FDCWD, path("prog.lst").c_str(), old, 0), 0);
        return run(arguments).exitCode;
    };
    const auto times = [&](const std::string &name) {
        struct stat info {};
        EXPECT_EQ(::stat(path(name).c_str(), &info), 0) << name;
        return std::vector<long>{info.st_atim.tv_sec, info.st_atim.tv_nsec, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    };
    const std::vector<long> oldTimes{old[0].tv_sec, old[0].tv_nsec, old[1].tv_sec, old[1].tv_nsec};

    EXPECT_EQ(runOnOld({"--keep-times", "prog.lst"}), 0);
    EXPECT_EQ(runOnOld({"--preserve=timestamps", "--output=named.txt", "prog.lst"}), 0);
    EXPECT_EQ(runOnOld({"--preserve", "timestamps", "-r", "-o", "out", "prog.lst"}), 0);
    EXPECT_EQ(runOnOld({"--output=plain.txt", "prog.lst"}), 0);

    EXPECT_EQ(times("prog_lst.lst"), oldTimes);
    EXPECT_EQ(times("named.txt"), oldTimes);
    EXPECT_EQ(times("out/prog_lst.lst"), oldTimes);
    EXPECT_NE(times("plain.txt")[2], oldTimes[2]);
    EXPECT_EQ(readWholeFile(path("prog_lst.lst")), kFiltered);
}

// A run whose standard streams the shell sets up: the program's arguments,
// then how the shell gives it its input or output.
struct RedirectedRunCase
{
    const char *name;
    QStringList arguments;
    const char *redirection;
    // What standard error says.
    std::string message;
};

class RedirectedRun : public CliTest, public testing::WithParamInterface<RedirectedRunCase>
{
protected:
    // The ended run; killed and failed when it has not ended in 30 s.
    void run(QProcess &process) const
    {
        QStringList arguments{"-c", QStringLiteral("exec \"$0\" \"$@\" ") + GetParam().redirection,
                              KOVAFILTER_CLI_PATH};
        arguments << GetParam().arguments;
        process.setWorkingDirectory(QString::fromStdString(m_folder.root()));
        process.start("sh", arguments);
        const bool ended = process.waitForFinished(30000);
        if (!ended)
            process.kill();
        ASSERT_TRUE(ended) << "the run waits on a stream it does not have";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    }
};

// Output that could not be written is an error, as for GNU tools: a full
// disk or a closed standard output never passes for success, and every
// output says so in the same words, with the system's reason (the help is
// longer than stdio's buffer: its first failed write is not its last flush).
class UnwritableOutput : public RedirectedRun
{
};

TEST_P(UnwritableOutput, FailsWithTheReason)
{
    QProcess process;
    ASSERT_NO_FATAL_FAILURE(run(process));

    EXPECT_NE(process.exitCode(), 0);
    EXPECT_THAT(process.readAllStandardError().toStdString(), HasSubstr(GetParam().message));
}

const std::string kFullDisk = "kovafilter-cli : erreur d'écriture sur la sortie standard : Plus de place sur le disque\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableOutput,
    testing::Values(RedirectedRunCase{"HelpOnAFullDisk", {"--help"}, ">/dev/full", kFullDisk},
                    RedirectedRunCase{"VersionOnAFullDisk", {"--version"}, ">/dev/full", kFullDisk},
                    RedirectedRunCase{"SummaryOnAFullDisk", {"--stats", "prog.lst"}, ">/dev/full", kFullDisk},
                    RedirectedRunCase{"PlanOnAFullDisk", {"-n", "prog.lst"}, ">/dev/full", kFullDisk},
                    RedirectedRunCase{"FilteredTextOnAFullDisk", {"--output=-", "prog.lst"}, ">/dev/full",
                                      "« sortie standard » : Plus de place sur le disque"},
                    RedirectedRunCase{"PreviewOnAFullDisk", {"--preview", "prog.lst"}, ">/dev/full", kFullDisk},
                    RedirectedRunCase{"HelpOnAClosedOutput", {"--help"}, ">&-",
                                      "kovafilter-cli : erreur d'écriture sur la sortie standard : Descripteur de "
                                      "fichier invalide\n"}),
    test::caseName);

// A standard stream the program was started without is reported as such: no
// descriptor the program opens for itself stands in for it (its signal
// watcher would otherwise be read as the text, or written into).
class ClosedStandardStream : public RedirectedRun
{
};

TEST_P(ClosedStandardStream, IsABadDescriptorAndNothingIsWritten)
{
    QProcess process;
    ASSERT_NO_FATAL_FAILURE(run(process));

    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_THAT(process.readAllStandardError().toStdString(), HasSubstr(GetParam().message));
    EXPECT_FALSE(std::filesystem::exists(path("in.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedStandardStream,
    testing::Values(RedirectedRunCase{"InputRead", {"--output=in.txt", "-"}, "<&-", "Descripteur de fichier invalide"},
                    RedirectedRunCase{"OutputWritten", {"--output=-", "prog.lst"}, ">&-",
                                      "Descripteur de fichier invalide"}),
    test::caseName);

// A FIFO as destination waits for its reader, but a signal still ends the
// wait: the program never hangs in a blocking open beyond the user's reach.
TEST_F(CliTest, ASignalEndsTheWaitForTheReaderOfAFifoDestination)
{
    ASSERT_EQ(::mkfifo(path("out.pipe").c_str(), 0600), 0);
    QProcess process;
    process.setChildProcessModifier([] { std::signal(SIGTERM, SIG_DFL); });
    startInFolder(process, {"--output=out.pipe", "prog.lst"});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_FALSE(process.waitForFinished(300)) << "no reader came: the program waits";

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);

    ASSERT_TRUE(process.waitForFinished(30000)) << "the signal did not end the wait";
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), SIGTERM);
}

// Sources that are not 8-bit text: wide text is refused wherever it is
// found; a walk leaves binary files out, but not listings padded with NULs; a
// file named on purpose is filtered whatever it holds; a Ctrl-Z ends the
// text, and bytes after it are told.
struct SourceKindCase
{
    const char *name;
    std::string content;
    bool walked;
    int exitCode;
    // None: no result written.
    std::optional<std::string> result;
    // Empty: nothing on standard error.
    std::string error;
};

// text widened to UTF-16 or UTF-32 after its byte order mark.
std::string wideText(const std::string &mark, const std::string &text, std::size_t width, bool bigEndian)
{
    std::string wide = mark;
    for (const char byte : text) {
        std::string unit(width, '\0');
        unit[bigEndian ? width - 1 : 0] = byte;
        wide += unit;
    }
    return wide;
}

class SourceKinds : public CliTest, public testing::WithParamInterface<SourceKindCase>
{
};

TEST_P(SourceKinds, AreFilteredOrRefusedByTheirBytes)
{
    write("in/x.bin", GetParam().content);
    const Outcome result = GetParam().walked ? run({"-r", "--filter=*", "in"}) : run({"in/x.bin"});
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.error, GetParam().error.empty() ? "" : "kovafilter-cli : " + GetParam().error + "\n");
    std::map<std::string, std::string> expected{{"x.bin", GetParam().content}};
    if (GetParam().result)
        expected.emplace("x_bin.lst", *GetParam().result);
    EXPECT_EQ(tree("in"), expected);
}

const std::string kBinary = std::string("\x01\x02\0\0\x93", 5) + "\n" + kListing;
const std::string kNulPadding(300, '\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceKinds,
    testing::Values(
        SourceKindCase{"Utf16", wideText("\xFF\xFE", kListing, 2, false), false, 1, std::nullopt,
                       "Texte UTF-16 refusé (le filtre lit du texte sur 8 bits) : « in/x.bin »"},
        SourceKindCase{"Utf16BigEndianInAWalk", wideText("\xFE\xFF", kListing, 2, true), true, 1, std::nullopt,
                       "Texte UTF-16 refusé (le filtre lit du texte sur 8 bits) : « in/x.bin »"},
        SourceKindCase{"Utf32", wideText(std::string("\xFF\xFE\0\0", 4), kListing, 4, false), false, 1,
                       std::nullopt, "Texte UTF-32 refusé (le filtre lit du texte sur 8 bits) : « in/x.bin »"},
        SourceKindCase{"BinaryInAWalk", kBinary, true, 0, std::nullopt, "Fichier binaire, ignoré : « in/x.bin »"},
        SourceKindCase{"BinaryNamedOnPurpose", kBinary, false, 0,
                       std::string("\x01\x02\0\0\x93", 5) + "\r\n" + kFiltered, ""},
        SourceKindCase{"NulPaddedListingInAWalk", kListing + kNulPadding, true, 0, kFiltered + kNulPadding + "\r\n",
                       ""},
        SourceKindCase{"CtrlZWithBytesAfterIt", kListing + "\x1A" + "reste\r\n", false, 0, kFiltered,
                       "« in/x.bin » : fin du texte au Ctrl-Z, 7 octets après lui non copiés"},
        SourceKindCase{"CtrlZAtTheEnd", kListing + "\x1A", true, 0, kFiltered, ""},
        // A CP/M text: the rest of its last disk record follows the Ctrl-Z.
        SourceKindCase{"RecordRestAfterTheCtrlZInAWalk", kListing + std::string("\x1A\0X", 3), true, 0, kFiltered,
                       "« in/x.bin » : fin du texte au Ctrl-Z, 2 octets après lui non copiés"},
        SourceKindCase{"Utf16MarkBeforeEightBitText", "\xFF\xFE" "ABC\r\n", false, 1, std::nullopt,
                       "Marque d'ordre des octets FF FE sans texte UTF-16 à sa suite, refusé : « in/x.bin »"}),
    test::caseName);

// A source replaced by its result loses what follows the Ctrl-Z that ends
// its text: more than padding there refuses the job, the source untouched
// and no backup made, however quiet the run, unless --drop-after-ctrl-z
// accepts the loss. A new file keeps the cut with its warning.
struct CtrlZInPlaceCase
{
    const char *name;
    QStringList arguments;
    std::string content;
    int exitCode;
    std::map<std::string, std::string> after;
    std::string error;
};

class CtrlZInPlace : public CliTest, public testing::WithParamInterface<CtrlZInPlaceCase>
{
};

TEST_P(CtrlZInPlace, ReplacesNoTextItWouldLose)
{
    write("in/s.lst", GetParam().content);
    const Outcome result = run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.error, "kovafilter-cli : " + GetParam().error + "\n");
    EXPECT_EQ(tree("in"), GetParam().after);
}

const std::string kStrayCtrlZ = "L1\nL2 A \x1ATAG\x1A B\nL3 lost\n";
const std::string kStrayCtrlZCut = "L1\r\nL2 A \r\n";
const std::string kStrayCtrlZRefused = "« in/s.lst » : le texte finit au Ctrl-Z, suivi de 11 octets (pas seulement du "
                                       "remplissage) que le remplacement perdrait ; fichier inchangé ; "
                                       "--drop-after-ctrl-z accepte cette perte";
const std::string kStrayCtrlZCutWarning = "« in/s.lst » : fin du texte au Ctrl-Z, 11 octets après lui non copiés";

INSTANTIATE_TEST_SUITE_P(
    Cases, CtrlZInPlace,
    testing::Values(
        CtrlZInPlaceCase{"InPlace", {"-i", "in/s.lst"}, kStrayCtrlZ, 1, {{"s.lst", kStrayCtrlZ}}, kStrayCtrlZRefused},
        CtrlZInPlaceCase{"InPlaceQuiet", {"-q", "-i", "in/s.lst"}, kStrayCtrlZ, 1, {{"s.lst", kStrayCtrlZ}},
                         kStrayCtrlZRefused},
        CtrlZInPlaceCase{"InPlaceWithABackup", {"-i", "--backup", "in/s.lst"}, kStrayCtrlZ, 1,
                         {{"s.lst", kStrayCtrlZ}}, kStrayCtrlZRefused},
        CtrlZInPlaceCase{"OutputOverTheSource", {"--output=in/s.lst", "in/s.lst"}, kStrayCtrlZ, 1,
                         {{"s.lst", kStrayCtrlZ}}, kStrayCtrlZRefused},
        CtrlZInPlaceCase{"CtrlZFirstInTheFile", {"-i", "in/s.lst"}, "\x1A" + kListing, 1, {{"s.lst", "\x1A" + kListing}},
                         "« in/s.lst » : le texte finit au Ctrl-Z, suivi de 86 octets (pas seulement du remplissage) "
                         "que le remplacement perdrait ; fichier inchangé ; --drop-after-ctrl-z accepte cette perte"},
        CtrlZInPlaceCase{"LossAccepted", {"-i", "--drop-after-ctrl-z", "in/s.lst"}, kStrayCtrlZ, 0,
                         {{"s.lst", kStrayCtrlZCut}}, kStrayCtrlZCutWarning},
        CtrlZInPlaceCase{"RecordPaddingAfterTheCtrlZ", {"-i", "in/s.lst"}, kListing + std::string("\x1A\0\0\x1A\r\n  ", 8),
                         0, {{"s.lst", kFiltered}}, "« in/s.lst » : fin du texte au Ctrl-Z, 7 octets après lui non copiés"},
        CtrlZInPlaceCase{"NewFile", {"in/s.lst"}, kStrayCtrlZ, 0, {{"s.lst", kStrayCtrlZ}, {"s_lst.lst", kStrayCtrlZCut}},
                         kStrayCtrlZCutWarning}),
    test::caseName);

// A new result takes its source's permissions less the umask, as cp gives
// a copy: a private listing stays private.
struct ModeCase
{
    const char *name;
    mode_t source;
    mode_t umask;
    mode_t result;
};

class ResultModes : public CliTest, public testing::WithParamInterface<ModeCase>
{
};

TEST_P(ResultModes, FollowTheSource)
{
    ASSERT_EQ(::chmod(path("prog.lst").c_str(), GetParam().source), 0);
    ASSERT_EQ(run({"prog.lst"}, {}, RLIM_INFINITY, GetParam().umask).exitCode, 0);
    struct stat result {};
    ASSERT_EQ(::stat(path("prog_lst.lst").c_str(), &result), 0);
    EXPECT_EQ(result.st_mode & 07777, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultModes,
                         testing::Values(ModeCase{"Private", 0600, 022, 0600}, ModeCase{"Public", 0644, 022, 0644},
                                         ModeCase{"GroupWritableLessTheUmask", 0664, 022, 0644},
                                         ModeCase{"ReadOnly", 0444, 022, 0444},
                                         ModeCase{"PrivateUmaskWins", 0644, 077, 0600}),
                         test::caseName);

// A dry run prints each source and its destination and writes nothing, not
// even a folder.
struct DryRunCase
{
    const char *name;
    QStringList arguments;
    std::string out;
};

class DryRuns : public CliTest, public testing::WithParamInterface<DryRunCase>
{
protected:
    DryRuns()
    {
        write("b.lst", kListing);
        write("tree/sub/c.asm", kListing);
    }
};

TEST_P(DryRuns, WriteNothing)
{
    const std::vector<std::string> before = entries();
    const std::map<std::string, std::string> files = tree();
    const Outcome result = run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(tree(), files);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DryRuns,
    testing::Values(
        DryRunCase{"BesideEachSource", {"-n", "prog.lst", "b.lst"}, "prog.lst -> prog_lst.lst\nb.lst -> b_lst.lst\n"},
        DryRunCase{"ToANamedFile", {"--dry-run", "--output=out.txt", "prog.lst"}, "prog.lst -> out.txt\n"},
        DryRunCase{"IntoAFolderNotMadeYet", {"-n", "-o", "out", "prog.lst"}, "prog.lst -> out/prog_lst.lst\n"},
        DryRunCase{"AWalk", {"-rn", "tree"}, "tree/sub/c.asm -> tree/sub/c_asm.lst\n"},
        DryRunCase{"InPlaceWithABackup",
                   {"-n", "-i", "--backup", "prog.lst"},
                   "prog.lst -> prog.lst (sauvegarde : prog.lst.bak)\n"},
        DryRunCase{"InPlaceNumbered",
                   {"-n", "-i", "--backup=numbered", "prog.lst"},
                   "prog.lst -> prog.lst (sauvegarde numérotée)\n"}),
    test::caseName);

// A preview prints the lines a run would cut, as grep prints matches, then
// the counts, each keyword told; it writes nothing anywhere.
const std::string kPreviewKeywords = "\\TITRE;\n\\ROUT:\n\\TITEL;\n";
const std::string kCutLines = "1:23:0000 3E 00  LD A,0  ; \\TITRE; Essai\n"
                              "3:23:0003 00     NOP     ; \\rout: Init\n";
const std::string kKeywordCounts = "  \\TITRE; : 1 coupée\n"
                                   "  \\ROUT: : 1 coupée\n"
                                   "  \\TITEL; : jamais retenu\n";
const std::string kPreviewCounts = "prog.lst : 3 lignes, 2 coupées, 86 octets lus\n"
                                   "Total : 1 fichier, 3 lignes, 2 coupées, 86 octets lus\n" +
    kKeywordCounts;
// grep's colours: line and column numbers green, separators cyan; the cut
// part dim and struck out, the keyword bold red.
const std::string kColon = "\33[36m\33[K:\33[m\33[K";
const std::string kColouredCutLines =
    "\33[32m\33[K1\33[m\33[K" + kColon + "\33[32m\33[K23\33[m\33[K" + kColon +
    "\33[2;9m\33[K0000 3E 00  LD A,0  ; \33[m\33[K\33[01;31m\33[K\\TITRE;\33[m\33[K Essai\n" +
    "\33[32m\33[K3\33[m\33[K" + kColon + "\33[32m\33[K23\33[m\33[K" + kColon +
    "\33[2;9m\33[K0003 00     NOP     ; \33[m\33[K\33[01;31m\33[K\\rout:\33[m\33[K Init\n";

struct PreviewCase
{
    const char *name;
    QStringList arguments;
    // Set: NO_COLOR has this value.
    const char *noColor;
    std::string input;
    std::string out;
};

class PreviewTest : public CliTest
{
protected:
    PreviewTest()
    {
        write("words.txt", kPreviewKeywords);
        write("b.lst", "RET\nx \\ROUT: y\n");
    }

    // Every entry under the test's folder, folders and FIFOs included, with
    // the content of files.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> entries;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(m_folder.root())) {
            const std::string name = entry.path().lexically_relative(m_folder.root()).native();
            entries[name] = entry.is_regular_file() ? readWholeFile(entry.path()) : "(not a file)";
        }
        return entries;
    }
};

class Previews : public PreviewTest, public testing::WithParamInterface<PreviewCase>
{
};

TEST_P(Previews, PrintTheCutLinesThenTheCountsAndWriteNothing)
{
    if (GetParam().noColor)
        m_environment.insert("NO_COLOR", GetParam().noColor);
    const std::map<std::string, std::string> before = everything();
    QStringList arguments{"--preview", "--keywords=words.txt"};
    arguments << GetParam().arguments;

    const Outcome first = run(arguments, GetParam().input);
    const Outcome second = run(arguments, GetParam().input);

    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.out, GetParam().out);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(second.exitCode, first.exitCode);
    EXPECT_EQ(second.out, first.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Previews,
    testing::Values(
        PreviewCase{"PlainThroughAPipe", {"prog.lst"}, nullptr, "", kCutLines + kPreviewCounts},
        PreviewCase{"ColourNever", {"--color=never", "prog.lst"}, nullptr, "", kCutLines + kPreviewCounts},
        PreviewCase{"ColourAlwaysThroughAPipe",
                    {"--color=always", "prog.lst"},
                    nullptr,
                    "",
                    kColouredCutLines + kPreviewCounts},
        PreviewCase{"ColourAloneIsAutoSoNoneThroughAPipe", {"--color", "prog.lst"}, nullptr, "", kCutLines + kPreviewCounts},
        PreviewCase{"ColourAlwaysDespiteNoColor",
                    {"--color=always", "prog.lst"},
                    "1",
                    "",
                    kColouredCutLines + kPreviewCounts},
        PreviewCase{"TwoSourcesNamed",
                    {"prog.lst", "b.lst"},
                    nullptr,
                    "",
                    "prog.lst:1:23:0000 3E 00  LD A,0  ; \\TITRE; Essai\n"
                    "prog.lst:3:23:0003 00     NOP     ; \\rout: Init\n"
                    "b.lst:2:3:x \\ROUT: y\n"
                    "prog.lst : 3 lignes, 2 coupées, 86 octets lus\n"
                    "b.lst : 2 lignes, 1 coupée, 15 octets lus\n"
                    "Total : 2 fichiers, 5 lignes, 3 coupées, 101 octets lus\n"
                    "  \\TITRE; : 1 coupée\n"
                    "  \\ROUT: : 2 coupées\n"
                    "  \\TITEL; : jamais retenu\n"},
        // Nothing is written, so standard input is one more source.
        PreviewCase{"StandardInputAmongSources",
                    {"-", "b.lst"},
                    nullptr,
                    kListing,
                    "-:1:23:0000 3E 00  LD A,0  ; \\TITRE; Essai\n"
                    "-:3:23:0003 00     NOP     ; \\rout: Init\n"
                    "b.lst:2:3:x \\ROUT: y\n"
                    "- : 3 lignes, 2 coupées, 86 octets lus\n"
                    "b.lst : 2 lignes, 1 coupée, 15 octets lus\n"
                    "Total : 2 fichiers, 5 lignes, 3 coupées, 101 octets lus\n"
                    "  \\TITRE; : 1 coupée\n"
                    "  \\ROUT: : 2 coupées\n"
                    "  \\TITEL; : jamais retenu\n"},
        PreviewCase{"StandardInput",
                    {"-"},
                    nullptr,
                    kListing,
                    kCutLines + "- : 3 lignes, 2 coupées, 86 octets lus\n"
                                "Total : 1 fichier, 3 lignes, 2 coupées, 86 octets lus\n" +
                        kKeywordCounts},
        PreviewCase{"CountsAlone", {"--stats", "prog.lst"}, nullptr, "", kPreviewCounts}),
    test::caseName);

// Auto colours a terminal, unless NO_COLOR or a dumb terminal says
// otherwise: the program runs on a pseudo-terminal that script(1) gives it.
TEST_F(PreviewTest, ColoursATerminalUnlessNoColorOrADumbTerminal)
{
    if (QStandardPaths::findExecutable("script").isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    const auto onATerminal = [this](const char *noColor, const char *term = "xterm") {
        m_environment.remove("NO_COLOR");
        if (noColor)
            m_environment.insert("NO_COLOR", noColor);
        m_environment.insert("TERM", term);
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.setWorkingDirectory(QString::fromStdString(m_folder.root()));
        process.start("script", {"-qec", QStringLiteral(KOVAFILTER_CLI_PATH) + " --preview prog.lst", "/dev/null"});
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        return process.readAllStandardOutput().toStdString();
    };
    const std::string keyword = "\33[01;31m\33[K\\TITRE;\33[m\33[K";

    EXPECT_THAT(onATerminal(nullptr), HasSubstr(keyword));
    EXPECT_THAT(onATerminal(""), HasSubstr(keyword)) << "an empty NO_COLOR is no choice";
    for (const std::string &plain : {onATerminal("1"), onATerminal(nullptr, "dumb")}) {
        EXPECT_THAT(plain, HasSubstr("0000 3E 00  LD A,0  ; \\TITRE; Essai"));
        EXPECT_THAT(plain, testing::Not(HasSubstr("\33[")));
    }
}

QJsonObject jsonOf(const std::string &text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// What a run would count: lines read, lines cut, by keyword, file by file.
QJsonObject runCounts(QJsonObject counts)
{
    for (const char *name : {"destination", "bytesWritten"})
        counts.remove(name);
    return counts;
}

TEST_F(PreviewTest, CountsAsARunCounts)
{
    write("tree/sub/c.asm", kListing + "\\B; x\n y \\B;\n");
    const QStringList sources{"--keywords=words.txt", "--stats=json", "prog.lst", "b.lst", "tree/sub/c.asm"};

    const QJsonObject preview = jsonOf(run(QStringList{"--preview"} + sources).out);
    const QJsonObject filtered = jsonOf(run(QStringList{"-o", "out"} + sources).out);

    ASSERT_EQ(filtered["files"].toArray().size(), 3);
    EXPECT_TRUE(preview["preview"].toBool());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(preview["files"][i].toObject(), runCounts(filtered["files"][i].toObject())) << i;
    QJsonObject total = preview["total"].toObject();
    total.remove("keywords");
    EXPECT_EQ(total, runCounts(filtered["total"].toObject()));
}

// Bad sources are refused as a run refuses them: the same messages, the same
// exit status; a walk leaves a binary file out as a run does.
struct BadSourceCase
{
    const char *name;
    QStringList arguments;
};

class BadPreviewSources : public PreviewTest, public testing::WithParamInterface<BadSourceCase>
{
protected:
    BadPreviewSources()
    {
        std::filesystem::create_directory(path("folder"));
        write("wide.lst", std::string("\xFF\xFE", 2) + std::string("a\0\n\0", 4));
        write("walk/x.bin", std::string("\x01\x02\0\0\x93\n", 6) + kListing);
        write("walk/a.lst", kListing);
        write("again/a.lst", kListing);
        write("again/a_lst.lst", kListing);
    }
};

TEST_P(BadPreviewSources, AreRefusedAsARunRefusesThem)
{
    const std::map<std::string, std::string> before = everything();
    const Outcome preview = run(QStringList{"--preview", "--stats"} + GetParam().arguments);
    EXPECT_EQ(everything(), before);

    const Outcome filtered = run(QStringList{"--stats"} + GetParam().arguments);

    EXPECT_NE(preview.error, "");
    EXPECT_EQ(preview.error, filtered.error);
    EXPECT_EQ(preview.exitCode, filtered.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPreviewSources,
    testing::Values(BadSourceCase{"Missing", {"missing.lst"}},
                    BadSourceCase{"MissingAmongOthers", {"prog.lst", "missing.lst", "b.lst"}},
                    BadSourceCase{"FolderWithoutAWalk", {"folder"}}, BadSourceCase{"Utf16", {"wide.lst"}},
                    BadSourceCase{"BinaryInAWalk", {"-r", "--filter=*", "walk"}},
                    // Refusals of the whole plan, though a preview writes
                    // nothing: a run would refuse it all.
                    BadSourceCase{"OneSourceTwice", {"prog.lst", "prog.lst"}},
                    BadSourceCase{"AnEarlierResultAmongTheSources", {"again/a.lst", "again/a_lst.lst"}}),
    test::caseName);

// A preview writes nothing, so two operands are never taken for a source
// and its destination as they once were: a missing second one is a missing
// source.
TEST_F(PreviewTest, TwoOperandsAreTwoSources)
{
    const Outcome result = run({"--preview", "--keywords=words.txt", "prog.lst", "new.lst"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "kovafilter-cli : Fichier source inexistant : « new.lst »\n");
    EXPECT_THAT(result.out, testing::StartsWith("prog.lst:1:23:"));
    EXPECT_FALSE(std::filesystem::exists(path("new.lst")));
}

TEST_F(PreviewTest, AFifoNamedOnPurposeIsReadOnce)
{
    ASSERT_EQ(::mkfifo(path("pipe.lst").c_str(), 0600), 0);
    QProcess writer;
    writer.setWorkingDirectory(QString::fromStdString(m_folder.root()));
    writer.start("sh", {"-c", "cat prog.lst > pipe.lst"});
    const Outcome result = run({"--preview", "--keywords=words.txt", "pipe.lst"});
    const bool written = writer.waitForFinished(10000);
    if (!written)
        writer.kill();
    EXPECT_TRUE(written) << "the program never opened the FIFO";
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_THAT(result.out, testing::StartsWith(kCutLines + "pipe.lst : 3 lignes, 2 coupées, 86 octets lus\n"));
}

mode_t modeOf(const std::string &path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A file replaced in place keeps its extended attributes and its ACL, as its
// backup (the old file itself) does.
TEST_F(CliTest, InPlaceKeepsTheExtendedAttributesAndTheAcl)
{
    ::chmod(path("prog.lst").c_str(), 0640);
    if (!test::setAttribute(path("prog.lst"), "user.origin", "listing")
        || !test::setAttribute(path("prog.lst"), test::kAccessAcl, test::kAclNobodyMayWrite))
        GTEST_SKIP() << "the file system refuses user attributes or ACLs: " << std::strerror(errno);

    const Outcome result = run({"-i", "--backup", "--stats=json", "prog.lst"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_FALSE(jsonOf(result.out)["files"][0].toObject().contains("warnings")) << result.out;
    EXPECT_EQ(readWholeFile(path("prog.lst")), kFiltered);
    for (const std::string file : {"prog.lst", "prog.lst.bak"}) {
        EXPECT_EQ(test::attributeOf(path(file), "user.origin"), "listing") << file;
        EXPECT_EQ(test::attributeOf(path(file), test::kAccessAcl), test::kAclNobodyMayWrite) << file;
        EXPECT_EQ(modeOf(path(file)), 0660u) << file;
    }
}

// Attributes the user's program may not copy: the file is replaced all the
// same, with a warning on standard error and in the JSON summary. The
// program runs as nobody when the test runs as root.
struct AttributesLostCase
{
    const char *name;
    QStringList arguments;
    // The file the run replaces, given the attribute, then the mode.
    const char *replaced;
    const char *attribute;
    mode_t mode;
    // Only root can give a file a security attribute to begin with.
    bool needsRoot;
    std::string warning;
};

class AttributesLost : public CliTest, public testing::WithParamInterface<AttributesLostCase>
{
protected:
    AttributesLost() { write("b.lst", kListing); }
};

TEST_P(AttributesLost, WarnAndTheFileIsReplaced)
{
    const AttributesLostCase &testCase = GetParam();
    if (testCase.needsRoot && !test::runsAsRoot())
        GTEST_SKIP() << "only root gives a file a security attribute";
    const std::string replaced = path(testCase.replaced);
    if (!std::filesystem::exists(replaced))
        write(testCase.replaced, "old result\n");
    if (!test::setAttribute(replaced, testCase.attribute, "1"))
        GTEST_SKIP() << "the file system refuses " << testCase.attribute << ": " << std::strerror(errno);
    ::chmod(replaced.c_str(), testCase.mode);
    if (test::runsAsRoot()) {
        test::handToNobody(m_folder.root());
        m_user = test::kNobody;
    }

    const Outcome result = run(testCase.arguments);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.error, "kovafilter-cli : " + testCase.warning + "\n");
    const QJsonArray files = jsonOf(result.out)["files"].toArray();
    const QJsonArray warnings = files[0].toObject()["warnings"].toArray();
    ASSERT_EQ(warnings.size(), 1) << result.out;
    EXPECT_EQ(warnings[0].toObject()["code"].toString().toStdString(), "xattrs-not-kept");
    EXPECT_EQ(warnings[0].toObject()["message"].toString().toStdString(), testCase.warning);
    EXPECT_FALSE(files[1].toObject().contains("warnings")) << result.out;
    ::chmod(replaced.c_str(), 0600);
    EXPECT_EQ(readWholeFile(replaced), kFiltered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttributesLost,
    testing::Values(
        AttributesLostCase{"UnreadableAttributeOfAFormerResult",
                           {"--stats=json", "prog.lst"},
                           "prog_lst.lst",
                           "user.unread",
                           0200,
                           false,
                           "« prog_lst.lst » remplacé sans ses attributs étendus (user.unread) : Permission refusée"},
        AttributesLostCase{"SecurityAttributeInPlace",
                           {"-i", "--stats=json", "prog.lst", "b.lst"},
                           "prog.lst",
                           "security.kovatest",
                           0666,
                           true,
                           "« prog.lst » remplacé sans ses attributs étendus (security.kovatest) : "
                           "Opération non permise"}),
    test::caseName);

} // namespace
} // namespace kova
