#include "ui/startparameters.h"

#include "settings/myutils.h"
#include "text/bytetext.h"

#include <algorithm>

namespace kova::ui {
namespace {

constexpr const char *kNoStart = "NOSTART";

std::vector<std::string> fileParameters(const std::vector<std::string> &parameters)
{
    const std::vector<size_t> settingsIndexes = findIniFileParameter(parameters).parameterIndexes;
    std::vector<std::string> files;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const bool namesSettings = std::find(settingsIndexes.begin(), settingsIndexes.end(), i)
                                   != settingsIndexes.end();
        if (!namesSettings && asciiUpper(parameters[i]) != kNoStart)
            files.push_back(parameters[i]);
    }
    return files;
}

} // namespace

StartParameters startParameters(const std::vector<std::string> &parameters)
{
    StartParameters result;
    const std::vector<std::string> files = fileParameters(parameters);
    if (!files.empty())
        result.source = files[0];
    if (files.size() > 1)
        result.destination = files[1];
    result.autoRun = !parameters.empty()
                     && std::find(parameters.begin(), parameters.end(), kNoStart) == parameters.end();
    return result;
}

} // namespace kova::ui
