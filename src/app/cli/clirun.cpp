#include "app/cli/clirun.h"

#include "app/cli/clioptions.h"
#include "app/cli/clistats.h"
#include "app/cli/progressline.h"
#include "app/programentry.h"
#include "filter/batch.h"
#include "filter/keywordlist.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "settings/windowoptions.h"
#include "text/exceptions.h"

#include <algorithm>
#include <optional>
#include <thread>

#include <unistd.h>

namespace kova::cli {

namespace {

constexpr const char *kStandardInputName = "entrée standard";

bool isStandardStream(const std::string &path)
{
    return path == kStandardStream;
}

// What the options choose besides the files: the keywords, the destination
// rule and the search filter, from the settings file when one is given.
struct FilterSetup
{
    TextList keywords = defaultKeywords();
    DestinationRule rule;
    std::string searchFilter = kSourceFilePattern;
};

TextList keywordsFromFile(const std::string &path)
{
    TextList keywords;
    keywords.setText(platform::readWholeFile(path));
    return keywords;
}

// The settings as the window reads them, never written back.
void applySettings(const std::string &path, FilterSetup &setup)
{
    TInitData settings = readWindowSettings(path);
    TextList keywords;
    if (LoadKeywords(settings, keywords))
        setup.keywords = std::move(keywords);
    WindowOptions options;
    try {
        options.load(settings);
    } catch (const Exception &failure) {
        throw FileError(FileError::Operation::Read, path, failure.message());
    }
    setup.rule.keepName = options.keepName.value_or(false);
    setup.rule.extension = options.extension.value_or(kDefaultExtension);
    setup.searchFilter = options.filter.value_or(kSourceFilePattern);
}

FilterSetup setupOf(const CliOptions &options)
{
    FilterSetup setup;
    if (!options.keywordsFile.empty())
        setup.keywords = RunOnFile(options.keywordsFile, [&] { return keywordsFromFile(options.keywordsFile); });
    if (!options.iniFile.empty())
        RunOnFile(options.iniFile, [&] { applySettings(options.iniFile, setup); });
    setup.rule.outputFolder = options.outputFolder;
    setup.rule.inPlace = options.inPlace;
    setup.rule.backupSuffix = options.backupSuffix.value_or("");
    return setup;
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

// One source, as ever: streams allowed, and a destination given that is the
// source replaces it.
BatchItem singleItem(const CliOptions &options, const DestinationRule &rule)
{
    const std::string &source = options.sources.front();
    if (!options.destination.empty())
        return {source, options.destination, {}, true};
    if (isStandardStream(source))
        return {source, kStandardStream, {}, true};
    return planBatch({{source, {}}}, rule).front();
}

// Shown on a terminal only, unless unwanted; gone when destroyed.
ProgressLine progressLine(bool wanted, std::size_t fileCount, std::ostream &error)
{
    const bool shown = wanted && ::isatty(STDERR_FILENO);
    return ProgressLine(shown ? &error : nullptr, fileCount, platform::currentClock());
}

FileOutcome runSingle(const BatchItem &item, const CliOptions &options, const TextList &keywords,
                      const FilterStage &filterStage, std::ostream &error)
{
    // Not over a filtered text on the same terminal.
    ProgressLine progress = progressLine(!options.quiet && !isStandardStream(item.destination), 1, error);
    const ProgressReport report = [&](std::uint64_t bytesRead) { progress.update(0, bytesRead); };
    try {
        // Out of memory on an endless line, too, is told about the source.
        return {RunOnFile(isStandardStream(item.source) ? kStandardInputName : item.source,
                          [&] {
                              return filterText(sourceEnd(item.source), destinationEnd(item.destination), keywords,
                                                report, filterStage);
                          }),
                {}};
    } catch (const Exception &failure) {
        return {std::nullopt, failure.message()};
    }
}

unsigned jobCount(const CliOptions &options)
{
    return options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
}

std::vector<FileOutcome> runMany(const std::vector<BatchItem> &items, const CliOptions &options,
                                 const TextList &keywords, std::ostream &error)
{
    ProgressLine progress = progressLine(!options.quiet, items.size(), error);
    return runBatch(items, keywords, jobCount(options),
                    [&](std::size_t filesDone, std::uint64_t bytesRead) { progress.update(filesDone, bytesRead); });
}

void writeStats(std::ostream &out, StatsFormat format, const std::vector<BatchItem> &items,
                const std::vector<FileOutcome> &outcomes, const TextList &keywords)
{
    if (format == StatsFormat::Text)
        writeTextStats(out, items, outcomes, keywords);
    else if (format == StatsFormat::Json)
        writeJsonStats(out, items, outcomes, keywords);
}

int runFiles(const CliOptions &options, std::ostream &out, std::ostream &error, const FilterStage &filterStage)
{
    const FilterSetup setup = setupOf(options);
    std::vector<BatchItem> items;
    std::vector<FileOutcome> outcomes;
    if (options.sources.size() > 1 || hasBatchOption(options)) {
        const NamePatterns patterns(options.filter.value_or(setup.searchFilter));
        items = planBatch(listSources(options.sources, options.recursive, patterns), setup.rule);
        checkPlan(items);
        outcomes = runMany(items, options, setup.keywords, error);
    } else {
        items = {singleItem(options, setup.rule)};
        outcomes = {runSingle(items.front(), options, setup.keywords, filterStage, error)};
    }
    bool failed = false;
    for (const FileOutcome &outcome : outcomes) {
        if (!outcome.result) {
            app::reportError(error, kProgramName, outcome.error);
            failed = true;
        }
    }
    // The summary keeps out of a filtered text written to standard output.
    const bool textOnOut = std::any_of(items.begin(), items.end(),
                                       [](const BatchItem &item) { return isStandardStream(item.destination); });
    writeStats(textOnOut ? error : out, options.stats, items, outcomes, setup.keywords);
    return failed ? kFileFailure : kSuccess;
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
        if (options.version) {
            out << versionText();
            return kSuccess;
        }
        return runFiles(options, out, error, filterStage);
    } catch (const UsageError &usage) {
        app::reportError(error, kProgramName, usage.message() + " (voir --help)");
        return kUsageFailure;
    } catch (const Exception &failure) {
        app::reportError(error, kProgramName, failure.message());
        return kFileFailure;
    }
}

} // namespace kova::cli
