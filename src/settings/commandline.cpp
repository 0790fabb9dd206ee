#include "settings/commandline.h"

#include "text/bytetext.h"

#include <algorithm>

namespace kova {

namespace {

const std::string kIniFileKeyword = "INIFILE";

bool isLeadingMark(char c)
{
    return c == '=' || c == ':' || isBlankOrControl(c);
}

// The text without its leading "=", ":" and blanks and its trailing blanks.
std::string withoutLeadingMarks(const std::string &text)
{
    size_t start = 0;
    while (start < text.size() && isLeadingMark(text[start]))
        ++start;
    return trimControls(std::string_view(text).substr(start));
}

// "IniFile" followed by nothing, "=", ":" or a blank, ignoring case: a source
// named 'inifiles.lst' is not a setting.
bool beginsWithIniFileKeyword(const std::string &parameter)
{
    if (!startsWith(asciiUpper(parameter), kIniFileKeyword))
        return false;
    return parameter.size() == kIniFileKeyword.size()
        || isLeadingMark(parameter[kIniFileKeyword.size()]);
}

} // namespace

IniFileParameter findIniFileParameter(const std::vector<std::string> &parameters)
{
    IniFileParameter result;
    const auto keyword = std::find_if(parameters.begin(), parameters.end(), beginsWithIniFileKeyword);
    if (keyword == parameters.end())
        return result;
    size_t index = static_cast<size_t>(keyword - parameters.begin());
    result.parameterIndexes.push_back(index);
    std::string value = withoutLeadingMarks(keyword->substr(kIniFileKeyword.size()));
    // Only a bare 'IniFile' takes the next parameter: 'IniFile=' with an empty
    // variable after it must not make the source the settings file. Marks
    // alone ('IniFile' '=' 'a.ini') belong to the setting.
    const bool bare = keyword->size() == kIniFileKeyword.size();
    while (bare && value.empty() && ++index < parameters.size()) {
        result.parameterIndexes.push_back(index);
        value = withoutLeadingMarks(parameters[index]);
    }
    if (!value.empty())
        result.value = std::move(value);
    return result;
}

} // namespace kova
