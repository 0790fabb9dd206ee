#include "platform/filesystem.h"

#include "platform/inputfile.h"
#include "platform/temporaryfiles.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <random>
#include <system_error>
#include <thread>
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

void makeFolders(const std::string &folder)
{
    std::error_code error;
    if (!folderExists(folder) && !std::filesystem::create_directories(folder, error) && error)
        throw FileError(FileError::Operation::Create, folder, systemReason(error.value()));
}

bool ownedByProcessUser(const std::string &path)
{
    struct stat info {};
    return statOf(path, info) && info.st_uid == ::geteuid();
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

int linkFile(const char *from, const char *to)
{
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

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

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// which never applies to links a program resolves itself: in a sticky folder
// that everyone may write, such as /tmp, a link is followed only when it
// belongs to this user or to the folder's owner, so that no other user's link
// turns a write aside onto a file of this user's.
bool mayFollowLink(const std::string &link, const struct stat &linkInfo)
{
    struct stat folder {};
    if (::stat(containingFolder(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
}

} // namespace

UnsafeLinkError::UnsafeLinkError(const std::string &link)
    : FileError(Operation::Create, link, "lien symbolique d'un autre utilisateur dans un dossier partagé, non suivi")
{
}

TargetChangedError::TargetChangedError(const std::string &path)
    : FileError(Operation::Write, path, "modifié pendant le traitement, laissé tel quel")
{
}

namespace {

ExistingFile existingFileOf(const struct stat &info)
{
    return {fileKindOf(info.st_mode), fileStateOf(info), info.st_uid, info.st_gid, info.st_mode};
}

} // namespace

WriteTarget writeTargetOf(const std::string &path)
{
    WriteTarget target{path, std::nullopt};
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.path.c_str(), &info) != 0)
            return target;
        if (!S_ISLNK(info.st_mode)) {
            target.existing = existingFileOf(info);
            return target;
        }
        if (!mayFollowLink(target.path, info))
            throw UnsafeLinkError(target.path);
        target.path = linkDestination(target.path);
    }
    throw FileError(FileError::Operation::Create, path, systemReason(ELOOP));
}

namespace {

// A folder is no file to replace, and a file the user may not write is kept,
// as cp keeps it, before anything is written.
void checkReplaceable(const std::string &path, const ExistingFile &existing)
{
    if (existing.kind == FileKind::Folder)
        throw FileError(FileError::Operation::Create, path, systemReason(EISDIR));
    if (::access(path.c_str(), W_OK) != 0)
        throw FileError(FileError::Operation::Create, path, systemReason(errno));
}

// Gives the new file the owner and group of the replaced one where the
// process may set them: both, else the group alone. Returns the mode it is to
// have: the replaced file's, less the set-user and set-group bits when the
// owner or the group changed, as they would hand its rights to someone else.
mode_t keepOwner(int descriptor, const ExistingFile &replaced)
{
    if (::fchown(descriptor, replaced.owner, replaced.group) != 0
        && ::fchown(descriptor, static_cast<uid_t>(-1), replaced.group) != 0) {
        // Neither could be given: the file stays the process's, as fstat tells.
    }
    struct stat made {};
    ::fstat(descriptor, &made);
    const mode_t mode = replaced.mode & 07777;
    if (made.st_uid != replaced.owner || made.st_gid != replaced.group)
        return mode & static_cast<mode_t>(~(S_ISUID | S_ISGID));
    return mode;
}

// Unnamed files need the file system's support, and /proc to link them in.
bool mayCreateUnnamedFiles()
{
    static const bool procVisible = ::access("/proc/self/fd", X_OK) == 0;
    return procVisible;
}

std::string descriptorPath(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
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
            throw FileError(operation, errorPath, errno);
    }
}

} // namespace

void checkWritable(const std::string &path, bool missingFolderMade)
{
    const WriteTarget target = writeTargetOf(path);
    if (target.existing && target.existing->kind == FileKind::Stream)
        return;
    if (target.existing)
        checkReplaceable(target.path, *target.existing);
    if (::access(containingFolder(target.path).c_str(), W_OK | X_OK) == 0 || (errno == ENOENT && missingFolderMade))
        return;
    throw FileError(FileError::Operation::Create, target.path, systemReason(errno));
}

