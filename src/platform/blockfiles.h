#pragma once
// Files read and written in blocks, as the filter streams them. Every read
// goes through one loop that retries after a signal; every failure raises an
// FileError naming the file (or the stream's name) and the system's reason.

#include "platform/filesystem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kova::platform {

// Where the blocks of a text come from. read fills buffer with up to capacity
// bytes, 0 at the end of the input, and throws a FileError on failure;
// name is what errors call the input.
struct BlockReader
{
    std::function<std::size_t(char *buffer, std::size_t capacity)> read;
    std::string name;
};

// Writes all size bytes; throws a FileError on failure.
using BlockWriter = std::function<void(const char *data, std::size_t size)>;

// Up to capacity bytes of an open descriptor, 0 at its end; a read cut short
// by a signal is retried. A FileError (Read) naming name.
std::size_t readSome(int descriptor, char *buffer, std::size_t capacity, const std::string &name);

// How long a reader waits for a pipe before it calls whileWaiting.
constexpr int kWaitSliceMs = 50;
// Up to capacity bytes of a descriptor that may keep the reader waiting (see
// waitingReader); 0 at its end.
std::size_t readWhenReady(int descriptor, char *buffer, std::size_t capacity, const std::string &name,
                          const std::function<void()> &whileWaiting);

// Reads an open descriptor that this reader does not own; errors name name.
BlockReader descriptorReader(int descriptor, std::string name);
// The same for a pipe or terminal that may keep the reader waiting: it waits
// in slices, calling whileWaiting between them, which may end the wait by
// throwing.
BlockReader waitingReader(int descriptor, std::string name, std::function<void()> whileWaiting);
// Writes to an open descriptor that this writer does not own; errors name name.
BlockWriter descriptorWriter(int descriptor, std::string name);

// A file opened for reading; closed when destroyed.
class InputFile
{
public:
    // A FileError (Open) naming path when it cannot be opened.
    explicit InputFile(std::string path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // A FileError (Read) naming the path.
    std::size_t read(char *buffer, std::size_t capacity);
    BlockReader reader();
    // The size of a regular file; none for a device or a pipe.
    std::optional<std::size_t> regularFileSize() const;
    // Its permission bits (read, write, run for owner, group and others).
    mode_t permissions() const;

private:
    std::string m_path;
    int m_descriptor;
};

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
