#include "platform/filesystem.h"

#include "platform/blockfiles.h"
#include "platform/temporaryfiles.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace kova::platform {

namespace {

bool statOf(const std::string &path, struct stat &info)
{
    return ::stat(path.c_str(), &info) == 0;
}

// The folder a relative or bare path lives in, for creating files beside it.
std::string containingFolder(const std::string &path)
{
    const std::string folder = folderPart(path, kPosixPaths);
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

bool fileExists(const std::string &path)
{
    struct stat info {};
    return statOf(path, info) && !S_ISDIR(info.st_mode);
}

bool folderExists(const std::string &path)
{
    struct stat info {};
    return statOf(path, info) && S_ISDIR(info.st_mode);
}

std::string readWholeFile(const std::string &path)
{
    InputFile input(path);
    const auto refuseTooLarge = [&] {
        throw FileError(FileError::Operation::Read, path, "il dépasse la taille permise (" + std::to_string(kWholeFileLimit >> 20) + " Mio)");
    };
    std::string content;
    if (const std::optional<std::size_t> size = input.regularFileSize()) {
        if (*size > kWholeFileLimit)
            refuseTooLarge();
        content.reserve(*size);
    }
    std::vector<char> block(1 << 16);
    while (const std::size_t count = input.read(block.data(), block.size())) {
        // A device or a pipe has no size to check first: stop past the limit.
        if (content.size() + count > kWholeFileLimit)
            refuseTooLarge();
        content.append(block.data(), count);
    }
    return content;
}

void writeWholeFileAtomically(const std::string &path, std::string_view content)
{
    AtomicFileWriter writer(path);
    writer.write(content);
    writer.commit();
}

void writeAll(int descriptor, const char *data, std::size_t size, const std::string &name)
{
    while (size > 0) {
        const ssize_t count = ::write(descriptor, data, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(FileError::Operation::Write, name, systemReason(errno));
        }
        data += count;
        size -= static_cast<size_t>(count);
    }
}

namespace {

// As many links as the kernel itself follows.
constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameAttempts = 100;

// What the symbolic link at path points to; a relative link counts from the
// link's own folder.
std::string linkDestination(const std::string &path)
{
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), destination.data(), destination.size());
    if (length < 0)
        throw FileError(FileError::Operation::Create, path, systemReason(errno));
    if (static_cast<std::size_t>(length) == destination.size())
        throw FileError(FileError::Operation::Create, path, systemReason(ENAMETOOLONG));
    destination.resize(static_cast<std::size_t>(length));
    if (destination.starts_with('/'))
        return destination;
    return joinPath(containingFolder(path), destination, kPosixPaths);
}

// The file a write to path lands on: the end of its chain of links, existing
// or not, so that replacing it keeps the links; other paths as given, so that
// errors name them as the user wrote them.
std::string writeTarget(const std::string &path)
{
    std::string target = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        target = linkDestination(target);
    }
    throw FileError(FileError::Operation::Create, path, systemReason(ELOOP));
}

// A folder is no file to replace, and a file the user may not write is kept,
// as cp keeps it, before anything is written.
void checkReplaceable(const std::string &path, const struct stat &existing)
{
    if (S_ISDIR(existing.st_mode))
        throw FileError(FileError::Operation::Create, path, systemReason(EISDIR));
    if (::access(path.c_str(), W_OK) != 0)
        throw FileError(FileError::Operation::Create, path, systemReason(errno));
}

// Gives the new file the owner and group of the replaced one where the
// process may set them: both, else the group alone. Returns the mode it is to
// have: the replaced file's, less the set-user and set-group bits when the
// owner or the group changed, as they would hand its rights to someone else.
mode_t keepOwner(int descriptor, const struct stat &replaced)
{
    if (::fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0)
        ::fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
    struct stat made {};
    ::fstat(descriptor, &made);
    const mode_t mode = replaced.st_mode & 07777;
    if (made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid)
        return mode & static_cast<mode_t>(~(S_ISUID | S_ISGID));
    return mode;
}

// Unnamed files need the file system's support, and /proc to link them in.
bool mayCreateUnnamedFiles()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

// The errors of a file system (or kernel) without unnamed files.
bool lacksUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::string hiddenName()
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand generator(std::random_device{}());
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    std::string name = ".kova-";
    for (int i = 0; i < 6; ++i)
        name += kLetters[letter(generator)];
    return name;
}

