// kovafilter-cli's dry run gives the verdict of the run it stands for, and its
// JSON summary is a document a strict reader takes, whose codes a script
// switches on: each case runs with -n first (which must write nothing), then
// for real, and both summaries must say the same of every file.

#include "support/casename.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"
#include "text/utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kova {
namespace {

using test::PrintTo;

const std::string kListing = "0000 3E 00  LD A,0  ; \\TITRE; Essai\n0002 C9     RET\n";

class Tree
{
public:
    // Names that are not UTF-8 do not survive QDir's removal: removed here.
    ~Tree() { std::filesystem::remove_all(root()); }

    std::string path(const std::string &relative) const { return m_folder.path(relative); }
    std::string root() const { return m_folder.root(); }

    void write(const std::string &relative, const std::string &content = kListing) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << content;
    }

    // Every entry under the folder, with the content of each file.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> entries;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root())) {
            std::ostringstream content;
            if (entry.is_regular_file() && !entry.is_symlink())
                content << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            entries[entry.path().lexically_relative(root()).native()] = content.str();
        }
        return entries;
    }

private:
    test::TempFolder m_folder;
};

struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    std::string error;
};

CliRun runCli(const Tree &tree, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(tree.root()));
    process.start(KOVAFILTER_CLI_PATH, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError().toStdString()};
}

// What a summary says of each file: its source, then "done", or the code of
// why it failed or was skipped.
std::vector<std::string> verdictOf(const QJsonDocument &summary)
{
    std::vector<std::string> verdict;
    for (const QJsonValue &file : summary.object().value("files").toArray()) {
        const QJsonObject entry = file.toObject();
        std::string state = "done";
        if (entry.contains("error"))
            state = "failed:" + entry.value("code").toString().toStdString();
        else if (entry.contains("skipped"))
            state = "skipped:" + entry.value("code").toString().toStdString();
        verdict.push_back(entry.value("source").toString().toStdString() + " " + state);
    }
    return verdict;
}

// The document as a strict reader takes it: well-formed UTF-8 throughout,
// valid JSON, of a known version.
QJsonDocument strictlyRead(const QByteArray &out)
{
    EXPECT_TRUE(isValidUtf8(std::string_view(out.constData(), static_cast<std::size_t>(out.size())))) << out.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    EXPECT_EQ(document.object().value("version").toInt(), 1) << out.toStdString();
    return document;
}

struct VerdictCase
{
    const char *name;
    std::function<void(const Tree &)> make;
    QStringList arguments;
    int exitCode;
    std::vector<std::string> verdict;
    bool needsRoot = false;
};

const VerdictCase kVerdicts[] = {
    {"PlainFile", [](const Tree &tree) { tree.write("a.lst"); }, {"a.lst"}, 0, {"a.lst done"}},
    {"MissingSource",
     [](const Tree &tree) {
         tree.write("a.lst");
         tree.write("b.lst");
     },
     {"a.lst", "b.lst", "gone.lst"},
     1,
     {"a.lst done", "b.lst done", "gone.lst failed:missing"}},
    {"Utf16Text",
     [](const Tree &tree) { tree.write("u16.lst", std::string("\xFF\xFE" "a\0b\0\n\0", 8)); },
     {"u16.lst"},
     1,
     {"u16.lst failed:utf16"}},
    {"BackupNameTaken",
     [](const Tree &tree) {
         tree.write("a.lst");
         tree.write("a.lst.bak", "older");
     },
     {"-i", "--backup", "a.lst"},
     1,
     {"a.lst failed:backup-exists"}},
    {"StrayCtrlZInPlace",
     [](const Tree &tree) { tree.write("a.lst", "L1\nL2 A \x1ATAG\x1A B\nL3 lost\n"); },
     {"-i", "a.lst"},
     1,
     {"a.lst failed:text-after-ctrl-z-in-place"}},
    {"BinaryFileInAWalk",
     [](const Tree &tree) {
         tree.write("listings/a.lst");
         tree.write("listings/b.lst", std::string("\x7F" "ELF\0\0\x01\x02", 8));
     },
     {"-r", "-o", "clean", "listings"},
     0,
     {"listings/a.lst done", "listings/b.lst skipped:binary"}},
    {"AnotherUsersLinkAtTheDestination",
     [](const Tree &tree) {
         tree.write("sticky/t.lst");
         ::chmod(tree.path("sticky").c_str(), 01777);
         std::filesystem::create_symlink(tree.path("theirs.txt"), tree.path("sticky/t_lst.lst"));
         if (::lchown(tree.path("sticky/t_lst.lst").c_str(), test::kNobody, test::kNoGroup) != 0)
             ADD_FAILURE() << "lchown";
     },
     {"sticky/t.lst"},
     1,
     {"sticky/t.lst failed:link-refused"},
     true},
};

