#pragma once
// Backups of files about to be replaced, named as GNU cp and mv name theirs:
// NAME followed by a suffix (simple), or NAME.~N~ with N one more than any
// found (numbered). A backup never replaces an existing file: an earlier
// run's backup holds the true original.

#include <string>

namespace kova::platform {

enum class BackupControl {
    None,
    // NAME + suffix.
    Simple,
    // NAME.~N~, one more each run.
    Numbered,
    // Numbered where numbered backups of NAME exist, else simple.
    Existing,
};

// The name of path's next backup; empty for BackupControl::None.
std::string backupName(const std::string &path, BackupControl control, const std::string &suffix);

// What keepBackup found in the way.
enum class BackupResult {
    // Made, or found made: a hard link of the file at the backup's name is
    // the backup of a run stopped before it replaced the file, which holds
    // the original as well as a new one would.
    Kept,
    // Something is at the backup's name already; it is left as it was.
    NameTaken,
    // The backup's name is a symbolic link to the file itself, which would
    // show the new text, not keep the old.
    NameIsLinkOfFile,
};

// What stands at backup's name now, as keepBackup would take it: Kept when
// nothing does or the file's own hard link does.
BackupResult backupNameState(const std::string &source, const std::string &backup);

// Puts a copy of source at backup: a hard link where the file system allows
// one (the original then lives on under it when the source is replaced by
// rename), else a copy with the source's mode and times. Never replaces
// anything. A failure leaves no part-written backup and throws a FileError
// (Create) naming backup.
BackupResult keepBackup(const std::string &source, const std::string &backup);

} // namespace kova::platform
