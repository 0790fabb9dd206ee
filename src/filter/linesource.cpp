#include "filter/linesource.h"

#include "text/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kova {

namespace {

constexpr char kCtrlZ = 26;

std::size_t readDescriptor(int descriptor, char *buffer, std::size_t capacity, const std::string &name)
{
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, capacity);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            throw EReadError(name, systemReason(errno));
    }
}

const char *findByte(const char *begin, const char *end, char byte)
{
    return static_cast<const char *>(std::memchr(begin, byte, static_cast<std::size_t>(end - begin)));
}

// No Ctrl-Z and every CR followed by LF. Written without early exit so that
// the compiler vectorises it: one fast pass per block instead of two
// searches per line.
bool isPlain(const char *begin, const char *end)
{
    if (begin == end)
        return true;
    unsigned char special = 0;
    for (const char *c = begin; c + 1 < end; ++c)
        special |= static_cast<unsigned char>((c[0] == kCtrlZ) | ((c[0] == '\r') & (c[1] != '\n')));
    return !special && end[-1] != kCtrlZ && end[-1] != '\r';
}

} // namespace

InputFile::InputFile(std::string path)
    : m_path(std::move(path))
    , m_descriptor(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (m_descriptor < 0)
        throw EFOpenError(m_path, systemReason(errno));
    ::posix_fadvise(m_descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
}

InputFile::~InputFile()
{
    ::close(m_descriptor);
}

std::size_t InputFile::read(char *buffer, std::size_t capacity)
{
    return readDescriptor(m_descriptor, buffer, capacity, m_path);
}

BlockReader descriptorReader(int descriptor, std::string name)
{
    return [descriptor, name = std::move(name)](char *buffer, std::size_t capacity) {
        return readDescriptor(descriptor, buffer, capacity, name);
    };
}

LineSource::LineSource(BlockReader reader, std::size_t blockSize)
    : m_reader(std::move(reader))
    , m_blockSize(std::max<std::size_t>(blockSize, 1))
    , m_buffer(m_blockSize)
{
}

std::string_view LineSource::readAnyLine()
{
    skipRestOfLine();
    std::size_t searched = m_begin;
    const char *stop = findLineStop(searched);
    while (!stop) {
        // readBlock moves the unread bytes to the front of the buffer.
        searched = m_end - m_begin;
        if (!readBlock())
            break;
        stop = findLineStop(searched);
    }
    const char *begin = m_buffer.data() + m_begin;
    const char *end = stop ? stop : m_buffer.data() + m_end;
    m_begin = stop ? static_cast<std::size_t>(stop - m_buffer.data()) + 1 : m_end;
    if (stop && *stop == kCtrlZ) {
        // First on a line a Ctrl-Z ends the input; later on it ends the line.
        m_stoppedByCtrlZ = stop == begin;
        m_restOfLineToSkip = stop != begin;
    }
    return withoutCarriageReturns(begin, end);
}

bool LineSource::atEndOfAnyInput()
{
    skipRestOfLine();
    if (m_stoppedByCtrlZ)
        return true;
    if (m_begin == m_end && !readBlock())
        return true;
    return m_buffer[m_begin] == kCtrlZ;
}

// Appends one block after the unread bytes; false at the end of the input.
bool LineSource::readBlock()
{
    if (m_inputExhausted)
        return false;
    const std::size_t unread = m_end - m_begin;
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, unread);
    m_begin = 0;
    m_end = unread;
    if (m_buffer.size() < unread + m_blockSize)
        m_buffer.resize(std::max(unread + m_blockSize, 2 * m_buffer.size()));
    const std::size_t count = m_reader(m_buffer.data() + m_end, m_blockSize);
    if (count == 0) {
        m_inputExhausted = true;
        return false;
    }
    m_end += count;
    m_plain = isPlain(m_buffer.data(), m_buffer.data() + m_end);
    return true;
}

// The first LF or Ctrl-Z at or after from among the unread bytes.
const char *LineSource::findLineStop(std::size_t from) const
{
    const char *begin = m_buffer.data() + from;
    const char *end = m_buffer.data() + m_end;
    const char *lineFeed = findByte(begin, end, '\n');
    if (m_plain)
        return lineFeed;
    const char *ctrlZ = findByte(begin, lineFeed ? lineFeed : end, kCtrlZ);
    return ctrlZ ? ctrlZ : lineFeed;
}

std::string_view LineSource::withoutCarriageReturns(const char *begin, const char *end)
{
    if (end > begin && end[-1] == '\r')
        --end;
    const char *carriageReturn = m_plain ? nullptr : findByte(begin, end, '\r');
    if (!carriageReturn)
        return {begin, static_cast<std::size_t>(end - begin)};
    m_scratchLine.assign(begin, carriageReturn);
    std::copy_if(carriageReturn, end, std::back_inserter(m_scratchLine), [](char c) { return c != '\r'; });
    return m_scratchLine;
}

// After a Ctrl-Z: drops the bytes up to and with the next LF; a Ctrl-Z met
// first ends the input.
void LineSource::skipRestOfLine()
{
    if (!m_restOfLineToSkip)
        return;
    m_restOfLineToSkip = false;
    for (;;) {
        const char *stop = findLineStop(m_begin);
        if (stop) {
            m_stoppedByCtrlZ = *stop == kCtrlZ;
            m_begin = static_cast<std::size_t>(stop - m_buffer.data()) + 1;
            return;
        }
        m_begin = m_end;
        if (!readBlock())
            return;
    }
}

} // namespace kova
