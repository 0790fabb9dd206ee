#include "app/cli/clirun.h"

#include "app/cli/clioptions.h"
#include "app/programentry.h"
#include "filter/joblaunch.h"
#include "filter/keywordlist.h"
#include "platform/filesystem.h"
#include "settings/initdata.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <unistd.h>

namespace kova::cli {

namespace {

constexpr const char *kStandardInputName = "entrée standard";

bool isStandardStream(const std::string &path)
{
    return path == kStandardStream;
}

TextList keywordsFromFile(const std::string &path)
{
    TextList keywords;
    keywords.setText(platform::readWholeFile(path));
    return keywords;
}

// Reads the settings text as the window would, and never writes it back.
TextList keywordsFromSettings(const std::string &path)
{
    TInitData settings;
    settings.setText(platform::readWholeFile(path));
    TextList keywords;
    if (!LoadKeywords(settings, keywords))
        return defaultKeywords();
    return keywords;
}

TextList chosenKeywords(const CliOptions &options)
{
    if (!options.keywordsFile.empty())
        return RunOnFile(options.keywordsFile, [&] { return keywordsFromFile(options.keywordsFile); });
    if (!options.iniFile.empty())
        return RunOnFile(options.iniFile, [&] { return keywordsFromSettings(options.iniFile); });
    return defaultKeywords();
}

// Beside the source, named as the window names it with its default extension.
std::string derivedDestination(const std::string &source)
{
    if (isStandardStream(source))
        return kStandardStream;
    const std::string name = DestinationName(filePart(source), false, kDefaultExtension);
    const std::string folder = folderPart(source);
    return folder.empty() ? name : joinPath(folder, name);
}

FilterEnd sourceEnd(const std::string &source)
{
    if (isStandardStream(source))
        return OpenStream{STDIN_FILENO, kStandardInputName};
    if (!platform::fileExists(source))
        throw EMissingSource(source);
    return source;
}

FilterEnd destinationEnd(const std::string &destination)
{
    if (isStandardStream(destination))
        return OpenStream{STDOUT_FILENO, "sortie standard"};
    return destination;
}

} // namespace

int runCli(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &error,
           const FilterStage &filterStage)
{
    try {
        const CliOptions options = parseArguments(arguments);
        if (options.help) {
            out << usageText();
            return kSuccess;
        }
        const std::string destination =
            options.destination.empty() ? derivedDestination(options.source) : options.destination;
        const TextList keywords = chosenKeywords(options);
        // Out of memory on an endless line, too, is told about the source.
        RunOnFile(isStandardStream(options.source) ? kStandardInputName : options.source, [&] {
            filterText(sourceEnd(options.source), destinationEnd(destination), keywords, {}, filterStage);
        });
        return kSuccess;
    } catch (const UsageError &usage) {
        app::reportError(error, kProgramName, usage.message() + " (voir --help)");
        return kUsageFailure;
    } catch (const Exception &failure) {
        app::reportError(error, kProgramName, failure.message());
        return kFileFailure;
    }
}

} // namespace kova::cli
