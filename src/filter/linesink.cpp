#include "filter/linesink.h"

#include "text/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kova {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

BlockWriter descriptorWriter(int descriptor, std::string name)
{
    return [descriptor, name = std::move(name)](const char *data, std::size_t size) {
        while (size > 0) {
            const ssize_t count = ::write(descriptor, data, size);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                throw EWriteError(name, systemReason(errno));
            }
            data += count;
            size -= static_cast<std::size_t>(count);
        }
    };
}

LineSink::LineSink(BlockWriter writer, std::size_t blockSize)
    : m_writer(std::move(writer))
    , m_blockSize(std::max<std::size_t>(blockSize, 1))
{
    m_pending.reserve(m_blockSize);
}

void LineSink::writeLine(std::string_view line)
{
    if (m_pending.size() + line.size() + kLineEnd.size() > m_blockSize)
        flush();
    // A line longer than a block goes straight through instead of growing the buffer.
    if (line.size() + kLineEnd.size() > m_blockSize)
        m_writer(line.data(), line.size());
    else
        m_pending.append(line);
    m_pending.append(kLineEnd);
}

void LineSink::flush()
{
    if (m_pending.empty())
        return;
    m_writer(m_pending.data(), m_pending.size());
    m_pending.clear();
}

} // namespace kova
