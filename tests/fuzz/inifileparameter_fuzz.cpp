// findIniFileParameter against a short model of the rule. The first
// parameter that is "IniFile" (ASCII case ignored), alone or followed by "=",
// ":" or a blank, chooses the settings file; its value is the rest without
// leading marks and trailing blanks. Only a bare "IniFile" takes its value
// from the parameters after it, skipping those of marks alone, which belong
// to it with the one that carries the value; "IniFile=" with nothing after
// the mark names no file. Input: the parameters, split at NUL bytes.

#include "fuzzinput.h"
#include "settings/commandline.h"

namespace {

using namespace kova;
using namespace kova::fuzz;

constexpr std::string_view kKeyword = "inifile";

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool isMark(char c)
{
    return c == '=' || c == ':' || isBlank(c);
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool beginsWithKeyword(std::string_view parameter)
{
    if (parameter.size() < kKeyword.size())
        return false;
    for (std::size_t i = 0; i < kKeyword.size(); ++i) {
        if (lowerAscii(parameter[i]) != kKeyword[i])
            return false;
    }
    return parameter.size() == kKeyword.size() || isMark(parameter[kKeyword.size()]);
}

std::string valueOf(std::string_view text)
{
    while (!text.empty() && isMark(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

IniFileParameter modelParameter(const std::vector<std::string> &parameters)
{
    IniFileParameter result;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!beginsWithKeyword(parameters[i]))
            continue;
        result.parameterIndexes.push_back(i);
        const bool bare = parameters[i].size() == kKeyword.size();
        std::string value = valueOf(std::string_view(parameters[i]).substr(kKeyword.size()));
        for (std::size_t next = i + 1; bare && value.empty() && next < parameters.size(); ++next) {
            result.parameterIndexes.push_back(next);
            value = valueOf(parameters[next]);
        }
        if (!value.empty())
            result.value = value;
        return result;
    }
    return result;
}

std::string report(const IniFileParameter &parameter)
{
    std::string text = "value ";
    text += parameter.value ? escaped(*parameter.value) : "none";
    text += ", parameters";
    for (const std::size_t index : parameter.parameterIndexes) {
        text += ' ';
        text += std::to_string(index);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    std::vector<std::string> parameters;
    while (!input.empty())
        parameters.emplace_back(input.takeUntil('\0'));
    expectEqual(report(findIniFileParameter(parameters)), report(modelParameter(parameters)),
                "the settings file parameter follows the rule");
    return 0;
}
