// Both built programs on a shared system: another user's link at the
// destination, another program saving or cutting a file while a job works
// on it, settings that would turn a run into an in-place one, and the
// backup of a run that was killed before it replaced its file. The races are
// driven by the programs' test pause (KOVA_TEST_PAUSE), never by timing.

#include "support/casename.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {
namespace {

using testing::HasSubstr;

const std::string kListing = "0000 3E 00  LD A,0  ; \\TITRE; Essai\n"
                             "0002 C9     RET\n";
const std::string kFiltered = "\\TITRE; Essai\r\n0002 C9     RET\r\n";
const std::string kSavedMeanwhile = "saved by another program\n";

enum class Entry { CommandLine, Window };

struct Outcome
{
    int exitCode = -1;
    std::string error;
};

class SharedSystemTest : public testing::Test
{
protected:
    std::string path(const std::string &relative) const { return m_folder.path(relative); }

    void write(const std::string &relative, const std::string &content) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << content;
    }

    std::string read(const std::string &relative) const
    {
        std::ifstream file(path(relative), std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }

    bool exists(const std::string &relative) const
    {
        return std::filesystem::exists(std::filesystem::symlink_status(path(relative)));
    }

    // The window program's settings for a job in place: the destination is
    // the source's folder and the name is kept.
    void writeInPlaceWindowSettings() const
    {
        write("kova.ini", "[KOVAFILTER]\r\nDest name modified=True\r\nDest. path eq Src. path=True\r\n");
    }

    // The program of entry run on the arguments, in the test's folder, with
    // no display; the window program reads the test's own settings file.
    // meanwhile, when given, runs while the program is stopped at pauseAt.
    Outcome run(Entry entry, QStringList arguments, const char *pauseAt = nullptr,
                const std::function<void()> &meanwhile = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KOVA_TEST_PAUSE"})
            environment.remove(QString::fromLatin1(name));
        if (pauseAt)
            environment.insert("KOVA_TEST_PAUSE", pauseAt);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(m_folder.root()));
        if (entry == Entry::Window) {
            arguments.prepend(QString::fromStdString("IniFile=" + path("kova.ini")));
            process.start(KOVAFILTER_PATH, arguments);
        } else {
            process.start(KOVAFILTER_CLI_PATH, arguments);
        }
        process.closeWriteChannel();
        process.waitForStarted();
        if (pauseAt) {
            const pid_t pid = static_cast<pid_t>(process.processId());
            EXPECT_TRUE(waitUntilStopped(pid, process)) << "the program never reached " << pauseAt;
            if (meanwhile)
                meanwhile();
            ::kill(pid, SIGCONT);
        }
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError().toStdString()};
    }

    // A program that pauses stops itself: its state in /proc turns to T.
    static bool waitUntilStopped(pid_t pid, QProcess &process)
    {
        const std::string statPath = "/proc/" + std::to_string(pid) + "/stat";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline && process.state() == QProcess::Running) {
            std::ifstream stat(statPath);
            std::string line;
            std::getline(stat, line);
            const std::size_t state = line.rfind(") ");
            if (state != std::string::npos && line.compare(state + 2, 1, "T") == 0)
                return true;
            std::this_thread::yield();
        }
        return false;
    }

    // Another program saves the file as editors do: a new file renamed over it.
    void saveAsAnEditorDoes(const std::string &relative) const
    {
        write(relative + ".editor-tmp", kSavedMeanwhile);
        std::filesystem::rename(path(relative + ".editor-tmp"), path(relative));
    }

    test::TempFolder m_folder;
};

struct EntryCase
{
    const char *name;
    Entry entry;
};

const EntryCase kEntries[] = {{"CommandLine", Entry::CommandLine}, {"Window", Entry::Window}};

class EachEntryTest : public SharedSystemTest, public testing::WithParamInterface<EntryCase>
{
protected:
    Entry entry() const { return GetParam().entry; }

    // The arguments of a job in place on source: -i with a backup for the
    // command line, the kept name in the source's folder for the window.
    QStringList inPlace(const std::string &source) const
    {
        if (entry() == Entry::Window) {
            writeInPlaceWindowSettings();
            return {QString::fromStdString(source)};
        }
        return {"-i", "--backup", QString::fromStdString(source)};
    }

    // The arguments of a job from source to a new file.
    QStringList toNewFile(const std::string &source, const std::string &destination) const
    {
        if (entry() == Entry::Window)
            return {QString::fromStdString(source)};
        return {"--output=" + QString::fromStdString(destination), QString::fromStdString(source)};
    }
};

// An editor's save made while the job works is never thrown away, and the
// backup never keeps it in place of the original.
TEST_P(EachEntryTest, ASaveMadeDuringAnInPlaceJobIsKept)
{
    write("big.lst", kListing);

    const Outcome outcome = run(entry(), inPlace("big.lst"), "replacing", [&] { saveAsAnEditorDoes("big.lst"); });

    EXPECT_EQ(outcome.exitCode, 1) << outcome.error;
    EXPECT_THAT(outcome.error, HasSubstr("big.lst » modifié pendant le traitement"));
    EXPECT_EQ(read("big.lst"), kSavedMeanwhile);
    EXPECT_FALSE(exists("big.lst.bak"));
}

