#pragma once
// Files and streams read in blocks, as the filter streams them. Every read
// goes through one loop that retries after a signal; every failure raises a
// FileError naming the file (or the stream's name) and the system's reason.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace kova::platform {

// Where the blocks of a text come from. read fills buffer with up to capacity
// bytes, 0 at the end of the input, and throws an FileError on failure;
// name is what errors call the input.
struct BlockReader
{
    std::function<std::size_t(char *buffer, std::size_t capacity)> read;
    std::string name;
};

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

} // namespace kova::platform
