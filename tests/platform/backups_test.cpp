/*
 * Tries out how a backup gets its name and how it is kept before a file is replaced. The fixture
 * gives a test a folder of its own, where files are written under short names. One table sets the
 * files already present against the name that is chosen, and a second puts something at the backup
 * name and states what keeping a backup there reports. The order matters throughout: the backup is
 * kept first and the file replaced after it, so that a backup which still led to the new content
 * would show. The last test leaves the folder for a second file system, where a link is
 * impossible.
 */
#include "platform/backups.h"

#include "platform/filesystem.h"

#include "support/casename.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {
namespace {

using test::PrintTo;

using Names = std::vector<std::string>;

// Ends in CR LF, so a backup that translated line ends would fail the comparison.
const std::string kOriginal = "0000 3E 00  LD A,0\r\n";

class BackupsTest : public testing::Test
{
protected:
    std::string path(const std::string &name) const { return m_folder.path(name); }
    void write(const std::string &name, const std::string &content = kOriginal) const
    {
        writeWholeFileAtomically(path(name), content);
    }

    // googletest builds a new fixture object for each test, so a file made by one row is not
    // counted in the next.
    test::TempFolder m_folder;
};

struct NameCase
{
    const char *name;
    // Files beside f.lst, which exists too.
    Names present;
    BackupControl control;
    // Shows in the expected name only where the simple form is chosen. The numbered rows pass it
    // too, which proves that it is left out there.
    std::string suffix;
    // Beside f.lst; empty for none.
    std::string expected;
};

// A numbered backup takes one more than the highest number present, not the first gap: beside 1
// and 3 comes 4. Numbers compare as numbers: 9 and 10 give 11, though as text "~10~" sorts before
// "~9~". The odd names must not count, among them a leading zero, a sign, a second tilde, a number
// too long for 64 bits and names belonging to other files, so that row starts at 1.
const NameCase kNames[] = {
    {"NoneIsNoName", {"f.lst.~1~"}, BackupControl::None, ".bak", ""},
    {"SimpleAddsTheSuffix", {}, BackupControl::Simple, ".bak", "f.lst.bak"},
    {"SimpleIgnoresNumbered", {"f.lst.~1~"}, BackupControl::Simple, "~", "f.lst~"},
    {"SimpleEvenWhenTaken", {"f.lst.bak"}, BackupControl::Simple, ".bak", "f.lst.bak"},
    {"NumberedStartsAtOne", {"f.lst.bak"}, BackupControl::Numbered, ".bak", "f.lst.~1~"},
    {"NumberedFollowsTheHighest", {"f.lst.~1~", "f.lst.~3~"}, BackupControl::Numbered, ".bak", "f.lst.~4~"},
    {"NumberedPastTen", {"f.lst.~9~", "f.lst.~10~"}, BackupControl::Numbered, ".bak", "f.lst.~11~"},
    {"NumberedIgnoresOddNames",
     {"f.lst.~01~", "f.lst.~x~", "f.lst.~~", "f.lst.~2~~", "f.lst.~-3~", "f.lst.~4~.bak",
      "f.lst.~99999999999999999999999~", "g.lst.~7~", "f.lst.x.~8~"},
     BackupControl::Numbered,
     ".bak",
     "f.lst.~1~"},
    {"ExistingWithoutNumberedIsSimple", {"f.lst.bak"}, BackupControl::Existing, ".bak", "f.lst.bak"},
    {"ExistingWithNumberedNumbers", {"f.lst.bak", "f.lst.~2~"}, BackupControl::Existing, ".bak", "f.lst.~3~"},
};

class BackupName : public BackupsTest, public testing::WithParamInterface<NameCase>
{
};

TEST_P(BackupName, FollowsTheControl)
{
    const NameCase &c = GetParam();
    write("f.lst");
    for (const std::string &name : c.present)
        write(name, "older");
    // An empty expectation means that no backup is wanted. It is compared bare, without the folder
    // that path() puts in front.
    EXPECT_EQ(backupName(path("f.lst"), c.control, c.suffix), c.expected.empty() ? "" : path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupName, testing::ValuesIn(kNames), test::caseName);

TEST_F(BackupsTest, KeptBackupHoldsTheOriginalOnceTheFileIsReplaced)
{
    write("f.lst");
    // Has to come before the replacement: afterwards the old content would no longer be found
    // under f.lst.
    EXPECT_EQ(keepBackup(path("f.lst"), path("f.lst.bak")), BackupResult::Kept);
    writeWholeFileAtomically(path("f.lst"), "filtered");
    EXPECT_EQ(readWholeFile(path("f.lst.bak")), kOriginal);
}

// The replacement goes to the file the link leads to: a backup of the link
// alone would show the new content.
TEST_F(BackupsTest, BackupOfASymbolicLinkKeepsTheOldContent)
{
    write("real.lst");
    std::filesystem::create_symlink(path("real.lst"), path("link.lst"));
    EXPECT_EQ(keepBackup(path("link.lst"), path("link.lst.bak")), BackupResult::Kept);
    EXPECT_FALSE(std::filesystem::is_symlink(path("link.lst.bak")));
    // Goes through the link and replaces real.lst. Had link.lst.bak been one more link to it, the
    // next line would read "filtered".
    writeWholeFileAtomically(path("link.lst"), "filtered");
    EXPECT_EQ(readWholeFile(path("link.lst.bak")), kOriginal);
}

enum class InTheWay { OlderBackup, Folder, DanglingLink, HardLinkOfFile, SymbolicLinkToFile };

struct InTheWayCase
{
    const char *name;
    InTheWay thing;
    BackupResult result;
};

// A hard link already is a good backup: it shares the file itself, and a replacement by rename
// leaves that old file under the backup name. A symbolic link leads to the name instead and would
// show the new content, so it has a result of its own.
const InTheWayCase kInTheWay[] = {
    {"OlderBackup", InTheWay::OlderBackup, BackupResult::NameTaken},
    {"Folder", InTheWay::Folder, BackupResult::NameTaken},
    {"DanglingLink", InTheWay::DanglingLink, BackupResult::NameTaken},
    {"HardLinkOfFile", InTheWay::HardLinkOfFile, BackupResult::Kept},
    {"SymbolicLinkToFile", InTheWay::SymbolicLinkToFile, BackupResult::NameIsLinkOfFile},
};

class KeepBackup : public BackupsTest, public testing::WithParamInterface<InTheWayCase>
{
};

// An earlier run's backup holds the true original: nothing at the name is
// ever replaced, and the file itself stays as it was.
TEST_P(KeepBackup, NeverReplacesWhatIsAtTheName)
{
    write("f.lst");
    const std::string backup = path("f.lst.bak");
    switch (GetParam().thing) {
    case InTheWay::OlderBackup:
        write("f.lst.bak", "older");
        break;
    case InTheWay::Folder:
        std::filesystem::create_directory(backup);
        break;
    case InTheWay::DanglingLink:
        // Nothing exists at "gone", so a check that follows links would take the backup name for
        // free.
        std::filesystem::create_symlink(path("gone"), backup);
        break;
    case InTheWay::HardLinkOfFile:
        std::filesystem::create_hard_link(path("f.lst"), backup);
        break;
    case InTheWay::SymbolicLinkToFile:
        std::filesystem::create_symlink(path("f.lst"), backup);
        break;
    }
    // Looks at the link itself. A status that follows links would find nothing behind the dangling
    // one and could not tell whether it stayed.
    const auto status = std::filesystem::symlink_status(backup);

    EXPECT_EQ(keepBackup(path("f.lst"), backup), GetParam().result);
    EXPECT_EQ(std::filesystem::symlink_status(backup).type(), status.type());
    // Only this row has content of its own to compare: a folder cannot be read as a file, and the
    // two working links lead to f.lst, which is checked below.
    if (GetParam().thing == InTheWay::OlderBackup) {
        EXPECT_EQ(readWholeFile(backup), "older");
    }
    EXPECT_EQ(readWholeFile(path("f.lst")), kOriginal);
    // The exact list also shows that no temporary file stays behind.
    EXPECT_EQ(m_folder.entries(), (Names{"f.lst", "f.lst.bak"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepBackup, testing::ValuesIn(kInTheWay), test::caseName);

// A link cannot cross file systems: the backup is then a copy, which must
// look like the original, mode and times included.
TEST_F(BackupsTest, CopiedBackupKeepsTheModeAndTimes)
{
    const std::string otherFileSystem = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (::stat(m_folder.root().c_str(), &here) != 0 || ::stat(otherFileSystem.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to copy a backup to";
    write("f.lst");
    ::chmod(path("f.lst").c_str(), 0640);
    // Access time first, then modification time. The 500 nanoseconds catch a copy that keeps whole
    // seconds only.
    const timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ::utimensat(AT_FDCWD, path("f.lst").c_str(), times, 0);
    // The process id keeps runs at the same time apart in this shared folder, and the name serves
    // as the prefix for finding what is left over.
    const std::string name = "kova-backups-test-" + std::to_string(::getpid());
    const std::string backup = otherFileSystem + "/" + name + ".bak";

    // Everything is gathered first and checked after the backup is removed: a failed ASSERT
    // returns at once and would leave the file in the shared folder.
    const BackupResult result = keepBackup(path("f.lst"), backup);
    struct stat copied {};
    const bool exists = ::stat(backup.c_str(), &copied) == 0;
    const std::string content = exists ? readWholeFile(backup) : "";
    std::vector<std::string> leftOver;
    for (const auto &entry : std::filesystem::directory_iterator(otherFileSystem))
        if (entry.path().filename().native().starts_with(name))
            leftOver.push_back(entry.path().filename().native());
    std::filesystem::remove(backup);

    EXPECT_EQ(result, BackupResult::Kept);
    ASSERT_TRUE(exists);
    EXPECT_EQ(content, kOriginal);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(copied.st_mode & 07777, 0640u);
    EXPECT_EQ(copied.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(copied.st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(leftOver, Names{name + ".bak"}) << "the copy is whole and alone";
}

} // namespace
} // namespace kova::platform
