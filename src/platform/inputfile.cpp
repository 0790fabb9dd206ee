/*
 * Reads files and open descriptors in blocks with ::read, either directly or after polling. The
 * free functions wrap a descriptor they leave open in a BlockReader, while InputFile opens a path,
 * owns the descriptor and closes it. descriptorReader and InputFile::read both end in readSome,
 * and waitingReader ends in readWhenReady. On both ways a result of 0 means the end of the input,
 * and a failure becomes a FileError.
 */
#include "platform/inputfile.h"

#include "text/exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {

std::size_t readSome(int descriptor, char *buffer, std::size_t capacity, const std::string &name)
{
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, capacity);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        // EINTR means the signal came before a byte was read, so another try loses nothing.
        if (errno != EINTR)
            throw FileError(FileError::Operation::Read, name, systemReason(errno));
    }
}

BlockReader descriptorReader(int descriptor, std::string name)
{
    return {[descriptor, name](char *buffer, std::size_t capacity) {
                return readSome(descriptor, buffer, capacity, name);
            },
            name};
}

BlockReader waitingReader(int descriptor, std::string name, std::function<void()> whileWaiting)
{
    return {[descriptor, name, whileWaiting = std::move(whileWaiting)](char *buffer, std::size_t capacity) {
                return readWhenReady(descriptor, buffer, capacity, name, whileWaiting);
            },
            name};
}

std::size_t readWhenReady(int descriptor, char *buffer, std::size_t capacity, const std::string &name,
                          const std::function<void()> &whileWaiting)
{
    // A FIFO without a writer yet reads as ended: poll says when bytes, or
    // the end of a writer that came, are there.
    for (;;) {
        pollfd ready{descriptor, POLLIN, 0};
        // A timeout (0) and a failed poll (-1) both skip the read and go on to whileWaiting, so an
        // interrupted poll also gives the caller its chance to stop.
        if (::poll(&ready, 1, kWaitSliceMs) > 0) {
            const ssize_t count = ::read(descriptor, buffer, capacity);
            if (count >= 0)
                return static_cast<std::size_t>(count);
            // A non-blocking descriptor can give EAGAIN even after poll called it ready; that
            // means waiting again, not failure.
            if (errno != EAGAIN && errno != EINTR)
                throw FileError(FileError::Operation::Read, name, systemReason(errno));
        }
        if (whileWaiting)
            whileWaiting();
    }
}

// m_path must stay declared before m_descriptor: members are initialised in that order, and open
// uses the path just moved in.
InputFile::InputFile(std::string path)
    : m_path(std::move(path))
    , m_descriptor(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (m_descriptor < 0)
        throw FileError(FileError::Operation::Open, m_path, systemReason(errno));
    ::posix_fadvise(m_descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
}

InputFile::~InputFile()
{
    ::close(m_descriptor);
}

std::size_t InputFile::read(char *buffer, std::size_t capacity)
{
    return readSome(m_descriptor, buffer, capacity, m_path);
}

BlockReader InputFile::reader()
{
    // The lambda holds this, so the InputFile must outlive the reader.
    return {[this](char *buffer, std::size_t capacity) { return read(buffer, capacity); }, m_path};
}

std::optional<std::size_t> InputFile::regularFileSize() const
{
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::size_t>(info.st_size);
}

mode_t InputFile::permissions() const
{
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0)
        throw FileError(FileError::Operation::Read, m_path, systemReason(errno));
    return info.st_mode & 0777;
}

} // namespace kova::platform
