#pragma once
// The entries of one folder, as a walk over a tree needs them: each with
// what it is, symbolic links told apart from what they lead to, so that a
// walk can follow files, skip linked folders (no loops) and report dangling
// links. Most entries cost no more than reading the folder: the kind comes
// from the folder itself where the file system gives it.

#include <string>
#include <vector>

namespace kova::platform {

enum class EntryKind {
    File,
    Folder,
    // A symbolic link to a regular file.
    LinkedFile,
    // A symbolic link to a folder.
    LinkedFolder,
    // A symbolic link to nothing.
    DanglingLink,
    // A FIFO, a device, a socket, or a link to one.
    Other,
};

struct FolderEntry
{
    std::string name;
    EntryKind kind;
};

// The entries of folder sorted by name, "." and ".." left out; a FileError
// (Open) naming folder when it cannot be read.
std::vector<FolderEntry> folderEntries(const std::string &folder);

// The names of folderEntries; none when folder cannot be read, for a caller
// that only looks for a name and has nothing to say about a folder it cannot
// read.
std::vector<std::string> entryNamesIfReadable(const std::string &folder);

} // namespace kova::platform
