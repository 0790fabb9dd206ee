/*
 * Opens a source without blocking, records what fstat says of it, and hands out its bytes through
 * readers. A regular file is read with pread at offsets kept here, so the descriptor's own
 * position plays no part; other kinds go through readWhenReady. head, reader and noteEnd share
 * m_head, m_offset and m_end: bytes read ahead by head are handed on by the reader, and an end
 * already seen spares the last empty read. readerAt uses none of that state. A run that replaces
 * the file calls lockExclusively and opens the path again when it returns false.
 */
#include "platform/sourcefile.h"

#include "text/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {

namespace {

constexpr std::uint64_t kSequentialHintSize = std::uint64_t{1} << 20;

void callWhileWaiting(const std::function<void()> &whileWaiting)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (whileWaiting)
        whileWaiting();
}

} // namespace

SourceFile::SourceFile(std::string path)
    : m_path(std::move(path))
    , m_descriptor(::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    if (m_descriptor < 0)
        throw FileError(FileError::Operation::Open, m_path, errno);
    struct stat info
    {
    };
    if (::fstat(m_descriptor, &info) != 0) {
        // Saved first, because close may overwrite errno. The close is needed here: the destructor
        // does not run for an object whose constructor throws.
        const int error = errno;
        ::close(m_descriptor);
        throw FileError(FileError::Operation::Open, m_path, systemReason(error));
    }
    m_kind = fileKindOf(info.st_mode);
    m_mode = info.st_mode;
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_identity = {info.st_dev, info.st_ino};
    m_times = {info.st_atim, info.st_mtim};
    m_state = fileStateOf(info);
    // Regular files never block, O_NONBLOCK or not: their reads go straight.
    // Read-ahead is worth asking for where the file is more than a few reads.
    if (m_kind == FileKind::Regular && m_size > kSequentialHintSize)
        ::posix_fadvise(m_descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
}

SourceFile::~SourceFile()
{
    ::close(m_descriptor);
}

bool SourceFile::changedSinceOpened() const
{
    struct stat info {};
    // A failed fstat counts as unchanged, so false does not prove that the file stayed the same.
    if (m_kind != FileKind::Regular || ::fstat(m_descriptor, &info) != 0)
        return false;
    return fileStateOf(info) != m_state;
}

std::optional<std::uint64_t> SourceFile::regularFileSize() const
{
    if (m_kind != FileKind::Regular)
        return std::nullopt;
    return m_size;
}

std::string_view SourceFile::head(std::size_t wanted) const
{
    // One byte more than a regular file holds is enough to see its end, and
    // spares a small file a large buffer to clear.
    const std::size_t count =
        m_kind == FileKind::Regular ? static_cast<std::size_t>(std::min<std::uint64_t>(wanted, m_size + 1)) : wanted;
    // Kept for the reader to hand on, and given out as it is, not copied.
    m_head.assign(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::pread(m_descriptor, m_head.data() + filled, count - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_head.clear();
            throw FileError(FileError::Operation::Read, m_path, systemReason(errno));
        }
        filled += static_cast<std::size_t>(got);
        // A regular file reads short only at its end.
        if (got == 0 || m_kind == FileKind::Regular)
            break;
    }
    m_head.resize(filled);
    // For a file of 10 bytes and wanted 4096, count is 11 and filled 10, so the end is noted at
    // 10. With wanted 4, the read is full and no end is noted.
    if (m_kind == FileKind::Regular)
        noteEnd(filled, filled, count);
    return m_head;
}

void SourceFile::noteEnd(std::uint64_t end, std::size_t got, std::size_t asked) const
{
    // The size must match too: a file that reports size 0 but yields bytes, or one that grew, is
    // read on until a read returns 0.
    if (got < asked && end == m_size)
        m_end = end;
}

std::size_t SourceFile::readRegular(char *buffer, std::size_t capacity)
{
    // The head starts at offset 0, so m_offset is both the place in the file and the place in
    // m_head. A small capacity drains the head over several calls.
    if (m_offset < m_head.size()) {
        const std::size_t count = std::min<std::size_t>(capacity, m_head.size() - m_offset);
        std::memcpy(buffer, m_head.data() + m_offset, count);
        m_offset += count;
        // Swapping with a temporary frees the memory, which clear would keep. m_offset stays at
        // the head's old size, so the next read continues in the file right behind it.
        if (m_offset == m_head.size())
            std::string().swap(m_head);
        return count;
    }
    if (m_end && m_offset >= *m_end)
        return 0;
    const std::size_t got = readAt(m_offset, buffer, capacity);
    m_offset += got;
    noteEnd(m_offset, got, capacity);
    return got;
}

std::size_t SourceFile::readAt(std::uint64_t offset, char *buffer, std::size_t capacity) const
{
    for (;;) {
        const ssize_t got = ::pread(m_descriptor, buffer, capacity, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError(FileError::Operation::Read, m_path, systemReason(errno));
        return static_cast<std::size_t>(got);
    }
}

BlockReader SourceFile::readerAt(std::uint64_t offset) const
{
    // The offset is the lambda's own copy, advanced by what was read, so readers do not disturb
    // each other or m_offset.
    return {[this, offset](char *buffer, std::size_t capacity) mutable {
                const std::size_t got = readAt(offset, buffer, capacity);
                offset += got;
                return got;
            },
            m_path};
}

BlockReader SourceFile::reader(std::function<void()> whileWaiting)
{
    // The lambda holds this, so the SourceFile must outlive the reader. For a regular file the
    // position is in the SourceFile, so a second reader goes on where the first stopped.
    return {[this, whileWaiting = std::move(whileWaiting)](char *buffer, std::size_t capacity) {
                return read(buffer, capacity, whileWaiting);
            },
            m_path};
}

std::size_t SourceFile::read(char *buffer, std::size_t capacity, const std::function<void()> &whileWaiting)
{
    if (m_kind == FileKind::Regular)
        return readRegular(buffer, capacity);
    return readWhenReady(m_descriptor, buffer, capacity, m_path, whileWaiting);
}

bool SourceFile::lockExclusively(const std::function<void()> &whileWaiting)
{
    // LOCK_NB keeps flock from blocking, so that whileWaiting runs between tries and can throw to
    // give up. The lock belongs to the open file and goes when the descriptor is closed.
    while (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            throw FileError(FileError::Operation::Open, m_path, systemReason(errno));
        callWhileWaiting(whileWaiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMs));
    }
    // Compared only once the lock is held: while this run waited, the holder may have put a new
    // file at the path, and the lock would then be on the old one.
    return identityOf(m_path) == m_identity;
}

} // namespace kova::platform
