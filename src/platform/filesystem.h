#pragma once
// File services. Every failure raises an EStreamError whose French message
// names the full path and the system's reason. Files are replaced atomically:
// the new content goes to a uniquely named file beside the target, which is
// renamed over the target only when complete, so a failure never leaves a
// truncated or half-written file and never touches the old one.

#include <cstddef>
#include <string>
#include <string_view>

namespace kova::platform {

// A regular file exists at path (a folder counts as missing).
bool fileExists(const std::string &path);
bool folderExists(const std::string &path);
// A new file could be created in folder.
bool isWritableFolder(const std::string &folder);

// Writes all size bytes to an open descriptor; EWriteError naming name on failure.
void writeAll(int descriptor, const char *data, std::size_t size, const std::string &name);

// The most readWholeFile reads: settings and keyword files are far smaller,
// and a device such as /dev/zero must fail, not fill the memory.
constexpr std::size_t kWholeFileLimit = std::size_t{16} << 20;
// The whole content of a file; EFOpenError or EReadError on failure, the
// latter also for a file over kWholeFileLimit (refused before reading when
// its size is known).
std::string readWholeFile(const std::string &path);
// Replaces (or creates) path with content; EFCreateError or EWriteError on failure.
void writeWholeFileAtomically(const std::string &path, std::string_view content);

// Writes a new content for a file and puts it in place with one rename.
// A target reached through symbolic links is the file they end at, so the
// links stay. Destroying an uncommitted writer removes its temporary file.
class AtomicFileWriter
{
public:
    // Creates the temporary file in the target's folder (EFCreateError).
    explicit AtomicFileWriter(const std::string &targetPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Writes all bytes (EWriteError, naming the target).
    void write(const char *data, std::size_t size);
    void write(std::string_view data) { write(data.data(), data.size()); }
    // Closes the temporary file and renames it over the target (EWriteError).
    void commit();

    const std::string &targetPath() const { return m_targetPath; }
    const std::string &temporaryPath() const { return m_temporaryPath; }

private:
    void discard() noexcept;

    std::string m_targetPath;
    std::string m_temporaryPath;
    int m_descriptor = -1;
};

} // namespace kova::platform
