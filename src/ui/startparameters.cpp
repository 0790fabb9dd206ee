/*
 * Sorts the command line into a source, further sources or a destination, and the automatic-run
 * switch. fileParameters first drops the settings words and NOSTART; areSeveralSources then judges
 * the remaining files together, and the second file becomes the destination only when that test
 * fails.
 */
#include "ui/startparameters.h"

#include "jobs/plan.h"
#include "platform/filesystem.h"
#include "settings/commandline.h"
#include "text/bytetext.h"
#include "text/paths.h"

#include <algorithm>
#include <set>

namespace kova::ui {
namespace {

constexpr const char *kNoStart = "NOSTART";

std::vector<std::string> fileParameters(const std::vector<std::string> &parameters)
{
    // Settings words are told by position, not by text, so a file spelt like the settings value
    // elsewhere on the line is still a file.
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

bool isListingBeside(const std::string &file, const std::string &first, const SourceNaming &naming)
{
    return platform::fileExists(file) && folderPart(file) == folderPart(first) && naming.patterns.matches(filePart(file));
}

// Its own result included: with the name kept, every result would replace
// its source.
bool isDestinationOfOne(const std::string &file, const std::vector<std::string> &files, const SourceNaming &naming)
{
    return std::any_of(files.begin(), files.end(), [&](const std::string &source) {
        return jobs::derivedName(filePart(source), {naming.keepName, naming.extension}) == filePart(file);
    });
}

// A file named twice is a source and its own destination, as before.
bool areSeveralSources(const std::vector<std::string> &files, const SourceNaming &naming)
{
    // The set drops repeats: for a, b, a it holds 2 names against 3 files, so the answer is false,
    // and startParameters takes b as the destination and ignores the third.
    const std::set<std::string> distinct(files.begin(), files.end());
    return files.size() > 1 && distinct.size() == files.size() && std::all_of(files.begin(), files.end(), [&](const std::string &file) {
               return isListingBeside(file, files.front(), naming) && !isDestinationOfOne(file, files, naming);
           });
}

} // namespace

StartParameters startParameters(const std::vector<std::string> &parameters, const SourceNaming &naming)
{
    StartParameters result;
    const std::vector<std::string> files = fileParameters(parameters);
    if (!files.empty())
        result.source = files[0];
    if (areSeveralSources(files, naming))
        result.moreSources.assign(files.begin() + 1, files.end());
    else if (files.size() > 1)
        result.destination = files[1];
    // Looks at the raw parameters with exact case: "nostart" is dropped from the files yet leaves
    // the run automatic.
    result.autoRun = !parameters.empty()
                     && std::find(parameters.begin(), parameters.end(), kNoStart) == parameters.end();
    return result;
}

} // namespace kova::ui
