#pragma once
// Which file a path names, whatever its spelling or links (the device and
// inode behind it), and what it is.

// <cstddef> first: Qt's moc, which reads this header through the window's,
// cannot parse <compare> before any other standard header.
#include <cstddef>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

struct stat;

namespace kova::platform {

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    auto operator<=>(const FileIdentity &) const = default;
};

enum class FileKind { Regular, Folder, Stream };

struct FileStatus
{
    FileKind kind;
    // Of a regular file.
    std::uint64_t size = 0;
    FileIdentity identity;
};

// What a replacement checks before it takes a file's name: the file it was
// made for is still there, neither replaced nor written since, as git
// compares its index with the work tree.
struct FileState
{
    FileIdentity identity;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const FileState &) const = default;
};

// The kind of file that st_mode bits describe.
FileKind fileKindOf(mode_t mode);

// What path leads to through its links; none when nothing is there.
std::optional<FileStatus> statusOf(const std::string &path);

// What path leads to, or why it cannot be looked at: the system's error
// number (ENOENT when nothing is there, EACCES when a folder on the way may
// not be searched).
struct StatusLookup
{
    std::optional<FileStatus> status;
    int error = 0;
};
StatusLookup lookUpStatus(const std::string &path);

// Whether a lookup's error number means that nothing is there (nor a folder
// on the way), not that something there could not be looked at.
bool meansMissing(int errorNumber);

// Something is at path, a dangling link included.
bool pathTaken(const std::string &path);

// The identity of the file path leads to through its links; none when
// nothing is there.
std::optional<FileIdentity> identityOf(const std::string &path);

FileState fileStateOf(const struct stat &info);

// The state of the file at path itself, a link not followed; none when
// nothing is there.
std::optional<FileState> stateAt(const std::string &path);

// The path with ".", ".." and symbolic links resolved as far as it exists,
// the rest appended as written; relative paths count from the working
// folder. Two spellings of one path, existing or not, compare equal so.
std::string resolvedPath(const std::string &path);

} // namespace kova::platform
