#pragma once
// What the command line asks of the main window. Parameters that choose the
// settings file ("IniFile" and its value) and the word "NOSTART" in any case
// are not files; of the others the first is the source and the second the
// destination, unless they name several sources: two or more files that all
// exist, in the first one's folder as written, with names that the search
// filter matches, each named once and none as another's destination would be. A
// destination, which may not exist yet, lie in another folder, or be the
// result of a former run, is told apart so. The automatic run is on when there is at least one parameter
// and none is "NOSTART" exactly (upper case). A path merely containing these
// words is an ordinary path.

#include "jobs/listingnames.h"
#include "jobs/sourcewalk.h"
#include "settings/windowoptions.h"

#include <optional>
#include <string>
#include <vector>

namespace kova::ui {

struct StartParameters
{
    std::optional<std::string> source;
    std::optional<std::string> destination;
    // The sources after the first, when several are named.
    std::vector<std::string> moreSources;
    bool autoRun = false;
};

// How the window finds sources and names their destinations.
struct SourceNaming
{
    jobs::NamePatterns patterns{kSourceFilePattern};
    bool keepName = false;
    std::string extension = kDefaultExtension;
};

StartParameters startParameters(const std::vector<std::string> &parameters, const SourceNaming &naming = {});

} // namespace kova::ui
