// Keyword and settings files as editors write them, given to the built
// programs: the command-line filter refuses a file it cannot use before
// anything runs; the window program says so once, runs its job with the
// settings in memory and leaves that file as it was.
#include "support/casename.h"
#include "support/programrun.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kova {
namespace {

using test::PrintTo;

using namespace std::string_literals;
using test::ProgramOutcome;
using testing::HasSubstr;

const std::string kListing = "0000 3E 00  LD A,0  ; \\TITRE; Essai\n0002 C9     RET\n";
// As the 26 default keywords filter it.
const std::string kFilteredByDefault = "\\TITRE; Essai\r\n0002 C9     RET\r\n";
// As the one keyword RET filters it.
const std::string kFilteredAtRet = "0000 3E 00  LD A,0  ; \\TITRE; Essai\r\nRET\r\n";

// The most either program reads of a settings file.
constexpr std::size_t kReadLimit = std::size_t{16} << 20;

const std::string kWideText = " ; enregistrez-le en UTF-8 ou en Latin-1";
const std::string kNulByte = "il contient un octet nul : ce n'est pas un texte (UTF-16 sans marque, ou données binaires)";
const std::string kNotRegular = "ce n'est pas un fichier ordinaire";

std::size_t occurrences(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// What a keyword or settings path holds.
enum class Holding { Text, Nothing, Folder, Fifo, Device, OverTheLimit };

struct FileCase
{
    const char *name;
    Holding holding;
    std::string reason;   // what the programs say of the file
    std::string content = {};  // of a Text
};

class SettingsFilesTest : public testing::Test
{
protected:
    SettingsFilesTest() { write("prog.lst", kListing); }

    std::string path(const std::string &name) const { return m_folder.path(name); }
    std::vector<std::string> entries() const { return m_folder.entries(); }

    void write(const std::string &name, const std::string &content) const
    {
        std::ofstream(path(name), std::ios::binary) << content;
    }

    std::string read(const std::string &name) const
    {
        std::ifstream file(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    void place(const std::string &name, const FileCase &c) const
    {
        switch (c.holding) {
        case Holding::Text:
            write(name, c.content);
            break;
        case Holding::Nothing:
            break;
        case Holding::Folder:
            std::filesystem::create_directory(path(name));
            break;
        case Holding::Fifo:
            ::mkfifo(path(name).c_str(), 0600);
            break;
        case Holding::Device:
            std::filesystem::create_symlink("/dev/zero", path(name));
            break;
        case Holding::OverTheLimit:
            write(name, "[KEYWORD]\r\n0=RET\r\n");
            std::filesystem::resize_file(path(name), kReadLimit + 1);
            break;
        }
    }

    // What name holds, to see that nothing replaced it.
    std::string state(const std::string &name) const
    {
        const auto status = std::filesystem::symlink_status(path(name));
        if (std::filesystem::is_regular_file(status))
            return std::to_string(std::filesystem::file_size(path(name))) + " bytes: " + read(name).substr(0, 64);
        return "type " + std::to_string(static_cast<int>(status.type()));
    }

    ProgramOutcome cli(const QStringList &arguments) const
    {
        return test::runProgram(QStringLiteral(KOVAFILTER_CLI_PATH), arguments, m_folder.root(), kTimeLimitMs);
    }

#ifdef KOVAFILTER_PATH
    // The automatic run over prog.lst with the settings file name.
    ProgramOutcome automaticRun(const std::string &settings) const
    {
        return test::runProgram(QStringLiteral(KOVAFILTER_PATH),
                                {QString::fromStdString("IniFile=" + path(settings)), QString::fromStdString(path("prog.lst"))},
                                m_folder.root(), kTimeLimitMs);
    }
#endif

    // A program that opens a FIFO waits for its writer: it fails here instead.
    static constexpr int kTimeLimitMs = 30000;

    test::TempFolder m_folder;
};

// Files that neither program can take as settings. The window creates a
// missing one; the command line refuses it (see below).
const FileCase kUnusableSettings[] = {
    {"Utf16WithItsMark", Holding::Text, "il est écrit en UTF-16" + kWideText,
     "\xFF\xFE[\0K\0E\0Y\0W\0O\0R\0D\0]\0\r\0\n\0""0\0=\0R\0E\0T\0"s},
    {"Utf16WithoutAMark", Holding::Text, kNulByte, "[\0K\0E\0Y\0W\0O\0R\0D\0]\0\r\0\n\0""0\0=\0R\0E\0T\0"s},
    {"Utf32WithItsMark", Holding::Text, "il est écrit en UTF-32" + kWideText, "\xFF\xFE\0\0[\0\0\0K\0\0\0]\0\0\0"s},
    {"NulBeforeMoreKeywords", Holding::Text, kNulByte, "[KEYWORD]\r\n0=RET\r\n\0\r\n1=LD\r\n"s},
    {"Listing", Holding::Text, "ce n'est pas un fichier de paramètres (aucune ligne de section « [...] »)", kListing},
    {"BinaryData", Holding::Text, kNulByte, "\x7F" "ELF\x02\x01\x01\0\0\0\0\0[KEYWORD]\r\n"s},
    {"Folder", Holding::Folder, "c'est un dossier"},
    {"Fifo", Holding::Fifo, kNotRegular},
    {"Device", Holding::Device, kNotRegular},
    {"OverTheLimit", Holding::OverTheLimit, "il dépasse la taille permise (16 Mio)"},
};

class CliSettingsRefused : public SettingsFilesTest, public testing::WithParamInterface<FileCase>
{
};

TEST_P(CliSettingsRefused, EndsWithUsageStatusBeforeAnythingRuns)
{
    place("kf.Ini", GetParam());
    const std::string before = state("kf.Ini");

    const ProgramOutcome result = cli({"--ini", "kf.Ini", "prog.lst"});

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.error, HasSubstr("--ini : "));
    EXPECT_THAT(result.error, HasSubstr("« kf.Ini » : " + GetParam().reason));
    EXPECT_EQ(occurrences(result.error, "\n"), 1u) << result.error;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(entries(), (std::vector<std::string>{"kf.Ini", "prog.lst"})) << "no listing filtered";
    EXPECT_EQ(state("kf.Ini"), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliSettingsRefused, testing::ValuesIn(kUnusableSettings), test::caseName);

const FileCase kUnusableKeywords[] = {
    {"Missing", Holding::Nothing, "« k.txt » : "},
    {"Utf16WithItsMark", Holding::Text, "« k.txt » : il est écrit en UTF-16" + kWideText, "\xFF\xFER\0E\0T\0\r\0\n\0"s},
    {"Utf16WithoutAMark", Holding::Text, "« k.txt » : " + kNulByte, "R\0E\0T\0\r\0\n\0"s},
    {"Utf32WithItsMark", Holding::Text, "« k.txt » : il est écrit en UTF-32" + kWideText, "\xFF\xFE\0\0R\0\0\0"s},
    {"NulBeforeMoreKeywords", Holding::Text, "« k.txt » : " + kNulByte, "RET\r\n\0LD\r\n"s},
    {"Folder", Holding::Folder, "« k.txt » : "},
};

class CliKeywordsRefused : public SettingsFilesTest, public testing::WithParamInterface<FileCase>
{
};

TEST_P(CliKeywordsRefused, EndWithUsageStatusBeforeAnythingRuns)
{
    place("k.txt", GetParam());

    const ProgramOutcome result = cli({"--keywords", "k.txt", "prog.lst"});

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.error, HasSubstr("--keywords : "));
    EXPECT_THAT(result.error, HasSubstr(GetParam().reason));
    EXPECT_EQ(occurrences(result.error, "\n"), 1u) << result.error;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(path("prog_lst.lst")));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliKeywordsRefused, testing::ValuesIn(kUnusableKeywords), test::caseName);

TEST_F(SettingsFilesTest, CliRefusesAMissingSettingsFile)
{
    const ProgramOutcome result = cli({"--ini", "none.Ini", "prog.lst"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.error, HasSubstr("--ini : Impossible d'ouvrir le fichier « none.Ini » : "));
    EXPECT_EQ(entries(), std::vector<std::string>{"prog.lst"});
}

// The mark some editors put first is no part of the first keyword.
TEST_F(SettingsFilesTest, CliSkipsTheUtf8MarkOfKeywordAndSettingsFiles)
{
    write("k.txt", "\xEF\xBB\xBFRET\r\n");
    write("kf.Ini", "\xEF\xBB\xBF[KEYWORD]\r\n0=RET\r\n");

    const ProgramOutcome keywords = cli({"--keywords", "k.txt", "--output=-", "prog.lst"});
    EXPECT_EQ(keywords.exitCode, 0) << keywords.error;
    EXPECT_EQ(keywords.out, kFilteredAtRet);

    const ProgramOutcome settings = cli({"--ini", "kf.Ini", "--output=-", "prog.lst"});
    EXPECT_EQ(settings.exitCode, 0) << settings.error;
    EXPECT_EQ(settings.out, kFilteredAtRet);
    EXPECT_EQ(read("kf.Ini"), "\xEF\xBB\xBF[KEYWORD]\r\n0=RET\r\n");
}

#ifdef KOVAFILTER_PATH

class WindowSettingsRefused : public SettingsFilesTest, public testing::WithParamInterface<FileCase>
{
};

TEST_P(WindowSettingsRefused, AreSaidOnceAndTheJobRunsWithoutTouchingThem)
{
    place("kf.Ini", GetParam());
    const std::string before = state("kf.Ini");

    const ProgramOutcome result = automaticRun("kf.Ini");

    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(occurrences(result.error, "« " + path("kf.Ini") + " »"), 1u) << result.error;
    EXPECT_THAT(result.error, HasSubstr(GetParam().reason + " ; les paramètres restent en mémoire, ce fichier n'est pas remplacé"));
    EXPECT_EQ(occurrences(result.error, "Début du traitement"), 1u) << result.error;
    EXPECT_EQ(read("prog_lst.lst"), kFilteredByDefault) << "the job ran with the default keywords";
    EXPECT_EQ(state("kf.Ini"), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowSettingsRefused, testing::ValuesIn(kUnusableSettings), test::caseName);

// Read without the mark, written back in the program's own form, without it.
TEST_F(SettingsFilesTest, WindowSkipsTheUtf8MarkOfItsSettingsFile)
{
    write("kf.Ini", "\xEF\xBB\xBF[KEYWORD]\r\n0=RET\r\n");

    const ProgramOutcome result = automaticRun("kf.Ini");

    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(read("prog_lst.lst"), kFilteredAtRet);
    const std::string written = read("kf.Ini");
    EXPECT_THAT(written, testing::StartsWith("[KEYWORD]\r\n0=RET\r\n"));
    EXPECT_THAT(written, HasSubstr("\r\n[KOVAFILTER]\r\n"));
}

// An LF file at the size the programs read would grow past it with CR LF:
// the window refuses each write, runs its job with the file's keywords and
// leaves the file for the command line to read.
TEST_F(SettingsFilesTest, WindowNeverWritesItsSettingsFilePastWhatIsRead)
{
    const std::string start = "[KEYWORD]\n0=RET\n\n[PAD]\nv=";
    write("kf.Ini", start + std::string(kReadLimit - start.size() - 1, 'x') + "\n");
    const std::string before = state("kf.Ini");

    const ProgramOutcome result = automaticRun("kf.Ini");

    EXPECT_EQ(result.exitCode, 1) << "its last write failed";
    EXPECT_THAT(result.error, HasSubstr("Erreur d'écriture du fichier « " + path("kf.Ini") + " » : il ferait "));
    EXPECT_THAT(result.error,
                HasSubstr(" octets, plus que la taille permise à la lecture (16 Mio) : il n'est pas remplacé"));
    EXPECT_EQ(read("prog_lst.lst"), kFilteredAtRet);
    EXPECT_EQ(state("kf.Ini"), before);

    const ProgramOutcome cliRun = cli({"--ini", "kf.Ini", "--output=-", "prog.lst"});
    EXPECT_EQ(cliRun.exitCode, 0) << cliRun.error;
    EXPECT_EQ(cliRun.out, kFilteredAtRet);
}

// The end of the run leaves the file as the window reads it: no comment, no
// blank before "=", also in a section the window does not know.
TEST_F(SettingsFilesTest, WindowLeavesItsSettingsFileNormalised)
{
    write("kf.Ini", "; r\xE9glages\r\n[KEYWORD]\r\n0=RET\r\n\r\n[AUTRE]\r\nk x =1\r\n; note\r\n");

    const ProgramOutcome result = automaticRun("kf.Ini");

    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(read("prog_lst.lst"), kFilteredAtRet);
    EXPECT_THAT(read("kf.Ini"),
                testing::StartsWith("[KEYWORD]\r\n0=RET\r\n\r\n[AUTRE]\r\nkx=1\r\n\r\n[KOVAFILTER]\r\n"));
}

#endif

} // namespace
} // namespace kova
