// Runs the built kovafilter-cli as a script would.
#include "platform/filesystem.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <map>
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

    std::vector<std::string> entriesIn(const std::string &folder) const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(path(folder)))
            names.push_back(entry.path().filename().native());
        std::sort(names.begin(), names.end());
        return names;
    }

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

TEST_F(CliTest, VersionAndEveryOptionFormWork)
{
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, testing::StartsWith("kovafilter-cli 1."));
    writeWholeFileAtomically(path("keywords.txt"), "RET\n");
    writeWholeFileAtomically(path("-x.lst"), kListing);
    EXPECT_EQ(run({"--keywords=keywords.txt", "--", "-x.lst", "-"}).out,
              "0000 3E 00  LD A,0  ; \\TITRE; Essai\r\nRET\r\n0003 00     NOP     ; \\rout: Init\r\n");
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

TEST_F(CliTest, KeptNameFromTheSettingsReplacesTheSource)
{
    writeWholeFileAtomically(path("kf.Ini"), "[KOVAFILTER]\r\nDest name modified=true\r\n");
    EXPECT_EQ(run({"--ini", "kf.Ini", "prog.lst"}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("prog.lst")), kFiltered);
    EXPECT_EQ(entries(), (std::vector<std::string>{"kf.Ini", "prog.lst"}));
}

TEST_F(CliTest, ABadBooleanInTheSettingsNamesTheFile)
{
    writeWholeFileAtomically(path("kf.Ini"), "[KOVAFILTER]\r\nDest name modified=peut-être\r\n");
    const Outcome result = run({"--ini", "kf.Ini", "prog.lst"});
    EXPECT_EQ(result.exitCode, 1);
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

    void write(const std::string &relative, const std::string &content) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        writeWholeFileAtomically(path(relative), content);
    }

    // Every file under folder, with its content.
    std::map<std::string, std::string> tree(const std::string &folder) const
    {
        std::map<std::string, std::string> files;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(path(folder))) {
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(path(folder)).native()] = readWholeFile(entry.path());
        }
        return files;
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
                            "écriraient « out/a_lst.lst »\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"other", "prog.lst", "tree"}));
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
    EXPECT_EQ(run({"-ri", "--backup=.orig", "tree/sub/deep"}).exitCode, 0);
    EXPECT_EQ(entriesIn("tree/sub/deep"), (std::vector<std::string>{"d.lst", "d.lst.orig"}));
    EXPECT_EQ(readWholeFile(path("tree/sub/deep/d.lst.orig")), before.at("sub/deep/d.lst"));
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
              "{\"files\":["
              "{\"source\":\"prog.lst\",\"destination\":\"prog_lst.lst\",\"lines\":3,\"cut\":2,\"bytesRead\":86,"
              "\"bytesWritten\":45,\"cutByKeyword\":[{\"keyword\":\"\\\\TITRE;\",\"lines\":1},"
              "{\"keyword\":\"\\\\ROUT:\",\"lines\":1}]},"
              "{\"source\":\"mixed.lst\",\"destination\":\"mixed_lst.lst\",\"lines\":5,\"cut\":2,\"bytesRead\":58,"
              "\"bytesWritten\":52,\"cutByKeyword\":[{\"keyword\":\"\\\\B;\",\"lines\":1},"
              "{\"keyword\":\"\\\\VAR:\",\"lines\":1}]},"
              "{\"source\":\"missing.lst\",\"destination\":\"missing_lst.lst\","
              "\"error\":\"Fichier source inexistant : « missing.lst »\"}],"
              "\"total\":{\"files\":3,\"failed\":1,\"lines\":8,\"cut\":4,\"bytesRead\":144,\"bytesWritten\":97,"
              "\"cutByKeyword\":[{\"keyword\":\"\\\\TITRE;\",\"lines\":1},{\"keyword\":\"\\\\B;\",\"lines\":1},"
              "{\"keyword\":\"\\\\ROUT:\",\"lines\":1},{\"keyword\":\"\\\\VAR:\",\"lines\":1}]}}\n");
}

TEST_F(CliStatsTest, SummaryKeepsOutOfAFilteredTextOnStandardOutput)
{
    const Outcome result = run({"--stats", "prog.lst", "-"});
    EXPECT_EQ(result.out, kFiltered);
    EXPECT_EQ(result.error, "prog.lst : 3 lignes, 2 coupées, 86 octets lus, 45 écrits\n"
                            "Total : 1 fichier, 3 lignes, 2 coupées, 86 octets lus, 45 écrits\n"
                            "  \\TITRE; : 1 coupée\n"
                            "  \\ROUT: : 1 coupée\n");
}

TEST_F(CliStatsTest, QuietPrintsOnlyErrors)
{
    const Outcome result = run({"-q", "prog.lst", "mixed.lst", "missing.lst"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.error, "kovafilter-cli : Fichier source inexistant : « missing.lst »\n");
}

TEST_F(CliTest, HelpPrintsTheUsage)
{
    const Outcome result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, HasSubstr("Usage : kovafilter-cli"));
}

} // namespace
} // namespace kova
