/*
 * Reads a folder in one pass, settling the kind of each entry as it comes, then sorts by name. The
 * kind comes from d_type where that suffices; links and entries of unknown type cost an fstatat
 * relative to the open folder's descriptor. A failure to open or read throws, which
 * entryNamesIfReadable turns into an empty list.
 */
#include "platform/folderentries.h"

#include "platform/fileidentity.h"
#include "text/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace kova::platform {

namespace {

EntryKind kindOfMode(mode_t mode)
{
    switch (fileKindOf(mode)) {
    case FileKind::Regular:
        return EntryKind::File;
    case FileKind::Folder:
        return EntryKind::Folder;
    case FileKind::Stream:
        break;
    }
    return EntryKind::Other;
}

EntryKind linkKind(int folder, const char *name)
{
    struct stat target {};
    // With flags 0 the link is followed, so any failure, a loop or a denied folder as much as a
    // missing target, gives DanglingLink.
    if (::fstatat(folder, name, &target, 0) != 0)
        return EntryKind::DanglingLink;
    if (S_ISREG(target.st_mode))
        return EntryKind::LinkedFile;
    return S_ISDIR(target.st_mode) ? EntryKind::LinkedFolder : EntryKind::Other;
}

EntryKind entryKind(int folder, const dirent &entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        return linkKind(folder, entry.d_name);
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    // The file system gave no type, so the entry itself is looked at; one removed since readdir
    // counts as DanglingLink.
    struct stat info {};
    if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::DanglingLink;
    return S_ISLNK(info.st_mode) ? linkKind(folder, entry.d_name) : kindOfMode(info.st_mode);
}

bool isDotEntry(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

std::vector<FolderEntry> folderEntries(const std::string &folder)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> stream(::opendir(folder.c_str()), ::closedir);
    if (!stream)
        throw FileError(FileError::Operation::Open, folder, systemReason(errno));
    std::vector<FolderEntry> entries;
    const int descriptor = ::dirfd(stream.get());
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart; an
        // fstatat in entryKind may have left it set.
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry)
            break;
        if (!isDotEntry(entry->d_name))
            entries.push_back({entry->d_name, entryKind(descriptor, *entry)});
    }
    if (errno != 0)
        throw FileError(FileError::Operation::Read, folder, systemReason(errno));
    // Names compare byte by byte, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    return entries;
}

std::vector<std::string> entryNamesIfReadable(const std::string &folder)
{
    std::vector<std::string> names;
    try {
        for (FolderEntry &entry : folderEntries(folder))
            names.push_back(std::move(entry.name));
    } catch (const FileError &) {
        names.clear();
    }
    return names;
}

} // namespace kova::platform