// A source cut while it is read gives no torn result.
TEST_P(EachEntryTest, ASourceCutWhileReadGivesNoResult)
{
    std::string listing;
    while (listing.size() < (std::size_t{8} << 20))
        listing += kListing;
    write("src.lst", listing);

    const Outcome outcome = run(entry(), toNewFile("src.lst", "src_lst.lst"), "reading",
                                [&] { std::filesystem::resize_file(path("src.lst"), 100); });

    EXPECT_EQ(outcome.exitCode, 1) << outcome.error;
    EXPECT_THAT(outcome.error, HasSubstr("src.lst » modifié pendant le traitement"));
    EXPECT_FALSE(exists("src_lst.lst"));
}

// The kernel's rule for links in sticky folders that everyone may write:
// another user's link there is never followed, its target never written, a
// dangling one never creates its target.
TEST_P(EachEntryTest, AnotherUsersLinkInAStickyFolderIsRefused)
{
    if (!test::runsAsRoot())
        GTEST_SKIP() << "only root can give a link to another user";
    write("sticky/t.lst", kListing);
    ASSERT_EQ(::chmod(path("sticky").c_str(), 01777), 0);
    write("roots.txt", "root's own file\n");
    for (const char *target : {"roots.txt", "created.txt"}) {
        SCOPED_TRACE(target);
        std::filesystem::remove(path("sticky/t_lst.lst"));
        std::filesystem::create_symlink(path(target), path("sticky/t_lst.lst"));
        ASSERT_EQ(::lchown(path("sticky/t_lst.lst").c_str(), test::kNobody, test::kNoGroup), 0);

        const Outcome outcome = run(entry(), toNewFile("sticky/t.lst", "sticky/t_lst.lst"));

        EXPECT_EQ(outcome.exitCode, 1) << outcome.error;
        EXPECT_THAT(outcome.error, HasSubstr("sticky/t_lst.lst » appartient à un autre utilisateur"));
        EXPECT_EQ(read("roots.txt"), "root's own file\n");
        EXPECT_FALSE(exists("created.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, EachEntryTest, testing::ValuesIn(kEntries), test::caseName);

// A link of the user's own, or of the folder's owner, is followed as the
// kernel follows it; so is any link outside a sticky folder.
TEST_F(SharedSystemTest, LinksTheKernelWouldFollowAreFollowed)
{
    write("open/a.lst", kListing);
    write("sticky/a.lst", kListing);
    ASSERT_EQ(::chmod(path("sticky").c_str(), 01777), 0);
    std::filesystem::create_symlink(path("mine.txt"), path("sticky/a_lst.lst"));
    std::filesystem::create_symlink(path("theirs.txt"), path("open/a_lst.lst"));
    if (test::runsAsRoot())
        ASSERT_EQ(::lchown(path("open/a_lst.lst").c_str(), test::kNobody, test::kNoGroup), 0);

    EXPECT_EQ(run(Entry::CommandLine, {"sticky/a.lst", "open/a.lst"}).exitCode, 0);

    EXPECT_EQ(read("mine.txt"), kFiltered);
    EXPECT_EQ(read("theirs.txt"), kFiltered);
}

// --ini gives the settings of the window, whose kept name replaces the
// source there; the command line writes over a source only with -i.
TEST_F(SharedSystemTest, SettingsNeverMakeACommandLineRunWriteOverItsSource)
{
    write("keep.ini", "[KOVAFILTER]\r\nDest name modified=true\r\n");
    write("s/b.lst", kListing);

    for (const QStringList &arguments : {QStringList{"--ini", "keep.ini", "s/b.lst"},
                                         QStringList{"--ini", "keep.ini", "-n", "s/b.lst"},
                                         QStringList{"--ini", "keep.ini", "-r", "s", "-o", "s"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = run(Entry::CommandLine, arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_THAT(outcome.error, HasSubstr("La destination est la source : « s/b.lst »"));
        EXPECT_THAT(outcome.error, HasSubstr("utilisez -i"));
        EXPECT_EQ(read("s/b.lst"), kListing);
    }
    EXPECT_EQ(run(Entry::CommandLine, {"--ini", "keep.ini", "-i", "s/b.lst"}).exitCode, 0);
    EXPECT_EQ(read("s/b.lst"), kFiltered);
}

// A run killed between its backup and its rename left NAME.bak as a hard
// link of NAME: the rerun takes it as the backup it is, and goes on.
TEST_F(SharedSystemTest, ARerunTakesTheBackupOfAnInterruptedRun)
{
    write("b.lst", kListing);
    std::filesystem::create_hard_link(path("b.lst"), path("b.lst.bak"));

    const Outcome outcome = run(Entry::CommandLine, {"-i", "--backup", "b.lst"});

    EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
    EXPECT_EQ(read("b.lst"), kFiltered);
    EXPECT_EQ(read("b.lst.bak"), kListing);
}

} // namespace
} // namespace kova
