#pragma once
// A job: the checks before a filter pass, the pass itself, and the transient
// status messages shown to the user through a StatusSink. A job never writes
// over its own source unless the destination keeps the source's name.

#include "settings/windowoptions.h"
#include "text/textlist.h"

#include <string>

namespace kova {

// Where a job's transient messages go (the main window's status line).
class StatusSink
{
public:
    virtual ~StatusSink() = default;
    // Shows message for milliseconds; returns when it is hidden again.
    virtual void ShowStatus(const std::string &message, int milliseconds) = 0;
};

struct JobRequest
{
    std::string sourceFolder;
    std::string sourceName;
    std::string destinationFolder;
    std::string destinationName;
    // The destination keeps the source's name: replacing the source is meant.
    bool keepName = false;
};

enum class JobOutcome { Done, Refused };

// The source name with every "." made "_", followed by extension; the source
// name unchanged when keepName is set.
std::string DestinationName(const std::string &sourceName, bool keepName, const std::string &extension);

// An extension as derived names need it: empty gives kDefaultExtension, and a leading
// "." is added when missing, so a derived name never equals its source's.
std::string normalisedExtension(const std::string &extension);

// Checks the request (refusing with a status message), then filters. A failed
// pass throws the pass's EStreamError after "Début du traitement"; any other
// failure of the pass leaves as a FileError (Process) naming the source.
JobOutcome launchJob(const JobRequest &request, const TextList &keywords, StatusSink &status);

} // namespace kova
