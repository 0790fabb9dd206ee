#pragma once
// The one rule that says which parameters of a command line name the
// settings file ("IniFile" at the start of a parameter).

#include <optional>
#include <string>
#include <vector>

namespace kova {

// Which parameters choose the settings file, and the path they give.
struct IniFileParameter
{
    std::optional<std::string> value;  // the settings file, when one is given
    // The keyword's parameter, then any parameters of "=", ":" and blanks
    // alone after it, then the one carrying the value when it is a later one.
    // None of them is a source or destination path.
    std::vector<size_t> parameterIndexes;
};
// The first parameter beginning with "IniFile" (any case) followed by nothing,
// "=", ":" or a blank. Its value is the rest of it without leading "=", ":"
// and blanks and trailing blanks; nothing left names no file ('IniFile=').
// A bare 'IniFile' takes the next parameter holding more than those marks,
// stripped the same way.
IniFileParameter findIniFileParameter(const std::vector<std::string> &parameters);

} // namespace kova
