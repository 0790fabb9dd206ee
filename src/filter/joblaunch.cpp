#include "filter/joblaunch.h"

#include "filter/filterpass.h"
#include "platform/filesystem.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <algorithm>
#include <utility>

#include <sys/stat.h>

namespace kova {

namespace {

// The two paths name one existing file: the same text, or the same device and
// inode (another spelling, a symbolic or a hard link).
bool sameFile(const std::string &first, const std::string &second)
{
    if (first == second)
        return true;
    struct stat firstStatus
    {
    };
    struct stat secondStatus
    {
    };
    return ::stat(first.c_str(), &firstStatus) == 0 && ::stat(second.c_str(), &secondStatus) == 0 &&
        firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

// The size of an existing file; 0 when the system cannot tell (a device).
std::uint64_t sizeOf(const std::string &path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace

std::string DestinationName(const std::string &sourceName, bool keepName, const std::string &extension)
{
    if (keepName)
        return sourceName;
    std::string name = sourceName;
    std::replace(name.begin(), name.end(), '.', '_');
    return name + extension;
}

std::string normalisedExtension(const std::string &extension)
{
    if (extension.empty())
        return kDefaultExtension;
    if (extension.front() != '.')
        return '.' + extension;
    return extension;
}

std::string progressText(int percent)
{
    return "Traitement en cours : " + std::to_string(percent) + " %";
}

Job::Job(JobRequest request, TextList keywords, StatusSink &status)
    : m_request(std::move(request))
    , m_keywords(std::move(keywords))
    , m_status(status)
{
}

bool Job::begin()
{
    const auto refuse = [this](const std::string &message) {
        m_status.ShowStatus(message, kStatusTime);
        return false;
    };
    if (m_request.sourceName.empty())
        return refuse("Précisez un fichier source");
    if (m_request.destinationName.empty())
        return refuse("Précisez un fichier destination");
    m_source = joinPath(m_request.sourceFolder, m_request.sourceName);
    if (!platform::fileExists(m_source))
        return refuse(kMissingSourceText);
    if (!m_request.keepName && sameFile(m_source, joinPath(m_request.destinationFolder, m_request.destinationName)))
        return refuse("La destination est la source");
    m_sourceSize = sizeOf(m_source);
    m_status.ShowStatus("Début du traitement", kStartStatusTime);
    return true;
}

void Job::run()
{
    RunOnFile(m_source, [this] {
        filterText(m_source, joinPath(m_request.destinationFolder, m_request.destinationName), m_keywords,
                   [this](std::uint64_t bytesRead) { report(bytesRead); });
    });
}

void Job::report(std::uint64_t bytesRead)
{
    if (m_cancelled)
        throw EJobCancelled();
    // A source that grew while it was read stays at 100.
    if (m_sourceSize > 0)
        m_percent = static_cast<int>(std::min<std::uint64_t>(100, bytesRead * 100 / m_sourceSize));
}

JobOutcome Job::end(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const EJobCancelled &) {
        m_status.ShowStatus(kCancelledText, kStatusTime);
        return JobOutcome::Refused;
    }
    m_percent = 100;
    m_status.ShowStatus("Fin du traitement", kStatusTime);
    return JobOutcome::Done;
}

} // namespace kova