class DryRunVerdict : public testing::TestWithParam<VerdictCase>
{
};

TEST_P(DryRunVerdict, IsTheRunsVerdict)
{
    const VerdictCase &c = GetParam();
    if (c.needsRoot && !test::runsAsRoot())
        GTEST_SKIP() << "only root can give a link to another user";
    Tree tree;
    c.make(tree);
    const auto before = tree.everything();

    const CliRun dry = runCli(tree, QStringList{"-n", "--stats=json"} + c.arguments);
    EXPECT_EQ(tree.everything(), before) << "a dry run writes nothing";
    const CliRun run = runCli(tree, QStringList{"--stats=json"} + c.arguments);

    EXPECT_EQ(dry.exitCode, c.exitCode) << dry.error;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.error;
    const QJsonDocument drySummary = strictlyRead(dry.out);
    EXPECT_TRUE(drySummary.object().value("dryRun").toBool());
    EXPECT_EQ(verdictOf(drySummary), c.verdict);
    EXPECT_EQ(verdictOf(strictlyRead(run.out)), c.verdict);
    EXPECT_EQ(dry.error, run.error) << "the dry run reports what the run reports";
}

INSTANTIATE_TEST_SUITE_P(Cases, DryRunVerdict, testing::ValuesIn(kVerdicts), test::caseName);

// The text plan: one line for each file the run would do, the others
// reported on standard error as the run reports them.
TEST(DryRunPlan, ListsOnlyWhatTheRunWouldDo)
{
    Tree tree;
    tree.write("a.lst");
    tree.write("u16.lst", std::string("\xFF\xFE" "a\0", 4));

    const CliRun dry = runCli(tree, {"-n", "a.lst", "u16.lst"});

    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_EQ(dry.out.toStdString(), "a.lst -> a_lst.lst\n");
    EXPECT_THAT(dry.error, testing::HasSubstr("u16.lst"));
}

// Names and keywords that are not UTF-8 come as text a strict reader takes,
// with their very bytes in base64 beside them: two keywords that differ only
// by their encoding stay two.
TEST(JsonSummary, KeepsEveryByteOfNamesAndKeywords)
{
    Tree tree;
    const std::string surrogateName = "\xED\xA0\x80.lst";
    const std::string overlongName = "\xE0\x80\xAF.lst";
    tree.write(surrogateName, "x \xC3\xA9t\xC3\xA9 1\ny \xE9t\xE9 2\n");
    tree.write(overlongName);
    tree.write("words.txt", "\xC3\xA9t\xC3\xA9\n\xE9t\xE9\n");

    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(tree.root()));
    process.start("sh", {"-c",
                         "exec \"$0\" --stats=json --keywords=words.txt \"$(printf '\\355\\240\\200.lst')\" "
                         "\"$(printf '\\340\\200\\257.lst')\"",
                         KOVAFILTER_CLI_PATH});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QJsonObject summary = strictlyRead(out).object();
    const QJsonArray files = summary.value("files").toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(QByteArray::fromBase64(files[0].toObject().value("sourceBase64").toString().toLatin1()).toStdString(),
              surrogateName);
    EXPECT_EQ(QByteArray::fromBase64(files[1].toObject().value("sourceBase64").toString().toLatin1()).toStdString(),
              overlongName);
    std::vector<std::string> keywords;
    for (const QJsonValue &cut : summary.value("total").toObject().value("cutByKeyword").toArray()) {
        const QJsonObject keyword = cut.toObject();
        keywords.push_back(keyword.contains("keywordBase64")
                               ? QByteArray::fromBase64(keyword.value("keywordBase64").toString().toLatin1()).toStdString()
                               : keyword.value("keyword").toString().toStdString());
    }
    EXPECT_EQ(keywords, (std::vector<std::string>{"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"}));
}

// A warning is in the document too, with its code.
TEST(JsonSummary, CarriesWarnings)
{
    Tree tree;
    tree.write("a.lst", "line ; \\TITRE; x\n\x1A" "after the end");

    const CliRun run = runCli(tree, {"--stats=json", "a.lst"});

    ASSERT_EQ(run.exitCode, 0) << run.error;
    const QJsonArray warnings =
        strictlyRead(run.out).object().value("files").toArray()[0].toObject().value("warnings").toArray();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].toObject().value("code").toString(), "text-after-ctrl-z");
}

} // namespace
} // namespace kova
