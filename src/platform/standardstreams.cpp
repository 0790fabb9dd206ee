/*
 * Gives block readers and writers on the standard descriptors, and finds out whether buffered
 * standard output really arrived. recordStandardOutputErrors puts an ErrorRecordingBuffer between
 * std::cout and its own buffer, and this keeps the errno of the first failure. flushStandardOutput
 * later prefers that reason to the flush's own. Install the recorder before writing, since
 * failures that came earlier are not in it.
 */
#include "platform/standardstreams.h"

#include "text/exceptions.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <utility>

#include <unistd.h>

namespace kova::platform {

namespace {

// Passes everything on to the stream buffer it wraps, noting errno at the
// first write or flush that fails.
class ErrorRecordingBuffer : public std::streambuf
{
public:
    explicit ErrorRecordingBuffer(std::streambuf *target)
        : m_target(target)
    {
    }

    int firstError() const { return m_firstError; }

protected:
    int_type overflow(int_type c) override
    {
        // An eof argument carries no character to write, so it reports success without touching
        // the target.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        // Cleared so that a failure which sets no errno is not blamed on an older, unrelated
        // error.
        errno = 0;
        const int_type written = m_target->sputc(traits_type::to_char_type(c));
        if (traits_type::eq_int_type(written, traits_type::eof()))
            noteError();
        return written;
    }

    std::streamsize xsputn(const char *data, std::streamsize size) override
    {
        errno = 0;
        const std::streamsize written = m_target->sputn(data, size);
        if (written < size)
            noteError();
        return written;
    }

    int sync() override
    {
        errno = 0;
        const int result = m_target->pubsync();
        if (result != 0)
            noteError();
        return result;
    }

private:
    void noteError()
    {
        // Later failures often only follow from the first, so its reason is kept. A failure that
        // left errno at 0 does not take the place.
        if (m_firstError == 0)
            m_firstError = errno;
    }

    std::streambuf *m_target;
    int m_firstError = 0;
};

ErrorRecordingBuffer *g_standardOutput = nullptr;

// The reason of standard output's first failed write, or else the last flush's.
int firstWriteError(int flushError)
{
    return g_standardOutput && g_standardOutput->firstError() != 0 ? g_standardOutput->firstError() : flushError;
}

int descriptorOf(StandardStream stream)
{
    switch (stream) {
    case StandardStream::Input:
        return STDIN_FILENO;
    case StandardStream::Output:
        return STDOUT_FILENO;
    case StandardStream::Error:
        break;
    }
    return STDERR_FILENO;
}

} // namespace

BlockReader standardInputReader(std::string name)
{
    return descriptorReader(STDIN_FILENO, std::move(name));
}

BlockReader waitingStandardInputReader(std::string name, std::function<void()> whileWaiting)
{
    return waitingReader(STDIN_FILENO, std::move(name), std::move(whileWaiting));
}

BlockWriter standardOutputWriter(std::string name)
{
    return descriptorWriter(STDOUT_FILENO, std::move(name));
}

bool isTerminal(StandardStream stream)
{
    return ::isatty(descriptorOf(stream)) == 1;
}

void recordStandardOutputErrors()
{
    // A second call would wrap the recorder in another one, which would start without the first
    // error.
    if (g_standardOutput)
        return;
    // Lives as long as the program: std::cout is flushed after main returns.
    g_standardOutput = new ErrorRecordingBuffer(std::cout.rdbuf());
    std::cout.rdbuf(g_standardOutput);
}

std::optional<std::string> flushStandardOutput()
{
    errno = 0;
    // std::cout goes first: while it is synchronised with stdio, its bytes pass into stdout's
    // buffer, which fflush then empties.
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    // Takes errno right after the flushes, before another call can change it.
    const int writeError = firstWriteError(errno);
    // ferror and the stream state persist, so a write that failed long before counts as failure
    // even when this flush succeeds.
    if (flushed && !std::ferror(stdout) && std::cout.good())
        return std::nullopt;
    // An empty string still means failure, one without a known reason; only nullopt means success.
    return writeError != 0 ? systemReason(writeError) : std::string();
}

bool flushStandardError()
{
    std::cerr.flush();
    return std::fflush(stderr) == 0 && !std::ferror(stderr) && std::cerr.good();
}

} // namespace kova::platform
