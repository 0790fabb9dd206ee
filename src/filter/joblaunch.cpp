#include "filter/joblaunch.h"

#include "filter/filterpass.h"
#include "platform/filesystem.h"
#include "text/paths.h"

#include <algorithm>

namespace kova {

namespace {

constexpr int kMessageTime = 1000;
constexpr int kStartMessageTime = 500;

JobOutcome refuse(StatusSink &status, const std::string &message)
{
    status.ShowStatus(message, kMessageTime);
    return JobOutcome::Refused;
}

} // namespace

std::string DestinationName(const std::string &sourceName, bool keepName,
                            const std::string &extension)
{
    if (keepName)
        return sourceName;
    std::string name = sourceName;
    std::replace(name.begin(), name.end(), '.', '_');
    return name + extension;
}

JobOutcome LaunchJob(const JobRequest &request, const TextList &keywords, StatusSink &status)
{
    if (request.sourceName.empty())
        return refuse(status, "Précisez un fichier source");
    if (request.destinationName.empty())
        return refuse(status, "Précisez un fichier destination");
    if (!platform::fileExists(joinPath(request.sourceFolder, request.sourceName)))
        return refuse(status, "Fichier source inexistant");
    status.ShowStatus("Début du traitement", kStartMessageTime);
    FilterFile(request.sourceFolder, request.sourceName, request.destinationFolder,
               request.destinationName, keywords);
    status.ShowStatus("Fin du traitement", kMessageTime);
    return JobOutcome::Done;
}

} // namespace kova
