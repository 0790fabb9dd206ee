/*
 * Finds settings on the command line, either in one joined text (CommandLineText, KeywordValue) or
 * in the separate parameters (FindIniFileParameter). The second way also reports which parameters
 * the setting used up.
 */
#include "settings/myutils.h"

#include "platform/process.h"
#include "text/bytetext.h"

namespace kova {

namespace {

// Must stay upper-cased, since it is compared with the upper-cased parameter.
const std::string kIniFileKeyword = "INIFILE";

bool isBlank(char c)
{
    // Without the cast, bytes above 127 would be negative where char is signed and would count as
    // blanks.
    return static_cast<unsigned char>(c) <= 32;
}

bool isLeadingMark(char c)
{
    return c == '=' || c == ':' || isBlank(c);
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

std::string CommandLineText()
{
    std::string result;
    for (const std::string &parameter : platform::currentProcess().parameters()) {
        result += parameter;
        result += ' ';
    }
    return result;
}

std::string KeywordValue(const std::string &keyword, const std::string &text,
                         const std::string &defaultValue, bool ignoreCase)
{
    if (keyword.empty())
        return defaultValue;
    // The position found in the upper-cased copy is used on text itself, so asciiUpper must keep
    // the length.
    const size_t found = ignoreCase ? asciiUpper(text).find(asciiUpper(keyword))
                                    : text.find(keyword);
    if (found == std::string::npos)
        return defaultValue;
    const std::string rest = trimControls(std::string_view(text).substr(found + keyword.size())) + " ";
    // The space added to rest ends the last word too. Example: "IniFile=a.ini x" leaves "=a.ini x
    // ", then "=a.ini", then "a.ini".
    std::string word = rest.substr(0, rest.find(' '));
    while (word.size() > 1 && (word[0] == ' ' || word[0] == ':' || word[0] == '='))
        word.erase(0, 1);
    return word.empty() ? defaultValue : word;
}

// The first parameter that begins with the keyword decides. Example: "x", "IniFile", "=", "a.ini"
// gives the indexes 1, 2, 3 and the value "a.ini"; if only marks follow, the indexes are kept and
// value stays unset.
IniFileParameter FindIniFileParameter(const std::vector<std::string> &parameters)
{
    IniFileParameter result;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (!beginsWithIniFileKeyword(parameters[i]))
            continue;
        result.parameterIndexes.push_back(i);
        std::string value = withoutLeadingMarks(parameters[i].substr(kIniFileKeyword.size()));
        // 'IniFile' '=' 'a.ini': the marks between keyword and value belong to the setting.
        for (size_t next = i + 1; value.empty() && next < parameters.size(); ++next) {
            result.parameterIndexes.push_back(next);
            value = withoutLeadingMarks(parameters[next]);
        }
        if (!value.empty())
            result.value = std::move(value);
        return result;
    }
    return result;
}

} // namespace kova
