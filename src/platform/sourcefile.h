#pragma once
// A source opened for a filter pass without ever blocking: a FIFO with no
// writer yet opens at once, and reading one waits in short slices so that the
// caller can stop it. Its kind, size, permissions and identity come from the
// open descriptor, so they describe the very file that is read.

#include "platform/blockfiles.h"
#include "platform/fileidentity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kova::platform {

class SourceFile
{
public:
    // A FileError (Open) naming path when it cannot be opened.
    explicit SourceFile(std::string path);
    ~SourceFile();
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    FileKind kind() const { return m_kind; }
    const std::string &path() const { return m_path; }
    // The size of a regular file; none for a stream.
    std::optional<std::uint64_t> regularFileSize() const;
    // Permission bits (read, write, run for owner, group and others).
    mode_t permissions() const { return m_mode & 0777; }
    FileIdentity identity() const { return m_identity; }
    // As they were when the file was opened, before any read.
    FileTimes times() const { return m_times; }
    FileState state() const { return m_state; }
    // Written to or cut since it was opened (its size or modification time
    // changed), as tar tells a file changed while it read it: a text read
    // meanwhile may be torn. A stream has no state to compare.
    bool changedSinceOpened() const;

    // Up to wanted bytes from the start of a regular file, the read position
    // left where it was; the reader hands them on without reading them again.
    // Valid until the next head() or until the reader has handed them on.
    std::string_view head(std::size_t wanted) const;

    // Blocks of the file. A stream is waited for in slices; whileWaiting is
    // called between them and may end the wait by throwing.
    BlockReader reader(std::function<void()> whileWaiting = {});

    // Blocks of a regular file from offset on, each read at its place
    // (pread), so that many readers, on any thread, share the file; the
    // file must outlive them.
    BlockReader readerAt(std::uint64_t offset) const;

    // Takes an advisory lock (flock) on the file, for a run that replaces
    // it, so that two runs on one file never interleave; whileWaiting is
    // called between tries. False when the path no longer names the file
    // opened (another run replaced it meanwhile): open it again.
    bool lockExclusively(const std::function<void()> &whileWaiting);

private:
    std::size_t read(char *buffer, std::size_t capacity, const std::function<void()> &whileWaiting);
    std::size_t readRegular(char *buffer, std::size_t capacity);
    // Up to capacity bytes at offset; 0 at the end.
    std::size_t readAt(std::uint64_t offset, char *buffer, std::size_t capacity) const;
    // A read short of its count that ends where the file ended when opened
    // is its end: no read more is needed to see it.
    void noteEnd(std::uint64_t end, std::size_t got, std::size_t asked) const;

    std::string m_path;
    int m_descriptor = -1;
    FileKind m_kind = FileKind::Regular;
    mode_t m_mode = 0;
    std::uint64_t m_size = 0;
    FileIdentity m_identity;
    FileTimes m_times;
    FileState m_state;
    // Of a regular file: where the reader is, the last head read, and the
    // end once a read has shown it.
    std::uint64_t m_offset = 0;
    mutable std::string m_head;
    mutable std::optional<std::uint64_t> m_end;
};

} // namespace kova::platform
