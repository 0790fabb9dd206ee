#pragma once
// File services. Every failure raises an EStreamError whose French message
// names the full path and the system's reason. Files are replaced atomically
// and durably: the new content goes to a temporary file beside the target,
// reaches the disk, and only then is renamed over the target, so a failure or
// a power cut leaves the old file or the new one, never a truncated one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

namespace kova::platform {

// A regular file exists at path (a folder counts as missing).
bool fileExists(const std::string &path);
bool folderExists(const std::string &path);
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

// A file's last access and last change of content.
struct FileTimes
{
    timespec accessed{};
    timespec modified{};
};

// The file a write to path lands on: the end of its chain of links, existing
// or not, so that replacing it keeps the links (other paths as given, so that
// errors name them as the user wrote them), and what is there now. A
// FileError (Create) for a chain that loops or cannot be read.
struct WriteTarget
{
    std::string path;
    std::optional<struct stat> existing;
};
WriteTarget writeTargetOf(const std::string &path);

// Writes a new content for a file and puts it in place with one rename, as a
// careful editor saves. The target is the end of its chain of symbolic links,
// even a missing one, so the links stay. A replaced file keeps its mode and,
// where the process may set them, its owner and group (else the group alone);
// set-user and set-group bits stay only on a file that kept both. A file the
// user may not write is not replaced, as cp refuses it.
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
    // The folder commit puts the new file in.
    const std::string &folder() const { return m_folder; }
    // Brings the content of many writers to the disk together, with one flush
    // of each file system they write on instead of one per file; a writer
    // whose flush failed syncs its own file at commit, which reports it.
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
    bool m_synced = false;
};

} // namespace kova::platform
