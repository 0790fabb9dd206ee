#include "filter/linesink.h"

#include "text/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

BlockWriter descriptorWriter(int descriptor, std::string name)
{
    return [descriptor, name = std::move(name)](const char *data, std::size_t size) {
        platform::writeAll(descriptor, data, size, name);
    };
}

namespace {

bool isStreamDevice(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

} // namespace

OutputFile::OutputFile(const std::string &path)
{
    if (!isStreamDevice(path)) {
        m_replacement.emplace(path);
        return;
    }
    m_descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_descriptor < 0)
        throw EFOpenError(path, systemReason(errno));
    m_path = path;
}

OutputFile::~OutputFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

BlockWriter OutputFile::writer()
{
    if (m_replacement)
        return [this](const char *data, std::size_t size) { m_replacement->write(data, size); };
    return descriptorWriter(m_descriptor, m_path);
}

void OutputFile::commit()
{
    if (m_replacement)
        m_replacement->commit();
}

LineSink::LineSink(BlockWriter writer, std::size_t blockSize)
    : m_writer(std::move(writer))
    , m_blockSize(std::max<std::size_t>(blockSize, kLineEnd.size()))
    , m_block(new char[m_blockSize])
{
}

void LineSink::writeLineThroughFullBlock(std::string_view line)
{
    flush();
    if (line.size() + kLineEnd.size() <= m_blockSize)
        return writeLine(line);
    // A line longer than a block goes straight through instead of growing the
    // block; its line end starts the next block.
    m_writer(line.data(), line.size());
    endLine();
}

void LineSink::flush()
{
    if (m_used == 0)
        return;
    m_writer(m_block.get(), m_used);
    m_used = 0;
}

} // namespace kova
