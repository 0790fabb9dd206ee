/*
 * Names a backup for a file about to be replaced and keeps the old content under that name.
 * backupName only computes the name, from the suffix or a scan of the file's folder. keepBackup
 * then tries a hard link, asks backupNameState what is in the way on EEXIST, and turns to
 * copyBackup for the errors a copy may get round. The name can be taken between the two calls, so
 * keepBackup's result is the one to act on.
 */
#include "platform/backups.h"

#include "platform/blockfiles.h"
#include "platform/fileidentity.h"
#include "platform/filesystem.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {

namespace {

// The N of "NAME.~N~" in entry, for backups of name; 0 for any other entry.
unsigned long backupNumber(const std::string &entry, const std::string &name)
{
    const std::string prefix = name + ".~";
    // At least one character must stand between the prefix and the closing tilde: for name "a",
    // "a.~7~" has 5 characters, the prefix's 3 plus 2. Without the size test, "a.~" would pass the
    // other two and put last before first.
    if (entry.size() < prefix.size() + 2 || !entry.starts_with(prefix) || !entry.ends_with('~'))
        return 0;
    unsigned long number = 0;
    const char *first = entry.data() + prefix.size();
    const char *last = entry.data() + entry.size() - 1;
    const auto [end, error] = std::from_chars(first, last, number);
    // A number too large for unsigned long, trailing characters ("7x") and a leading zero ("07")
    // all give 0.
    return error == std::errc() && end == last && *first != '0' ? number : 0;
}

unsigned long highestBackupNumber(const std::string &path)
{
    const std::string folder = folderPart(path).empty() ? std::string(".") : folderPart(path);
    const std::string name = filePart(path);
    unsigned long highest = 0;
    std::error_code error;
    // An unreadable folder or a failed step ends the loop without throwing; the result is then the
    // highest number found so far, or 0.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        highest = std::max(highest, backupNumber(entry->path().filename().native(), name));
    return highest;
}

std::string numberedName(const std::string &path, unsigned long number)
{
    return path + ".~" + std::to_string(number) + "~";
}

FileError backupError(const std::string &backup, int error)
{
    return FileError(FileError::Operation::Create, backup, systemReason(error));
}

bool fileSystemLacksLinks(int error)
{
    // EMLINK concerns the file rather than the file system: it has as many links as it may have,
    // but a copy can still be made.
    return error == EPERM || error == EXDEV || error == EMLINK || error == EOPNOTSUPP;
}

// The copy is written under a hidden name, then linked to its own name,
// which fails rather than replace a file that appeared meanwhile.
BackupResult copyBackup(const std::string &source, const std::string &backup)
{
    InputFile input(source);
    struct stat original {};
    // Taken before the content is read, as reading may move the access time that the copy is to
    // get.
    if (::stat(source.c_str(), &original) != 0)
        throw backupError(backup, errno);
    AtomicFileWriter writer(backup, TemporaryFile::Named);
    writer.setMode(input.permissions());
    std::vector<char> block(std::size_t{1} << 16);
    while (const std::size_t size = input.read(block.data(), block.size()))
        writer.write(block.data(), size);
    // Set after the last write, which would change the modification time again.
    writer.setTimes(original.st_atim, original.st_mtim);
    return writer.commitUnlessTaken() ? BackupResult::Kept : BackupResult::NameTaken;
}

} // namespace

std::string backupName(const std::string &path, BackupControl control, const std::string &suffix)
{
    switch (control) {
    case BackupControl::None:
        return {};
    case BackupControl::Simple:
        return path + suffix;
    case BackupControl::Numbered:
        // Gaps are not filled: with ~1~ and ~3~ present, the next is ~4~.
        return numberedName(path, highestBackupNumber(path) + 1);
    case BackupControl::Existing:
        if (const unsigned long highest = highestBackupNumber(path); highest > 0)
            return numberedName(path, highest + 1);
        return path + suffix;
    }
    return {};
}

BackupResult backupNameState(const std::string &source, const std::string &backup)
{
    const std::optional<FileState> standing = stateAt(backup);
    if (!standing)
        return BackupResult::Kept;
    const std::optional<FileIdentity> file = identityOf(source);
    // stateAt does not follow a link, so equal identities mean a hard link. A symbolic link has
    // its own inode and is recognised only below, where identityOf follows it.
    if (standing->identity == file)
        return BackupResult::Kept;
    return identityOf(backup) == file ? BackupResult::NameIsLinkOfFile : BackupResult::NameTaken;
}

BackupResult keepBackup(const std::string &source, const std::string &backup)
{
    // The file a symbolic link points to, not the link: the replacement
    // goes to that file, and the backup must keep its old content.
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, backup.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return BackupResult::Kept;
    if (errno == EEXIST)
        return backupNameState(source, backup);
    if (!fileSystemLacksLinks(errno))
        throw backupError(backup, errno);
    return copyBackup(source, backup);
}

} // namespace kova::platform
