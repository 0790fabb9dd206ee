/*
 * Runs a pass from one source to one destination and reports it, with name, size and progress
 * helpers beside it. begin() keeps the joined source path and its size, which run() uses; run()
 * leaves its result in m_result, which end() reads only when there was no failure. A cancellation
 * travels as an EJobCancelled thrown from the progress callback and comes back to end() as its
 * failure argument.
 */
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
    // A path that stat cannot reach, such as a destination not yet written, counts as another
    // file. Inode numbers are unique only within one device, so both must match.
    return ::stat(first.c_str(), &firstStatus) == 0 && ::stat(second.c_str(), &secondStatus) == 0 &&
        firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

} // namespace

std::uint64_t fileSizeOf(const std::string &path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

std::string DestinationName(const std::string &sourceName, bool keepName, const std::string &extension)
{
    if (keepName)
        return sourceName;
    std::string name = sourceName;
    // Dots inside the name go too: "a.b.lst" with ".txt" becomes "a_b_lst.txt".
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

void LaunchedJob::stopWhenCancelled() const
{
    if (m_cancelled)
        throw EJobCancelled();
}

void LaunchedJob::setProgress(std::uint64_t read, std::uint64_t total)
{
    // A total of 0 leaves the percent as it was and avoids dividing by zero. 50 of 200 gives 25;
    // 250 of 200 would give 125 and is held to 100.
    if (total > 0)
        m_percent = static_cast<int>(std::min<std::uint64_t>(100, read * 100 / total));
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
    // Compared by file and not only by text, so a link to the source is refused as well. With
    // keepName set the check is skipped, since replacing the source is then meant.
    if (!m_request.keepName && sameFile(m_source, joinPath(m_request.destinationFolder, m_request.destinationName)))
        return refuse("La destination est la source");
    m_sourceSize = fileSizeOf(m_source);
    m_status.ShowStatus("Début du traitement", kStartStatusTime);
    return true;
}

void Job::run()
{
    m_result = RunOnFile(m_source, [this] {
        return filterText(m_source, joinPath(m_request.destinationFolder, m_request.destinationName), m_keywords,
                          [this](std::uint64_t bytesRead) {
                              // Checked at each progress report, so a cancelled pass ends by
                              // exception before its percent moves again.
                              stopWhenCancelled();
                              setProgress(bytesRead, m_sourceSize);
                          });
    });
}

JobOutcome Job::end(const std::exception_ptr &failure)
{
    try {
        // Other failures leave from here with no status message, no summary and the percent where
        // it stood.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const EJobCancelled &) {
        m_status.ShowStatus(kCancelledText, kStatusTime);
        return JobOutcome::Refused;
    }
    setComplete();
    setSummary(m_result);
    m_status.ShowStatus("Fin du traitement", kStatusTime);
    return JobOutcome::Done;
}

} // namespace kova
