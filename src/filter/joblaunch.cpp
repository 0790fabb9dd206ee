#include "filter/joblaunch.h"

#include "filter/filterpass.h"
#include "platform/filesystem.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <algorithm>

#include <sys/stat.h>

namespace kova {

namespace {

constexpr int kMessageTime = 1000;
constexpr int kStartMessageTime = 500;

JobOutcome refuse(StatusSink &status, const std::string &message)
{
    status.ShowStatus(message, kMessageTime);
    return JobOutcome::Refused;
}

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

JobOutcome launchJob(const JobRequest &request, const TextList &keywords, StatusSink &status)
{
    if (request.sourceName.empty())
        return refuse(status, "Précisez un fichier source");
    if (request.destinationName.empty())
        return refuse(status, "Précisez un fichier destination");
    const std::string source = joinPath(request.sourceFolder, request.sourceName);
    if (!platform::fileExists(source))
        return refuse(status, kMissingSourceText);
    if (!request.keepName && sameFile(source, joinPath(request.destinationFolder, request.destinationName)))
        return refuse(status, "La destination est la source");
    status.ShowStatus("Début du traitement", kStartMessageTime);
    RunOnFile(source, [&] {
        FilterFile(request.sourceFolder, request.sourceName, request.destinationFolder, request.destinationName,
                   keywords);
    });
    status.ShowStatus("Fin du traitement", kMessageTime);
    return JobOutcome::Done;
}

} // namespace kova
