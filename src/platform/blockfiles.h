#pragma once
// Files and streams written in blocks, as the filter streams them (the
// reading side is in inputfile.h); every failure raises a FileError naming
// the file (or the stream's name) and the system's reason.

#include "platform/filesystem.h"
#include "platform/inputfile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kova::platform {

// Writes all size bytes; throws an FileError on failure.
using BlockWriter = std::function<void(const char *data, std::size_t size)>;

// Writes to an open descriptor that this writer does not own; errors name name.
BlockWriter descriptorWriter(int descriptor, std::string name);

// An existing path that is neither a regular file nor a folder: /dev/null, a
// FIFO, a terminal. Such a path is written straight, never replaced.
bool isStreamDevice(const std::string &path);

// Where a filtered text goes. A file (new, or existing behind any links) is
// replaced at commit, through a temporary file beside it, only while it is
// the file found when the output was made (or still none): see
// AtomicFileWriter::replaceOnlyAsSeen. An existing device or pipe (see
// isStreamDevice) is written straight, never replaced.
class OutputFile
{
public:
    // A FileError (Create or Open) naming path. A new file gets
    // newFileMode less the umask. A FIFO is waited for until it has a
    // reader, in slices: whileWaiting is called between them and may end the
    // wait by throwing.
    explicit OutputFile(const std::string &path, mode_t newFileMode = AtomicFileWriter::kNewFileMode,
                        const std::function<void()> &whileWaiting = {});
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    BlockWriter writer();
    // The times a replacement is to have, set once its text is written; a
    // device or pipe keeps its own.
    void setTimes(const FileTimes &times);
    // Brings a replacement's text to the disk, as commit would first.
    void syncContent();
    // Puts the written text in place; without commit a file stays as it was.
    void commit(AtomicFileWriter::FolderSync folderSync = AtomicFileWriter::FolderSync::Now);
    // The file that commit puts in place; none for a device or pipe.
    AtomicFileWriter *replacement() { return m_replacement ? &*m_replacement : nullptr; }
    const AtomicFileWriter *replacement() const { return m_replacement ? &*m_replacement : nullptr; }

private:
    static int openStreamForWriting(const std::string &path, const std::function<void()> &whileWaiting);

    std::optional<AtomicFileWriter> m_replacement;
    int m_descriptor = -1;
    std::string m_path;
};

} // namespace kova::platform
