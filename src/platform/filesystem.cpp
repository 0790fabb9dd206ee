#include "platform/filesystem.h"

#include "text/exceptions.h"
#include "text/paths.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Permissions for a new file: those of the file it replaces, else 0666 less umask.
mode_t permissionsFor(const std::string &targetPath)
{
    struct stat info {};
    if (statOf(targetPath, info) && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a link ends at, so that replacing it keeps the link; other paths
// as given, so that errors name them as the user wrote them.
std::string linkTarget(const std::string &path)
{
    struct stat info {};
    char resolved[PATH_MAX];
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)
        && ::realpath(path.c_str(), resolved))
        return resolved;
    return path;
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

bool isWritableFolder(const std::string &folder)
{
    return folderExists(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string readWholeFile(const std::string &path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw EFOpenError(path, systemReason(errno));
    const auto fail = [&](const std::string &reason) {
        ::close(descriptor);
        throw EReadError(path, reason);
    };
    const std::string tooLarge = "il dépasse la taille permise (" + std::to_string(kWholeFileLimit >> 20) + " Mio)";
    std::string content;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<std::uintmax_t>(info.st_size) > kWholeFileLimit)
            fail(tooLarge);
        content.reserve(static_cast<size_t>(info.st_size));
    }
    std::vector<char> block(1 << 16);
    for (;;) {
        const ssize_t count = ::read(descriptor, block.data(), block.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(systemReason(errno));
        if (count == 0)
            break;
        // A device or a pipe has no size to check first: stop past the limit.
        if (content.size() + static_cast<size_t>(count) > kWholeFileLimit)
            fail(tooLarge);
        content.append(block.data(), static_cast<size_t>(count));
    }
    ::close(descriptor);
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
            throw EWriteError(name, systemReason(errno));
        }
        data += count;
        size -= static_cast<size_t>(count);
    }
}

AtomicFileWriter::AtomicFileWriter(const std::string &targetPath)
    : m_targetPath(linkTarget(targetPath))
{
    if (folderExists(m_targetPath))
        throw EFCreateError(m_targetPath, systemReason(EISDIR));
    m_temporaryPath = joinPath(containingFolder(m_targetPath), ".kova-XXXXXX", kPosixPaths);
    m_descriptor = ::mkostemp(m_temporaryPath.data(), O_CLOEXEC);
    if (m_descriptor < 0)
        throw EFCreateError(m_targetPath, systemReason(errno));
    ::fchmod(m_descriptor, permissionsFor(m_targetPath));
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::write(const char *data, std::size_t size)
{
    writeAll(m_descriptor, data, size, m_targetPath);
}

void AtomicFileWriter::commit()
{
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0) {
        const int error = errno;
        discard();
        throw EWriteError(m_targetPath, systemReason(error));
    }
    if (::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0) {
        const int error = errno;
        discard();
        throw EWriteError(m_targetPath, systemReason(error));
    }
    m_temporaryPath.clear();
}

void AtomicFileWriter::discard() noexcept
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporaryPath.empty()) {
        ::unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
}

} // namespace kova::platform
