/*
 * Answers what a path names by means of stat and lstat, and packs the results into small values
 * that can be compared. The choice of call matters: lookUpStatus, statusOf and identityOf follow
 * symbolic links, while pathTaken and stateAt look at the link itself.
 */
#include "platform/fileidentity.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace kova::platform {

FileKind fileKindOf(mode_t mode)
{
    // Whatever is neither regular nor a folder counts as Stream, even the mode of a symbolic link
    // from lstat, so callers using lstat must test for links first.
    if (S_ISREG(mode))
        return FileKind::Regular;
    return S_ISDIR(mode) ? FileKind::Folder : FileKind::Stream;
}

std::optional<FileStatus> statusOf(const std::string &path)
{
    return lookUpStatus(path).status;
}

bool meansMissing(int errorNumber)
{
    // ENOTDIR arises for "a/b" when "a" is a regular file: nothing can be at that path.
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

StatusLookup lookUpStatus(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {std::nullopt, errno};
    const FileKind kind = fileKindOf(info.st_mode);
    return {FileStatus{kind, kind == FileKind::Regular ? static_cast<std::uint64_t>(info.st_size) : 0,
                       FileIdentity{info.st_dev, info.st_ino}},
            0};
}

bool pathTaken(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<FileIdentity> identityOf(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

FileState fileStateOf(const struct stat &info)
{
    return {{info.st_dev, info.st_ino}, static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec,
            info.st_mtim.tv_nsec};
}

std::optional<FileState> stateAt(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return fileStateOf(info);
}

std::string resolvedPath(const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return path;
    // Needs no existing file: the part that exists is resolved and the rest is normalised by its
    // text. If resolving fails, the whole absolute path is normalised by text alone, with links
    // left in place.
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal().native() : resolved.native();
}

} // namespace kova::platform