// Makes a file under a fresh hidden name in folder through create (false with
// errno set; EEXIST when the name is taken) and lists it for removal on a
// signal, as one step for the signal handler. A failure is a FileError of
// operation naming errorPath.
std::string createUnderFreshName(FileError::Operation operation, const std::string &folder,
                                 const std::string &errorPath,
                                 const std::function<bool(const char *path)> &create)
{
    for (int attempt = 1;; ++attempt) {
        const std::string path = joinPath(folder, hiddenName(), kPosixPaths);
        RemovalListUpdate update;
        if (create(path.c_str())) {
            update.add(path);
            return path;
        }
        if (errno != EEXIST || attempt == kMaxNameAttempts)
            throw FileError(operation, errorPath, systemReason(errno));
    }
}

// Makes the rename itself survive a power cut. Best effort: the new file is
// in place already, and some file systems refuse to sync a folder.
void syncFolder(const std::string &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string &targetPath, TemporaryFile temporary, mode_t newFileMode)
    : m_targetPath(writeTarget(targetPath))
    , m_folder(containingFolder(m_targetPath))
{
    struct stat replaced {};
    const bool replacing = statOf(m_targetPath, replaced);
    if (replacing)
        checkReplaceable(m_targetPath, replaced);
    createTemporaryFile(temporary, newFileMode);
    if (replacing) {
        m_keptMode = keepOwner(m_descriptor, replaced);
        // From the start, so that a named temporary file is as private as the old one.
        ::fchmod(m_descriptor, *m_keptMode);
    }
}

void AtomicFileWriter::setMode(mode_t mode)
{
    m_keptMode = mode;
    ::fchmod(m_descriptor, mode);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_temporaryPath.empty()) {
        RemovalListUpdate update;
        ::unlink(m_temporaryPath.c_str());
        update.remove(m_temporaryPath);
    }
}

void AtomicFileWriter::write(const char *data, std::size_t size)
{
    writeAll(m_descriptor, data, size, m_targetPath);
}

void AtomicFileWriter::setTimes(const timespec &accessed, const timespec &modified)
{
    const timespec times[] = {accessed, modified};
    ::futimens(m_descriptor, times);
}

void AtomicFileWriter::syncContent()
{
    if (m_synced)
        return;
    // Writing has cleared any set-user and set-group bits, as the kernel does
    // for a process that may not set them.
    if (m_keptMode)
        ::fchmod(m_descriptor, *m_keptMode);
    if (::fsync(m_descriptor) != 0)
        throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
    m_synced = true;
}

void AtomicFileWriter::closeSynced()
{
    syncContent();
    if (m_temporaryPath.empty())
        nameTemporaryFile();
    if (::close(std::exchange(m_descriptor, -1)) != 0)
        throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
}

void AtomicFileWriter::commit()
{
    closeSynced();
    renameOverTarget();
    syncFolder(m_folder);
}

bool AtomicFileWriter::commitUnlessTaken()
{
    closeSynced();
    RemovalListUpdate update;
    if (::renameat2(AT_FDCWD, m_temporaryPath.c_str(), AT_FDCWD, m_targetPath.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return false;
        // A file system that cannot refuse in the rename itself: look first.
        if (errno != EINVAL && errno != ENOSYS)
            throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
        struct stat existing {};
        if (::lstat(m_targetPath.c_str(), &existing) == 0)
            return false;
        if (::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0)
            throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
    }
    update.remove(m_temporaryPath);
    m_temporaryPath.clear();
    syncFolder(m_folder);
    return true;
}

void AtomicFileWriter::createTemporaryFile(TemporaryFile temporary, mode_t newFileMode)
{
    if (temporary == TemporaryFile::Unnamed && mayCreateUnnamedFiles()) {
        m_descriptor = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, newFileMode);
        if (m_descriptor >= 0)
            return;
        if (!lacksUnnamedFiles(errno))
            throw FileError(FileError::Operation::Create, m_targetPath, systemReason(errno));
    }
    m_temporaryPath = createUnderFreshName(FileError::Operation::Create, m_folder, m_targetPath, [&](const char *path) {
        m_descriptor = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        return m_descriptor >= 0;
    });
}

// The unnamed file gets a fresh name first, which the rename then moves over
// the target: linking cannot replace an existing file.
void AtomicFileWriter::nameTemporaryFile()
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_descriptor);
    m_temporaryPath = createUnderFreshName(FileError::Operation::Write, m_folder, m_targetPath, [&self](const char *path) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
    });
}

void AtomicFileWriter::renameOverTarget()
{
    RemovalListUpdate update;
    if (::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0)
        throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
    update.remove(m_temporaryPath);
    m_temporaryPath.clear();
}

} // namespace kova::platform
