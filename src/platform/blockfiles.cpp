/*
 * Sends blocks of output either into an AtomicFileWriter or straight to an open descriptor. The
 * OutputFile constructor chooses once, from what the path leads to: m_replacement is set for a
 * file, m_descriptor for a stream, and the other methods branch on m_replacement. For a
 * replacement the order is write, setTimes, then commit; for a stream the last two do nothing, as
 * its bytes have already gone out.
 */
#include "platform/blockfiles.h"

#include "platform/fileidentity.h"
#include "text/exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {

BlockWriter descriptorWriter(int descriptor, std::string name)
{
    return [descriptor, name = std::move(name)](const char *data, std::size_t size) {
        writeAll(descriptor, data, size, name);
    };
}

bool isStreamDevice(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

OutputFile::OutputFile(const std::string &path, mode_t newFileMode, const std::function<void()> &whileWaiting)
{
    const WriteTarget target = writeTargetOf(path);
    if (!target.existing || target.existing->kind != FileKind::Stream) {
        m_replacement.emplace(target, TemporaryFile::Unnamed, newFileMode);
        m_replacement->replaceOnlyAsSeen();
        return;
    }
    m_descriptor = openStreamForWriting(path, whileWaiting);
    m_path = path;
}

// A FIFO without a reader yet refuses a non-blocking open: it is tried again
// in slices, so that the caller can give up, where a blocking open would wait
// for a reader beyond any stop.
int OutputFile::openStreamForWriting(const std::string &path, const std::function<void()> &whileWaiting)
{
    for (;;) {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // The flags are then set without O_NONBLOCK, so that a full pipe makes later writes wait
        // instead of failing with EAGAIN.
        if (descriptor >= 0) {
            ::fcntl(descriptor, F_SETFL, O_WRONLY);
            return descriptor;
        }
        // ENXIO is what a FIFO without a reader gives; other errors end the wait at once.
        if (errno != ENXIO)
            throw FileError(FileError::Operation::Open, path, systemReason(errno));
        if (whileWaiting)
            whileWaiting();
        // poll ignores a negative descriptor, so this is a plain sleep of one slice.
        pollfd nothing{-1, 0, 0};
        ::poll(&nothing, 1, kWaitSliceMs);
    }
}

OutputFile::~OutputFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

BlockWriter OutputFile::writer()
{
    // The returned writer refers to this object, or below to its descriptor, which the destructor
    // closes: it must not be used after the OutputFile is gone.
    if (m_replacement)
        return [this](const char *data, std::size_t size) { m_replacement->write(data, size); };
    return descriptorWriter(m_descriptor, m_path);
}

void OutputFile::setTimes(const FileTimes &times)
{
    if (m_replacement)
        m_replacement->setTimes(times.accessed, times.modified);
}

void OutputFile::syncContent()
{
    if (m_replacement)
        m_replacement->syncContent();
}

void OutputFile::commit(AtomicFileWriter::FolderSync folderSync)
{
    if (m_replacement)
        m_replacement->commit(folderSync);
}

} // namespace kova::platform
