/*
 * Checks reading whole files and replacing them so that a reader finds either the old or the new
 * content. A replacement follows one path: make a writer for a target, write, commit; a writer
 * destroyed before the commit must leave the target and the folder as they were. Most tests run
 * for both kinds of temporary file, and those that need other privileges, limits or a deadly
 * signal run in a child process, which reports back as text. The program also defines some system
 * calls itself, so that a test can see their order through one global trace.
 */
#include "platform/filesystem.h"
#include "platform/temporaryfiles.h"
#include "support/casename.h"
#include "support/childprocess.h"
#include "support/expectthrow.h"
#include "support/extendedattributes.h"
#include "support/tempfolder.h"
#include "text/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

// The system calls that make a replacement durable, as the writer makes them:
// this program's definitions come before the C library's, record the call
// while a trace is on and hand it on.
std::vector<std::string> *g_systemCallTrace = nullptr;

// RTLD_NEXT looks for the definition after this program's own. Calling the function by its plain
// name would come back to the wrapper here and never end.
template <typename Function>
Function *libraryFunction(const char *name)
{
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

// Asks the descriptor what it is, since a sync call is given no name. Without a trace nothing is
// recorded, so the other tests run through the wrappers unchanged.
void recordSync(int descriptor)
{
    struct stat info {};
    if (g_systemCallTrace && ::fstat(descriptor, &info) == 0)
        g_systemCallTrace->push_back(S_ISDIR(info.st_mode) ? "sync folder" : "sync file");
}

} // namespace

// C linkage gives it the very symbol of the C library, which is how calls from elsewhere in the
// program arrive here.
extern "C" int fsync(int descriptor)
{
    recordSync(descriptor);
    return libraryFunction<int(int)>("fsync")(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    recordSync(descriptor);
    return libraryFunction<int(int)>("fdatasync")(descriptor);
}

// Records the last part of the target only, as the test folder's path differs from run to run.
extern "C" int rename(const char *from, const char *to) noexcept
{
    if (g_systemCallTrace)
        g_systemCallTrace->push_back("rename to " + std::filesystem::path(to).filename().string());
    return libraryFunction<int(const char *, const char *)>("rename")(from, to);
}

// This is the call that gives an unnamed temporary file its first name.
extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    if (g_systemCallTrace)
        g_systemCallTrace->push_back("link to " + std::filesystem::path(to).filename().string());
    return libraryFunction<int(int, const char *, int, const char *, int)>("linkat")(fromFolder, from, toFolder, to, flags);
}

// Recorded because the umask can be read through this call only by setting it. The expected list
// of calls has no "umask" in it, so a writer that did this would fail the test.
extern "C" mode_t umask(mode_t mask) noexcept
{
    if (g_systemCallTrace)
        g_systemCallTrace->push_back("umask");
    return libraryFunction<mode_t(mode_t)>("umask")(mask);
}

namespace kova::platform {
namespace {

using test::PrintTo;

using std::filesystem::perms;
using testing::HasSubstr;

// Records the calls made during its lifetime. One may exist at a time: the end of any trace clears
// the global pointer and does not restore an earlier one.
class SystemCallTrace
{
public:
    SystemCallTrace() { g_systemCallTrace = &m_calls; }
    // The list dies with this object, so a later system call must not find the pointer still set.
    ~SystemCallTrace() { g_systemCallTrace = nullptr; }
    const std::vector<std::string> &calls() const { return m_calls; }

private:
    std::vector<std::string> m_calls;
};

// The commit is part of the helper: without it the target would stay as it was.
void replace(const std::string &path, std::string_view content, TemporaryFile temporary)
{
    AtomicFileWriter writer(path, temporary);
    writer.write(content);
    writer.commit();
}

mode_t modeOf(const std::string &path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Keeps the permission, set-id and sticky bits and drops the file type.
    return info.st_mode & 07777;
}

class FileSystemTest : public testing::Test
{
protected:
    std::string path(const std::string &name) const { return m_folder.path(name); }
    std::vector<std::string> entries() const { return m_folder.entries(); }