void syncFolder(const std::string &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

AtomicFileWriter::AtomicFileWriter(const std::string &targetPath, TemporaryFile temporary, mode_t newFileMode)
    : AtomicFileWriter(writeTargetOf(targetPath), temporary, newFileMode)
{
}

AtomicFileWriter::AtomicFileWriter(const WriteTarget &target, TemporaryFile temporary, mode_t newFileMode)
{
    m_targetPath = target.path;
    m_folder = containingFolder(m_targetPath);
    m_replacing = target.existing.has_value();
    if (m_replacing) {
        checkReplaceable(m_targetPath, *target.existing);
        m_seen = target.existing->state;
    }
    createTemporaryFile(temporary, newFileMode);
    if (m_replacing) {
        m_keptMode = keepOwner(m_descriptor, *target.existing);
        // From the start, so that a named temporary file is as private as the
        // old one; before the ACL, which sets the group bits to its mask.
        ::fchmod(m_descriptor, *m_keptMode);
        m_attributesNotKept = copyExtendedAttributes(m_targetPath, m_descriptor);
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

// Writing has cleared any set-user and set-group bits, as the kernel does
// for a process that may not set them.
void AtomicFileWriter::restoreKeptMode()
{
    if (m_keptMode)
        ::fchmod(m_descriptor, *m_keptMode);
}

void AtomicFileWriter::syncContent()
{
    if (m_synced)
        return;
    // A second fsync would not tell again the failure of the first one.
    if (m_syncFailure != 0)
        throw FileError(FileError::Operation::Write, m_targetPath, systemReason(m_syncFailure));
    restoreKeptMode();
    if (::fsync(m_descriptor) != 0)
        throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
    m_synced = true;
}

namespace {

// Enough flushes waiting at once for the journal to commit them as one and
// for the disk to take the writes in parallel; more only cost threads.
constexpr std::size_t kFlushThreads = 8;

// Runs flushOne(i) for every i below count, from up to threads threads, this
// one included; fewer when no more can start.
void flushFromThreads(std::size_t count, std::size_t threads, const std::function<void(std::size_t)> &flushOne)
{
    std::atomic<std::size_t> next{0};
    const auto flushUntilNoneLeft = [&] {
        for (std::size_t i; (i = next++) < count;)
            flushOne(i);
    };
    std::vector<std::jthread> helpers;
    try {
        for (std::size_t i = 1; i < std::min(threads, count); ++i)
            helpers.emplace_back(flushUntilNoneLeft);
    } catch (const std::system_error &) {
        // The threads that started, and this one, flush every file still.
    }
    flushUntilNoneLeft();
}

} // namespace

namespace {

// The bytes the system has yet to write back, by /proc/meminfo: Dirty and
// Writeback; the most there is when it cannot be read.
std::uint64_t systemUnwrittenBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::uint64_t unwritten = 0;
    int found = 0;
    std::string name;
    std::uint64_t kibibytes = 0;
    while (found < 2 && meminfo >> name >> kibibytes) {
        if (name == "Dirty:" || name == "Writeback:") {
            unwritten += kibibytes << 10;
            ++found;
        }
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return found == 2 ? unwritten : std::numeric_limits<std::uint64_t>::max();
}

} // namespace

bool flushBatchWithWholeFileSystem(std::size_t files, std::uint64_t batchBytes, std::uint64_t systemUnwritten)
{
    return files >= kFilesForWholeFileSystemFlush && systemUnwritten <= batchBytes + kForeignUnwrittenTolerated;
}

namespace {

// Flushes every file system the writers write on, one syncfs(2) each (told
// apart by device); false when one failed.
bool syncFileSystems(const std::vector<int> &descriptors)
{
    std::set<dev_t> flushed;
    for (const int descriptor : descriptors) {
        struct stat info {};
        if (::fstat(descriptor, &info) != 0)
            return false;
        if (flushed.insert(info.st_dev).second && ::syncfs(descriptor) != 0)
            return false;
    }
    return true;
}

} // namespace

// One syncfs(2) per file system costs one journal commit and one flush of
// the disk's cache for the whole batch, but also writes back what other
// programs left unwritten: it serves only while they left little. Otherwise
// each file's writeback starts first, so that the file system allocates
// their blocks in one journal transaction; the fsyncs then wait for it
// together, from several threads, and the first commit makes most of them
// durable.
void AtomicFileWriter::syncContentTogether(const std::vector<AtomicFileWriter *> &writers)
{
    std::uint64_t batchBytes = 0;
    std::vector<int> descriptors;
    for (AtomicFileWriter *writer : writers) {
        writer->restoreKeptMode();
        struct stat info {};
        if (::fstat(writer->m_descriptor, &info) == 0)
            batchBytes += static_cast<std::uint64_t>(info.st_size);
        descriptors.push_back(writer->m_descriptor);
    }
    if (flushBatchWithWholeFileSystem(writers.size(), batchBytes, systemUnwrittenBytes())
        && syncFileSystems(descriptors)) {
        for (AtomicFileWriter *writer : writers)
            writer->m_synced = true;
        return;
    }
    for (const int descriptor : descriptors)
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    flushFromThreads(writers.size(), kFlushThreads, [&writers](std::size_t i) {
        AtomicFileWriter &writer = *writers[i];
        writer.m_synced = ::fsync(writer.m_descriptor) == 0;
        if (!writer.m_synced)
            writer.m_syncFailure = errno;
    });
}

void AtomicFileWriter::closeSynced()
{
    syncContent();
    if (m_temporaryPath.empty())
        nameTemporaryFile();
    if (::close(std::exchange(m_descriptor, -1)) != 0)
        throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
}

void AtomicFileWriter::checkTargetAsSeen() const
{
    if (stateAt(m_targetPath) != m_seen)
        throw TargetChangedError(m_targetPath);
}

void AtomicFileWriter::commit(FolderSync folderSync)
{
    syncContent();
    if (m_onlyAsSeen)
        checkTargetAsSeen();
    // A new file takes its name in one link: nothing to rename, nothing to
    // remove on a signal.
    if (m_temporaryPath.empty() && !m_replacing && linkUnnamedAtTarget()) {
        if (::close(std::exchange(m_descriptor, -1)) != 0)
            throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
    } else {
        closeSynced();
        renameOverTarget();
    }
    if (folderSync == FolderSync::Now)
        syncFolder(m_folder);
}

// False when a file came to the target's name meanwhile: it is then replaced
// by rename, as any existing one, unless only the target as seen may be.
bool AtomicFileWriter::linkUnnamedAtTarget()
{
    if (linkFile(descriptorPath(m_descriptor).c_str(), m_targetPath.c_str()) == 0)
        return true;
    if (errno == EEXIST && m_onlyAsSeen)
        throw TargetChangedError(m_targetPath);
    if (errno == EEXIST)
        return false;
    throw FileError(FileError::Operation::Write, m_targetPath, systemReason(errno));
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
            throw FileError(FileError::Operation::Create, m_targetPath, errno);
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
    const std::string self = descriptorPath(m_descriptor);
    m_temporaryPath = createUnderFreshName(FileError::Operation::Write, m_folder, m_targetPath, [&self](const char *path) {
        return linkFile(self.c_str(), path) == 0;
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
