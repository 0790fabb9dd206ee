#pragma once
// What the command line asks of the main window. Parameters that choose the
// settings file ("IniFile" and its value) and the word "NOSTART" in any case
// are not files; of the others the first is the source and the second the
// destination. The automatic run is on when there is at least one parameter
// and none is "NOSTART" exactly (upper case). A path merely containing these
// words is an ordinary path.

#include <optional>
#include <string>
#include <vector>

namespace kova::ui {

struct StartParameters
{
    std::optional<std::string> source;
    std::optional<std::string> destination;
    bool autoRun = false;
};

StartParameters startParameters(const std::vector<std::string> &parameters);

} // namespace kova::ui