    test::TempFolder m_folder;
};

TEST_F(FileSystemTest, AFolderIsNoFile)
{
    writeWholeFileAtomically(path("f"), "x");
    EXPECT_TRUE(fileExists(path("f")));
    EXPECT_FALSE(fileExists(m_folder.root()));
    EXPECT_FALSE(fileExists(path("missing")));
}

TEST_F(FileSystemTest, WritesAndReadsEveryByte)
{
    // The length is given because the text holds a zero byte, where a plain C string would end: a,
    // 0, b, CR, LF and 0xFF make 6.
    const std::string content("a\0b\r\n\xff", 6);
    writeWholeFileAtomically(path("f"), content);
    EXPECT_EQ(readWholeFile(path("f")), content);
    // Empty content is a replacement like any other and must leave an empty file, not the old
    // bytes.
    writeWholeFileAtomically(path("f"), "");
    EXPECT_EQ(readWholeFile(path("f")), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"f"});
}

TEST_F(FileSystemTest, ReadErrorNamesThePathAndTheReason)
{
    // The message has to hold what was tried, the path and the system's reason, the last in
    // French.
    EXPECT_FILE_ERROR(readWholeFile(path("missing")), Open,
                     testing::AllOf(HasSubstr(path("missing")), HasSubstr("Aucun fichier ou dossier de ce nom"),
                                    HasSubstr("Impossible d'ouvrir")));
}

// The limit itself is still allowed and one byte more is refused, both for a file and for a pipe.
struct SizeCase
{
    const char *name;
    bool throughPipe;  // else a regular file
    std::size_t size;
    bool refused;
};

class WholeFileLimit : public FileSystemTest, public testing::WithParamInterface<SizeCase>
{
};

// A pipe has no size to check first: reading stops past the limit.
TEST_P(WholeFileLimit, RefusesWhatIsLonger)
{
    const SizeCase &c = GetParam();
    std::signal(SIGPIPE, SIG_IGN);  // the reader may stop before the writer
    std::thread writer;
    if (c.throughPipe) {
        ASSERT_EQ(::mkfifo(path("f").c_str(), 0600), 0);
        // Needs a thread of its own: opening a named pipe for writing waits until readWholeFile()
        // opens the other end.
        writer = std::thread([&] {
            const int descriptor = ::open(path("f").c_str(), O_WRONLY | O_CLOEXEC);
            const std::string block(1 << 16, 'x');
            // A pipe may take less than it is offered, so the loop counts what was really written.
            // The last round offers only what is left, such as the single byte past the limit.
            for (std::size_t left = c.size; left > 0;) {
                const ssize_t count = ::write(descriptor, block.data(), std::min(left, block.size()));
                // Once the reader has stopped at its limit and closed the pipe, the write fails,
                // and this ends the thread.
                if (count <= 0)
                    break;
                left -= static_cast<std::size_t>(count);
            }
            ::close(descriptor);
        });
    } else {
        writeWholeFileAtomically(path("f"), "");
        // Growing the file fills it with zeros, which saves writing the bytes.
        std::filesystem::resize_file(path("f"), c.size);
    }
    if (c.refused)
        EXPECT_FILE_ERROR(readWholeFile(path("f")), Read,
                         "Erreur de lecture du fichier « " + path("f") + " » : il dépasse la taille permise (16 Mio)");
    else
        EXPECT_EQ(readWholeFile(path("f")).size(), c.size);
    // Only the pipe rows started a thread, and join() on an empty one throws.
    if (writer.joinable())
        writer.join();
}

INSTANTIATE_TEST_SUITE_P(
    FileSystemTest, WholeFileLimit,
    testing::Values(SizeCase{"FileAtTheLimit", false, kWholeFileLimit, false},
                    SizeCase{"FileOverTheLimit", false, kWholeFileLimit + 1, true},
                    SizeCase{"PipeAtTheLimit", true, kWholeFileLimit, false},
                    SizeCase{"PipeOverTheLimit", true, kWholeFileLimit + 1, true}),
    [](const testing::TestParamInfo<SizeCase> &row) { return std::string(row.param.name); });

// Every replacement behaviour holds for both kinds of temporary file; the
// named one stands for file systems without unnamed files.
struct TemporaryKind
{
    const char *name;
    TemporaryFile temporary;
    // Names in the folder while the new content is being written.
    std::size_t entriesWhileWriting;
};

// The counts include the target "f": an unnamed file adds nothing to the one name, a named one
// makes it two.
const TemporaryKind kTemporaryKinds[] = {
    {"Unnamed", TemporaryFile::Unnamed, 1},
    {"Named", TemporaryFile::Named, 2},
};

class Replacement : public FileSystemTest, public testing::WithParamInterface<TemporaryKind>
{
protected:
    void replace(const std::string &name, std::string_view content) const
    {
        // Qualified because this member hides the helper of the same name.
        platform::replace(path(name), content, GetParam().temporary);
    }
    // What replacing name reports when run in a child process.
    std::string replaceInChild(const std::string &name, test::Privileges privileges = test::Privileges::Kept,
                               const std::vector<gid_t> &extraGroups = {}) const
    {
        // A child is used because dropped privileges would stay dropped for the tests that follow.
        // It reports either the text returned here or the message of the exception.
        return test::reportFromChild(
            [&] {
                replace(name, "new");
                return std::string("replaced");
            },
            privileges, extraGroups);
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, Replacement, testing::ValuesIn(kTemporaryKinds),
                         [](const testing::TestParamInfo<TemporaryKind> &row) { return std::string(row.param.name); });

TEST_P(Replacement, UncommittedWriterLeavesTheOldFileAndNoTemporary)
{
    writeWholeFileAtomically(path("f"), "old");
    {
        // The scope ends without a commit, so the writer's destructor has to give up the new
        // content.
        AtomicFileWriter writer(path("f"), GetParam().temporary);
        writer.write("new");
        EXPECT_EQ(entries().size(), GetParam().entriesWhileWriting);
    }
    EXPECT_EQ(readWholeFile(path("f")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"f"});
}

TEST_P(Replacement, CreationErrorsLeaveNothingBehind)
{
    std::filesystem::create_directory(path("folder"));
    // A folder cannot be replaced by a file, and on the next line a missing parent folder is an
    // error and is not made.
    EXPECT_FILE_ERROR(replace("folder", "x"), Create, testing::_);
    EXPECT_FILE_ERROR(replace("missing/f", "x"), Create, testing::_);
    EXPECT_EQ(entries(), std::vector<std::string>{"folder"});
}

TEST_P(Replacement, ContentReachesTheDiskBeforeTheRenameAndTheFolderAfterIt)
{
    writeWholeFileAtomically(path("old"), "old");
    // Starts only after the old file is written, so that the calls of that first writing are not
    // counted.
    const SystemCallTrace trace;
    // One target exists and the other does not, since the two are put in place by different calls.
    replace("old", "new");
    replace("new", "new");
    std::vector<std::string> calls = trace.calls();
    // A named temporary file is renamed over the new target, an unnamed one
    // linked to it at once; one about to replace a file is given a hidden
    // name first.
    std::erase_if(calls, [](const std::string &call) { return call.starts_with("link to .kova-"); });
    const std::string placed = GetParam().temporary == TemporaryFile::Named ? "rename to new" : "link to new";
    // The content is synced before the name leads to it, or a crash could leave the name on an
    // empty or partial file. The folder is synced after, as the new name is part of the folder's
    // data. The list must match in full, so an extra call fails as well.
    const std::vector<std::string> expected{"sync file", "rename to old", "sync folder",
                                            "sync file", placed, "sync folder"};
    EXPECT_EQ(calls, expected);
}

// The kernel takes the umask away; reading it would change it for every
// thread a moment.
TEST_P(Replacement, NewFileGetsTheUsualModeLessTheUmask)
{
    // A new file asks for 0666, and taking 027 away leaves 0640. The mask belongs to the whole
    // process, so the old one is put back before the check can fail.
    const mode_t saved = ::umask(027);
    replace("f", "new");
    ::umask(saved);
    EXPECT_EQ(modeOf(path("f")), 0640u);
}

TEST_P(Replacement, ReplacedFileKeepsItsPermissions)
{
    writeWholeFileAtomically(path("f"), "old");
    // 0600 differs from the 0644 that a new file gets under the common umask 022, so a kept mode
    // can be told from a fresh one.
    std::filesystem::permissions(path("f"), perms::owner_read | perms::owner_write);
    replace("f", "new");
    EXPECT_EQ(modeOf(path("f")), 0600u);
}

TEST_P(Replacement, WriteProtectedFileIsRefusedBeforeAnythingIsWritten)
{
    writeWholeFileAtomically(path("f"), "old");
    // The child runs as nobody and must be able to make files in the folder, so that the refusal
    // comes from the file's own mode.
    test::handToNobody(m_folder.root());
    std::filesystem::permissions(path("f"), perms::owner_read | perms::group_read | perms::others_read);
    // A rename asks for write permission on the folder only and would replace this 0444 file, so
    // the refusal has to come from the writer.
    EXPECT_EQ(replaceInChild("f", test::Privileges::Dropped),
              "exception: Impossible de créer le fichier « " + path("f") + " » : Permission refusée");
    EXPECT_EQ(readWholeFile(path("f")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"f"});
}

// Without the signal a write past the limit fails like any other, and the
// writer cleans up after it.
TEST_P(Replacement, FileSizeLimitIsAWriteErrorThatLeavesNothing)
{
    writeWholeFileAtomically(path("f"), "old");
    const std::string report = test::reportFromChild([&] {
        ignoreFileSizeLimitSignal();
        // Both the soft and the hard limit are 4 bytes, and the content has 21. It is set in the
        // child because a process without privileges cannot raise a hard limit again.
        const rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        replace("f", "longer than the limit");
        return std::string("replaced");
    });
    EXPECT_EQ(report, "exception: Erreur d'écriture du fichier « " + path("f") + " » : Fichier trop gros");
    EXPECT_EQ(readWholeFile(path("f")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"f"});
}

TEST_P(Replacement, LinkLoopIsRefused)
{
    // The link texts are relative, so a leads to b and b back to a.
    std::filesystem::create_symlink("b", path("a"));
    std::filesystem::create_symlink("a", path("b"));
    EXPECT_FILE_ERROR(replace("a", "new"), Create,
                     "Impossible de créer le fichier « " + path("a") + " » : Trop de niveaux de liens symboliques");
    EXPECT_TRUE(std::filesystem::is_symlink(path("a")));
    EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b"}));
}

// Replacing through links writes the file at the end of the chain, even one
// that does not exist yet, and every link stays.
struct LinkCase
{
    const char *name;
    // Each link and its text; "{root}" stands for the test folder.
    std::vector<std::pair<std::string, std::string>> links;
    // A file made before the links, holding "old"; empty for none.
    std::string existing;
    std::string written;
    // The one regular file expected in the whole folder afterwards.
    std::string landsIn;
};

// A relative text counts from the folder of the link that holds it. In the last row link leads to
// sub/next, whose "../end" counts from sub and gives end in the test folder; counted from the test
// folder it would lead outside.
const LinkCase kLinkCases[] = {
    {"LinkToAFile", {{"link", "real"}}, "real", "link", "real"},
    {"DanglingLink", {{"link", "sub/new"}}, "", "link", "sub/new"},
    {"DanglingAbsoluteLink", {{"link", "{root}/sub/new"}}, "", "link", "sub/new"},
    {"LinkInAFolderCountsFromThatFolder", {{"sub/link", "new"}}, "", "sub/link", "sub/new"},
    {"ChainCountsEachLinkFromItsOwnFolder", {{"link", "sub/next"}, {"sub/next", "../end"}}, "", "link", "end"},
};

class LinkReplacement : public FileSystemTest, public testing::WithParamInterface<std::tuple<LinkCase, TemporaryKind>>
{
protected:
    // The regular files under the folder.
    std::vector<std::string> regularFiles() const
    {
        std::vector<std::string> found;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(m_folder.root())) {
            // is_regular_file() follows links and is true for a link to a file, so links are ruled
            // out separately.
            if (entry.is_regular_file() && !entry.is_symlink())
                found.push_back(entry.path().lexically_relative(m_folder.root()).string());
        }
        return found;
    }
};

TEST_P(LinkReplacement, WritesTheFileAtTheEndOfTheChainAndKeepsTheLinks)
{
    const auto &[testCase, kind] = GetParam();
    std::filesystem::create_directory(path("sub"));
    if (!testCase.existing.empty())
        writeWholeFileAtomically(path(testCase.existing), "old");
    // Copied, since the text is changed below and the table is constant.
    for (auto [link, text] : testCase.links) {
        if (text.starts_with("{root}"))
            text.replace(0, 6, m_folder.root());
        std::filesystem::create_symlink(text, path(link));
    }
    replace(path(testCase.written), "new", kind.temporary);
    // One file in all: no temporary one is left, and no link was turned into a file.
    EXPECT_EQ(regularFiles(), std::vector<std::string>{testCase.landsIn});
    EXPECT_EQ(readWholeFile(path(testCase.landsIn)), "new");
    for (const auto &link : testCase.links)
        EXPECT_TRUE(std::filesystem::is_symlink(path(link.first))) << link.first;
}

INSTANTIATE_TEST_SUITE_P(Chains, LinkReplacement,
                         testing::Combine(testing::ValuesIn(kLinkCases), testing::ValuesIn(kTemporaryKinds)),
                         [](const testing::TestParamInfo<LinkReplacement::ParamType> &row) {
                             // Joins both names, as in "DanglingLink_Named", because googletest
                             // wants a different name for each combination.
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

// Who owns a replaced file. Needs root to make files owned by others; the
// replacing process is root, or nobody with the groups given.
struct OwnerCase
{
    const char *name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    test::Privileges replacer;
    std::vector<gid_t> replacerGroups;
    // The owner expected afterwards: the old one where the replacing process may set it, else that
    // process's own user.
    uid_t keptOwner;
    gid_t keptGroup;
    mode_t keptMode;
};

// Plain numbers are enough for chown, so no such account has to exist.
constexpr uid_t kOwner = 1234;
constexpr gid_t kGroup = 4321;
constexpr gid_t kOtherGroup = 4322;

// Only root can give a file away, so a file replaced by nobody belongs to nobody. The old group
// stays if it is among the process's groups. Set-id bits go when the owner changes, 06775 becoming
// 0775, as the program would otherwise run with the rights of a different user; they stay where
// owner and group both do, as with 02775.
const OwnerCase kOwnerCases[] = {
    {"RootKeepsOwnerGroupAndMode", kOwner, kGroup, 0640, test::Privileges::Kept, {}, kOwner, kGroup, 0640},
    {"RootKeepsSetIdBitsOfAFileThatKeptBoth", kOwner, kGroup, 06755, test::Privileges::Kept, {}, kOwner, kGroup, 06755},
    {"UserKeepsTheSetGroupBitOfTheirFile", test::kNobody, test::kNoGroup, 02775, test::Privileges::Dropped, {}, test::kNobody, test::kNoGroup, 02775},
    {"UserKeepsAGroupOfTheirs", kOwner, kGroup, 0664, test::Privileges::Dropped, {kGroup}, test::kNobody, kGroup, 0664},
    {"SetIdBitsGoWhenTheOwnerChanges", kOwner, kGroup, 06775, test::Privileges::Dropped, {kGroup}, test::kNobody, kGroup, 0775},
    {"GroupNotTheUsersGivesTheirs", kOwner, kOtherGroup, 0666, test::Privileges::Dropped, {kGroup}, test::kNobody, test::kNoGroup, 0666},
};

class OwnerReplacement : public FileSystemTest, public testing::WithParamInterface<std::tuple<OwnerCase, TemporaryKind>>
{
};

TEST_P(OwnerReplacement, KeepsWhatTheProcessMaySet)
{
    if (!test::runsAsRoot())
        GTEST_SKIP() << "making a file owned by someone else needs root";
    const auto &[testCase, kind] = GetParam();
    writeWholeFileAtomically(path("f"), "old");
    test::handToNobody(m_folder.root());
    ASSERT_EQ(::chown(path("f").c_str(), testCase.owner, testCase.group), 0);
    // Follows the chown because Linux clears set-id bits when the owner of an executable file
    // changes, for root as well.
    ASSERT_EQ(::chmod(path("f").c_str(), testCase.mode), 0);
    const std::string report = test::reportFromChild(
        [&, temporary = kind.temporary] {
            replace(path("f"), "new", temporary);
            return std::string("replaced");
        },
        testCase.replacer, testCase.replacerGroups);
    // An owner or group that could not be kept is no error: the replacement succeeds in every row.
    EXPECT_EQ(report, "replaced");
    struct stat info {};
    ASSERT_EQ(::stat(path("f").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, testCase.keptOwner);
    EXPECT_EQ(info.st_gid, testCase.keptGroup);
    EXPECT_EQ(info.st_mode & 07777, testCase.keptMode);
    EXPECT_EQ(readWholeFile(path("f")), "new");
}

INSTANTIATE_TEST_SUITE_P(Owners, OwnerReplacement,
                         testing::Combine(testing::ValuesIn(kOwnerCases), testing::ValuesIn(kTemporaryKinds)),
                         [](const testing::TestParamInfo<OwnerReplacement::ParamType> &row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

// A write ended by a signal leaves the old file and no temporary one.
class SignalDuringWrite : public FileSystemTest, public testing::WithParamInterface<std::tuple<int, TemporaryKind>>
{
};

TEST_P(SignalDuringWrite, LeavesNoTemporaryFile)
{
    const auto &[signal, kind] = GetParam();
    writeWholeFileAtomically(path("f"), "old");
    // The signal ends the process that gets it, so the writer lives in a child.
    test::ChildProcess child([&, temporary = kind.temporary] {
        // As at a normal start, whatever the test runner ignores.
        for (const int each : {SIGINT, SIGTERM, SIGHUP})
            std::signal(each, SIG_DFL);
        AtomicFileWriter writer(path("f"), temporary);
        writer.write("partial");
        // Sent once the writer has content and its temporary file exists. The parent waits for it,
        // so the signal cannot come too early.
        test::reportToParent("writing");
        // Keeps the writer alive, so that only the signal can end it; pause() returns after a
        // handled signal, hence the loop.
        for (;;)
            ::pause();
        return std::string();
    });
    ASSERT_EQ(child.nextReport(), "writing");
    child.kill(signal);
    // The child must die of the signal itself and not leave with an exit code, so that its parent
    // can still tell the cause.
    EXPECT_EQ(child.end(), "signal " + std::to_string(signal));
    // Destructors do not run when a signal ends a process, so a named temporary file needs other
    // means to vanish.
    EXPECT_EQ(entries(), std::vector<std::string>{"f"});
    EXPECT_EQ(readWholeFile(path("f")), "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringWrite,
                         testing::Combine(testing::Values(SIGINT, SIGTERM, SIGHUP), testing::ValuesIn(kTemporaryKinds)),
                         [](const testing::TestParamInfo<SignalDuringWrite::ParamType> &row) {
                             // Gives names such as "INT_Named"; sigabbrev_np() returns the
                             // signal's name without "SIG".
                             return std::string(sigabbrev_np(std::get<0>(row.param))) + "_" + std::get<1>(row.param).name;
                         });

using test::attributeOf;
using test::setAttribute;

class AttributeReplacement : public FileSystemTest, public testing::WithParamInterface<TemporaryKind>
{
protected:
    // The file "f", holding "old", with the attribute set: false where the
    // file system refuses it.
    bool oldFileWith(const std::string &name, std::string_view value) const
    {
        writeWholeFileAtomically(path("f"), "old");
        return setAttribute(path("f"), name, value);
    }

    // Asks after the commit what was left behind; no value means that all attributes were kept.
    std::optional<AttributesNotKept> replaceKeeping() const
    {
        AtomicFileWriter writer(path("f"), GetParam().temporary);
        writer.write("new");
        writer.commit();
        return writer.attributesNotKept();
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, AttributeReplacement, testing::ValuesIn(kTemporaryKinds),
                         [](const testing::TestParamInfo<TemporaryKind> &row) { return std::string(row.param.name); });

TEST_P(AttributeReplacement, KeepsTheUserAttributes)
{
    // The second value holds a zero byte and 0xFF, so it is passed with its length: an attribute
    // is bytes, not a C string.
    if (!oldFileWith("user.first", "1") || !setAttribute(path("f"), "user.binary", std::string("a\0\xff", 3)))
        GTEST_SKIP() << "the file system refuses user attributes: " << std::strerror(errno);

    EXPECT_EQ(replaceKeeping(), std::nullopt);

    EXPECT_EQ(readWholeFile(path("f")), "new");
    EXPECT_EQ(attributeOf(path("f"), "user.first"), "1");
    EXPECT_EQ(attributeOf(path("f"), "user.binary"), std::string("a\0\xff", 3));
}

// The ACL's mask is the mode's group bits: both stay as they were.
TEST_P(AttributeReplacement, KeepsTheAclAndTheModeItShows)
{
    writeWholeFileAtomically(path("f"), "old");
    ::chmod(path("f").c_str(), 0640);
    if (!setAttribute(path("f"), test::kAccessAcl, test::kAclNobodyMayWrite))
        GTEST_SKIP() << "the file system refuses ACLs: " << std::strerror(errno);
    // The file was 0640 before the ACL. The ACL's mask allows writing, and the mode shows it as 6
    // in the group's place.
    ASSERT_EQ(modeOf(path("f")), 0660u);

    EXPECT_EQ(replaceKeeping(), std::nullopt);

    EXPECT_EQ(attributeOf(path("f"), test::kAccessAcl), test::kAclNobodyMayWrite);
    EXPECT_EQ(modeOf(path("f")), 0660u);
}

// A file whose ACL was taken away in a folder that gives one to new files.
TEST_P(AttributeReplacement, GrantsNothingTheFolderWouldGiveANewFile)
{
    using namespace test;
    // The permissions are the usual bits, 7 for all and 6 for reading and writing. As the folder's
    // default ACL it is given to files made inside, and so also lets nobody write to them.
    const std::string folderAcl = aclValue({{kAclOwner, 7}, {kAclUser, 6, kNobody}, {kAclGroupOwner, 5},
                                            {kAclMask, 7}, {kAclOthers, 5}});
    if (!setAttribute(m_folder.root(), kDefaultAcl, folderAcl))
        GTEST_SKIP() << "the file system refuses ACLs: " << std::strerror(errno);
    writeWholeFileAtomically(path("f"), "old");
    // The check proves that the file did get an ACL from the folder: removing an attribute that is
    // not there fails.
    ASSERT_EQ(::removexattr(path("f").c_str(), kAccessAcl), 0);
    ::chmod(path("f").c_str(), 0640);

    EXPECT_EQ(replaceKeeping(), std::nullopt);

    // The temporary file is new in this folder and may get the folder's ACL as well. Kept on it,
    // that ACL would let nobody into a file that had been closed to them.
    EXPECT_EQ(attributeOf(path("f"), kAccessAcl), std::nullopt);
    EXPECT_EQ(modeOf(path("f")), 0640u);
}

// Attributes a user's process may not copy: the new file takes the name all
// the same, and the writer tells which were left behind.
struct NotKeptCase
{
    const char *name;
    const char *attribute;
    mode_t mode;
    // Only root can give a file a security attribute to begin with.
    bool needsRoot;
};

// In the second row mode 0200 lets the user write the file, and so replace it, but not read it,
// and reading a user attribute needs read permission.
const NotKeptCase kNotKeptCases[] = {
    {"SecurityAttributeOnlyAnAdministratorSets", "security.kovatest", 0666, true},
    {"UserAttributeOfAFileTheUserMayNotRead", "user.unread", 0200, false},
};

class AttributesNotKeptByAUser : public FileSystemTest,
                                 public testing::WithParamInterface<std::tuple<NotKeptCase, TemporaryKind>>
{
};

TEST_P(AttributesNotKeptByAUser, AreNamedAndTheFileIsReplacedAllTheSame)
{
    const auto &[testCase, kind] = GetParam();
    if (testCase.needsRoot && !test::runsAsRoot())
        GTEST_SKIP() << "only root gives a file a security attribute";
    writeWholeFileAtomically(path("f"), "old");
    if (!setAttribute(path("f"), testCase.attribute, "1"))
        GTEST_SKIP() << "the file system refuses " << testCase.attribute << ": " << std::strerror(errno);
    ::chmod(path("f").c_str(), testCase.mode);
    // Done last, after the file and its attribute have been set up with the test's own rights.
    test::handToNobody(m_folder.root());

    const std::string report = test::reportFromChild(
        [&, temporary = kind.temporary] {
            AtomicFileWriter writer(path("f"), temporary);
            writer.write("new");
            writer.commit();
            const std::optional<AttributesNotKept> notKept = writer.attributesNotKept();
            if (!notKept)
                return std::string("all kept");
            // The names are joined with a space after each, so the expected text matches only if
            // the one attribute is named and a reason is given. A second name would break the
            // match.
            std::string names;
            for (const std::string &name : notKept->names)
                names += name + ' ';
            return names + (notKept->reason.empty() ? "without a reason" : "not kept");
        },
        test::Privileges::Dropped);

    EXPECT_EQ(report, std::string(testCase.attribute) + " not kept");
    ::chmod(path("f").c_str(), 0600);
    // Needs the chmod above when the test does not run as root, since a kept 0200 gives no right
    // to read.
    EXPECT_EQ(readWholeFile(path("f")), "new");
}

INSTANTIATE_TEST_SUITE_P(Attributes, AttributesNotKeptByAUser,
                         testing::Combine(testing::ValuesIn(kNotKeptCases), testing::ValuesIn(kTemporaryKinds)),
                         [](const testing::TestParamInfo<AttributesNotKeptByAUser::ParamType> &row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });


// Links in a sticky folder that everyone may write, as the kernel's
// protection of such folders follows them: only the user's own and the
// folder owner's. Other users are played by nobody, which only root can
// give a link to.
struct SharedFolderLinkCase
{
    const char *name;
    mode_t folderMode;
    // The link's owner is nobody (else the test's user), and so is the
    // folder's (else the test's user).
    bool linkOfAnotherUser;
    bool folderOfThatUser;
    bool followed;
};

// The protection needs both the sticky bit and write permission for everyone: 0777 lacks the first
// and 01775 the second, so another user's link is followed there. Under 01777 it is refused,
// unless the folder belongs to the same user as the link.
const SharedFolderLinkCase kSharedFolderLinks[] = {
    {"OwnLinkInASharedFolder", 01777, false, false, true},
    {"OtherUsersLinkInASharedFolder", 01777, true, false, false},
    {"FolderOwnersLinkInASharedFolder", 01777, true, true, true},
    {"OtherUsersLinkInAFolderNotSticky", 0777, true, false, true},
    {"OtherUsersLinkInAStickyFolderNotWorldWritable", 01775, true, false, true},
};

class SharedFolderLink : public FileSystemTest, public testing::WithParamInterface<SharedFolderLinkCase>
{
};

TEST_P(SharedFolderLink, IsFollowedAsTheKernelWouldFollowIt)
{
    const SharedFolderLinkCase &c = GetParam();
    if (c.linkOfAnotherUser && !test::runsAsRoot())
        GTEST_SKIP() << "only root can give a link to another user";
    std::filesystem::create_directory(path("shared"));
    ASSERT_EQ(::chmod(path("shared").c_str(), c.folderMode), 0);
    if (c.folderOfThatUser)
        ASSERT_EQ(::chown(path("shared").c_str(), test::kNobody, test::kNoGroup), 0);
    writeWholeFileAtomically(path("target"), "old");
    // One target exists and the other does not, as a dangling link must obey the same rule when
    // the file would be created through it.
    for (const char *target : {"target", "created"}) {
        SCOPED_TRACE(target);
        // Removes the link of the round before and not the file it leads to; in the first round
        // there is nothing to remove.
        std::filesystem::remove(path("shared/link"));
        std::filesystem::create_symlink(path(target), path("shared/link"));
        if (c.linkOfAnotherUser)
            ASSERT_EQ(::lchown(path("shared/link").c_str(), test::kNobody, test::kNoGroup), 0);
        if (c.followed) {
            writeWholeFileAtomically(path("shared/link"), "new");
            EXPECT_EQ(readWholeFile(path(target)), "new");
        } else {
            EXPECT_THROW(writeWholeFileAtomically(path("shared/link"), "new"), UnsafeLinkError);
            // No "created" may appear in the list, so the refusal comes before anything is made at
            // the link's end.
            EXPECT_EQ(entries(), (std::vector<std::string>{"shared", "target"}));
            EXPECT_EQ(readWholeFile(path("target")), "old");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedFolderLink, testing::ValuesIn(kSharedFolderLinks), test::caseName);

// What another program does to the target between the making of a writer
// that replaces only what it saw and its commit.
struct MeanwhileCase
{
    const char *name;
    bool targetBefore;
    // Runs after the writer has its content and before its commit.
    std::function<void(const std::string &target)> meanwhile;
    bool committed;
};

// Puts a different file under the name, as many editors do when they save. The helper file lies
// beside the target, because a rename cannot cross file systems.
void saveByRename(const std::string &target)
{
    writeWholeFileAtomically(target + ".other", "theirs");
    std::filesystem::rename(target + ".other", target);
}

// Keeps the same file and lets it grow, here from 3 bytes to 9, so comparing the file's identity
// alone would not notice it.
void appendTo(const std::string &target)
{
    std::ofstream(target, std::ios::app) << "theirs";
}

const MeanwhileCase kMeanwhile[] = {
    {"NothingChanged", true, [](const std::string &) {}, true},
    {"NothingMadeAtANewName", false, [](const std::string &) {}, true},
    {"SavedByRename", true, saveByRename, false},
    {"WrittenInPlace", true, appendTo, false},
    {"Removed", true, [](const std::string &target) { std::filesystem::remove(target); }, false},
    {"MadeAtANewName", false, saveByRename, false},
};

class ReplaceOnlyAsSeen : public FileSystemTest, public testing::WithParamInterface<MeanwhileCase>
{
};

TEST_P(ReplaceOnlyAsSeen, NeverReplacesAnotherProgramsWork)
{
    const MeanwhileCase &c = GetParam();
    const std::string target = path("f");
    if (c.targetBefore)
        writeWholeFileAtomically(target, "old");
    // What the other program left, with no value for a removed file, so that a target which must
    // stay missing can be compared too.
    std::optional<std::string> before;
    {
        AtomicFileWriter writer(target);
        // Asked for before the other program's step, so that whatever happens from then on counts
        // as a change.
        writer.replaceOnlyAsSeen();
        writer.write("ours");
        c.meanwhile(target);
        if (std::filesystem::exists(target))
            before = readWholeFile(target);
        if (c.committed)
            EXPECT_NO_THROW(writer.commit());
        else
            EXPECT_THROW(writer.commit(), TargetChangedError);
    }
    if (c.committed)
        EXPECT_EQ(readWholeFile(target), "ours");
    else
        EXPECT_EQ(std::filesystem::exists(target) ? std::optional(readWholeFile(target)) : std::nullopt, before);
    // The writer is gone by now and its temporary file with it. The bound is not exactly one
    // because the removed target leaves the folder empty.
    EXPECT_LE(entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceOnlyAsSeen, testing::ValuesIn(kMeanwhile), test::caseName);

// A batch flushes its whole file system only where that is the cheaper
// flush: many files, and little that other programs left unwritten.
struct WholeFlushCase
{
    const char *name;
    std::size_t files;
    std::uint64_t batchBytes;
    // Counts the batch's own bytes as well, so what others left is this less batchBytes.
    std::uint64_t systemUnwritten;
    bool wholeFileSystem;
};

constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;

// The tolerated amount is still accepted and one byte more is not: with 8 MiB in the batch, a
// total of 8 MiB plus the tolerance passes. One file below the minimum count is refused even with
// nothing foreign unwritten. The largest 64-bit value stands for an unknown amount and counts as
// too much.
const WholeFlushCase kWholeFlushCases[] = {
    {"ManyFilesAlone", 200, 8 * kMebibyte, 8 * kMebibyte, true},
    {"ManyFilesBesideALittleOfOthers", 200, 8 * kMebibyte, 8 * kMebibyte + kForeignUnwrittenTolerated, true},
    {"ManyFilesBesideOthersUnwrittenData", 200, 8 * kMebibyte, 3072 * kMebibyte, false},
    {"ManyFilesBesideJustTooMuch", 200, 8 * kMebibyte, 8 * kMebibyte + kForeignUnwrittenTolerated + 1, false},
    {"FewFiles", kFilesForWholeFileSystemFlush - 1, kMebibyte, kMebibyte, false},
    {"UnwrittenUnknown", 200, kMebibyte, std::numeric_limits<std::uint64_t>::max(), false},
};

class WholeFileSystemFlush : public testing::TestWithParam<WholeFlushCase>
{
};

TEST_P(WholeFileSystemFlush, OnlyWhereItIsTheCheaper)
{
    const WholeFlushCase &row = GetParam();
    EXPECT_EQ(flushBatchWithWholeFileSystem(row.files, row.batchBytes, row.systemUnwritten), row.wholeFileSystem);
}

INSTANTIATE_TEST_SUITE_P(Batches, WholeFileSystemFlush, testing::ValuesIn(kWholeFlushCases), test::caseName);

} // namespace
} // namespace kova::platform
