#pragma once
// File services. Every failure raises a FileError whose French message
// names the full path and the system's reason. Files are replaced atomically
// and durably: the new content goes to a temporary file beside the target,
// reaches the disk, and only then is renamed over the target, so a failure or
// a power cut leaves the old file or the new one, never a truncated one.

#include "platform/extendedattributes.h"
#include "platform/fileidentity.h"
#include "text/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <time.h>

namespace kova::platform {

// A regular file exists at path (a folder counts as missing).
bool fileExists(const std::string &path);
bool folderExists(const std::string &path);
// Makes folder and the missing folders above it; a FileError (Create)
// naming folder when it cannot.
void makeFolders(const std::string &folder);
// Something at path (links followed) belongs to the process's effective user.
bool ownedByProcessUser(const std::string &path);

// Writes all size bytes to an open descriptor; a FileError (Write) naming name on failure.
void writeAll(int descriptor, const char *data, std::size_t size, const std::string &name);

// The most readWholeFile reads: settings and keyword files are far smaller,
// and a device such as /dev/zero must fail, not fill the memory.
constexpr std::size_t kWholeFileLimit = std::size_t{16} << 20;
// The whole content of a file; a FileError (Open or Read) on failure, the
// latter also for a file over kWholeFileLimit (refused before reading when
// its size is known).
std::string readWholeFile(const std::string &path);
// Replaces (or creates) path with content; a FileError (Create or Write) on failure.
void writeWholeFileAtomically(const std::string &path, std::string_view content);

// Where the new content waits until commit. An unnamed file vanishes with
// the process however it ends; it falls back to a named one where the file
// system has no unnamed files. A named file is removed by the writer, or by
// SIGINT, SIGTERM and SIGHUP (see temporaryfiles.h).
enum class TemporaryFile { Unnamed, Named };

// Makes a rename in folder survive a power cut. Best effort: the new file is
// in place already, and some file systems refuse to sync a folder.
void syncFolder(const std::string &folder);

// A batch of at least this many files may be flushed with its whole file
// system (see flushBatchWithWholeFileSystem); fewer cost little one by one.
constexpr std::size_t kFilesForWholeFileSystemFlush = 32;
// What other programs may have left unwritten for a batch still to flush
// with its whole file system: writing it back costs a few hundredths of a
// second on a disk.
constexpr std::uint64_t kForeignUnwrittenTolerated = std::uint64_t{16} << 20;

// Whether one flush of the whole file system (syncfs) is the cheaper way to
// bring a batch of files holding batchBytes to the disk, while the system
// holds systemUnwritten bytes not yet written back: for many files, each
// flushed alone costing a journal check and a flush of the disk's cache, and
// only while other programs' unwritten data is too little to make the batch
// wait for it.
bool flushBatchWithWholeFileSystem(std::size_t files, std::uint64_t batchBytes, std::uint64_t systemUnwritten);

// A file's last access and last change of content.
struct FileTimes
{
    timespec accessed{};
    timespec modified{};
};

// A symbolic link on the way to a file to write that the kernel would not
// follow for this user either (see writeTargetOf); nothing is written.
class UnsafeLinkError : public FileError
{
public:
    explicit UnsafeLinkError(const std::string &link);
};

// The file a replacement was made for changed before it took its name (see
// AtomicFileWriter::replaceOnlyAsSeen); it stays as the other program left it.
class TargetChangedError : public FileError
{
public:
    explicit TargetChangedError(const std::string &path);
};

// What is at a write target now, as a replacement checks and keeps it.
struct ExistingFile
{
    FileKind kind;
    // What replaceOnlyAsSeen compares.
    FileState state;
    // What a replacement keeps where the process may.
    uid_t owner;
    gid_t group;
    mode_t mode;
};

// The file a write to path lands on: the end of its chain of links, existing
// or not, so that replacing it keeps the links (other paths as given, so that
// errors name them as the user wrote them), and what is there now. A
// FileError (Create) for a chain that loops or cannot be read. In a sticky
// folder that everyone may write, a link that belongs neither to this user
// nor to the folder's owner is not followed, as the kernel's protection of
// such folders would not: an UnsafeLinkError naming the link.
struct WriteTarget
{
    std::string path;
    std::optional<ExistingFile> existing;
};
WriteTarget writeTargetOf(const std::string &path);

// What writing path would refuse before anything is written, found without
// writing: a link not to follow, a folder or a file the user may not write
// at the end of its links, a folder that is missing (unless the writer's
// caller makes it) or that the user may not write in. An UnsafeLinkError or
// a FileError (Create); nothing for a device or pipe, written straight.
void checkWritable(const std::string &path, bool missingFolderMade);

// Writes a new content for a file and puts it in place with one rename, as a
// careful editor saves. The target is the end of its chain of symbolic links,
// even a missing one, so the links stay. A replaced file keeps its mode and,
// where the process may set them, its owner and group (else the group alone);
// set-user and set-group bits stay only on a file that kept both. It keeps its
// extended attributes too, ACLs and security label included, as far as the
// process may set them. A file the user may not write is not replaced, as cp
// refuses it.
class AtomicFileWriter
{
public:
    // Creates the temporary file in the target's folder (FileError, Create).
    // Destroying an uncommitted writer leaves the target as it was.
    // A new file (none at the target yet) gets newFileMode less the umask.
    explicit AtomicFileWriter(const std::string &targetPath, TemporaryFile temporary = TemporaryFile::Unnamed,
                              mode_t newFileMode = kNewFileMode);
    // The same for a target already looked at.
    AtomicFileWriter(const WriteTarget &target, TemporaryFile temporary, mode_t newFileMode);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Writes all bytes (FileError, Write, naming the target).
    void write(const char *data, std::size_t size);
    void write(std::string_view data) { write(data.data(), data.size()); }
    // The mode the new file is to have instead, as a copy of another takes it.
    void setMode(mode_t mode);
    // The access and modification times the new file is to have.
    void setTimes(const timespec &accessed, const timespec &modified);
    // Brings the new content to the disk (FileError, Write); commit does it
    // too, so a caller that wants a last word before the rename calls it first.
    void syncContent();
    // Syncs the new content, puts it in place under the target's name and,
    // unless the caller syncs the folder itself (see syncFolder), syncs the
    // folder (FileError, Write).
    enum class FolderSync { Now, ByCaller };
    void commit(FolderSync folderSync = FolderSync::Now);
    // From now on commit refuses, with a TargetChangedError, to replace a
    // target that is no longer the file found when the writer was made
    // (another program saved, replaced, wrote or made it meanwhile): its
    // work is never thrown away.
    void replaceOnlyAsSeen() { m_onlyAsSeen = true; }
    // The target as the writer found it; none when nothing was there.
    const std::optional<FileState> &targetAsSeen() const { return m_seen; }
    // Throws the TargetChangedError of commit now, as a caller that does
    // something first (a backup) checks before it.
    void checkTargetAsSeen() const;
    // The folder commit puts the new file in.
    const std::string &folder() const { return m_folder; }
    // The extended attributes of the replaced file the new one lacks; a
    // warning, not a failure: the new file may still take the name.
    const std::optional<AttributesNotKept> &attributesNotKept() const { return m_attributesNotKept; }
    // Brings the content of many writers to the disk together: with one
    // flush of their file system when flushBatchWithWholeFileSystem says so,
    // else their own files only, flushed at once so that the file system
    // commits them as one rather than one after the other; a writer whose
    // flush failed reports it at commit.
    static void syncContentTogether(const std::vector<AtomicFileWriter *> &writers);
    // As commit, but false, the target untouched and the new file dropped,
    // when something is at the target's name already.
    bool commitUnlessTaken();

    static constexpr mode_t kNewFileMode = 0666;

private:
    void createTemporaryFile(TemporaryFile temporary, mode_t newFileMode);
    void restoreKeptMode();
    void closeSynced();
    bool linkUnnamedAtTarget();
    void nameTemporaryFile();
    void renameOverTarget();

    std::string m_targetPath;
    std::string m_folder;
    // Empty while the temporary file has no name.
    std::string m_temporaryPath;
    int m_descriptor = -1;
    // The replaced file's mode, or the one set, as the new file is to have it.
    std::optional<mode_t> m_keptMode;
    // Something was at the target when the writer was made.
    bool m_replacing = false;
    std::optional<FileState> m_seen;
    bool m_onlyAsSeen = false;
    std::optional<AttributesNotKept> m_attributesNotKept;
    bool m_synced = false;
    // The errno of a flush of syncContentTogether that failed; 0 when none did.
    int m_syncFailure = 0;
};

} // namespace kova::platform
