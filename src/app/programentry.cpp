#include "app/programentry.h"

#include "text/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>

namespace kova::app {

void reportError(std::ostream &error, std::string_view program, std::string_view message)
{
    error << program << " : " << message << std::endl;
}

int runProgramEntry(std::string_view program, std::ostream &error, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const std::exception &failure) {
        reportError(error, program, failureText(failure));
    } catch (...) {
        reportError(error, program, "Erreur inconnue");
    }
    return kFailureStatus;
}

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
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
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

} // namespace

void recordStandardOutputErrors()
{
    if (g_standardOutput)
        return;
    // Lives as long as the program: std::cout is flushed after main returns.
    g_standardOutput = new ErrorRecordingBuffer(std::cout.rdbuf());
    std::cout.rdbuf(g_standardOutput);
}

int withStandardStreamsChecked(std::string_view program, int status)
{
    errno = 0;
    std::cout.flush();
    const bool outFlushed = std::fflush(stdout) == 0;
    const int writeError = firstWriteError(errno);
    if (!outFlushed || std::ferror(stdout) || !std::cout.good()) {
        const std::string reason = writeError != 0 ? " : " + systemReason(writeError) : std::string();
        reportError(std::cerr, program, "erreur d'écriture sur la sortie standard" + reason);
        status = status == 0 ? kFailureStatus : status;
    }
    std::cerr.flush();
    if (std::fflush(stderr) != 0 || std::ferror(stderr) || !std::cerr.good())
        status = status == 0 ? kFailureStatus : status;
    return status;
}

namespace {

bool isInformationOption(const std::string &parameter)
{
    return parameter == "--help" || parameter == "-h" || parameter == "--version";
}

} // namespace

InformationRequest informationRequest(const std::vector<std::string> &parameters)
{
    const auto found = std::find_if(parameters.begin(), parameters.end(), isInformationOption);
    if (found == parameters.end())
        return InformationRequest::None;
    return *found == "--version" ? InformationRequest::Version : InformationRequest::Help;
}

std::optional<std::string> unknownOption(const std::vector<std::string> &parameters)
{
    const auto found = std::find_if(parameters.begin(), parameters.end(), [](const std::string &parameter) {
        return parameter.size() > 1 && parameter.front() == '-' && !isInformationOption(parameter);
    });
    if (found == parameters.end())
        return std::nullopt;
    return *found;
}

std::string unknownOptionMessage(const std::string &option)
{
    return "option inconnue « " + option + " »";
}

std::string usageErrorText(const std::string &message)
{
    return message + " (voir --help)";
}

} // namespace kova::app
