#include "app/cli/clirun.h"

#include "app/cli/clioptions.h"
#include "app/cli/clipreview.h"
#include "app/cli/clistats.h"
#include "app/cli/cutlinetext.h"
#include "app/cli/progressline.h"
#include "app/programentry.h"
#include "filter/keywordlist.h"
#include "jobs/plan.h"
#include "jobs/run.h"
#include "platform/blockfiles.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/fileidentity.h"
#include "platform/filesystem.h"
#include "platform/signalstop.h"
#include "platform/standardstreams.h"
#include "platform/versioninfo.h"
#include "preview/linecut.h"
#include "reports/commandlinehelp.h"
#include "reports/commandlinetext.h"
#include "reports/issuetext.h"
#include "reports/outcomenotes.h"
#include "reports/programtext.h"
#include "settings/editedtext.h"
#include "settings/keywordsection.h"
#include "settings/windowoptions.h"
#include "text/exceptions.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace kova::cli {

namespace {

using jobs::JobState;
using jobs::kStandardStream;

// What the options choose besides the files: the keywords, the naming rule
// and the search filter, from the settings file when one is given.
struct FilterSetup
{
    TextList keywords = defaultKeywords();
    jobs::NamingRule naming;
    std::string searchFilter = kSourceFilePattern;
};

TextList keywordsFromFile(const std::string &path)
{
    TextList keywords;
    keywords.setText(readEditedText(path));
    return keywords;
}

// The settings as the window reads them, never written back.
void applySettings(const std::string &path, FilterSetup &setup)
{
    SettingsText settings = readWindowSettings(path);
    TextList keywords;
    if (loadKeywords(settings, keywords))
        setup.keywords = std::move(keywords);
    WindowOptions options;
    try {
        options.load(settings);
    } catch (const Exception &failure) {
        throw FileError(FileError::Operation::Read, path, failure.message());
    }
    setup.naming.keepName = options.keepName.value_or(false);
    setup.naming.extension = options.extension.value_or(kDefaultExtension);
    setup.searchFilter = options.filter.value_or(kSourceFilePattern);
}

// A keyword or settings file that cannot be used is wrong usage: the run
// never starts, rather than filter with other keywords than those meant.
template <typename Step>
void readOptionFile(const char *option, const std::string &path, Step &&step)
{
    try {
        runOnFile(path, step);
    } catch (const Exception &unusable) {
        throw UsageError(std::string(option) + " : " + unusable.message());
    }
}

FilterSetup setupOf(const CliOptions &options)
{
    FilterSetup setup;
    if (!options.keywordsFile.empty())
        readOptionFile("--keywords", options.keywordsFile,
                       [&] { setup.keywords = keywordsFromFile(options.keywordsFile); });
    if (!options.iniFile.empty())
        readOptionFile("--ini", options.iniFile, [&] { applySettings(options.iniFile, setup); });
    return setup;
}

// Usage that only the disk tells apart. Scripts of the time when a second
// file was the destination get no result written over a new name.
void checkOperandsOnDisk(const CliOptions &options)
{
    if (options.output && *options.output != kStandardStream && platform::folderExists(*options.output))
        throw UsageError(outputIsFolderText(*options.output));
    const auto &sources = options.sources;
    if (sources.size() == 2 && options.filesFrom.empty() && !options.output && !hasBatchOption(options) &&
        !options.preview && !platform::pathTaken(sources[1]))
        throw UsageError(secondSourceMissingText(sources[0], sources[1]));
}

// The whole list of --files-from, read before anything else is done.
std::string fileList(const std::string &path)
{
    std::optional<platform::InputFile> file;
    platform::BlockReader reader = path == kStandardStream
        ? platform::standardInputReader(kStandardInputName)
        : file.emplace(path).reader();
    std::string list;
    std::vector<char> block(std::size_t{1} << 16);
    while (const std::size_t size = reader.read(block.data(), block.size()))
        list.append(block.data(), size);
    return list;
}

void placeResults(const CliOptions &options, jobs::PlanRequest &request)
{
    using jobs::DestinationKind;
    // A preview takes the destinations a run would take, though it writes
    // none: the run's refusals of the whole plan are its own.
    if (options.output) {
        request.destination =
            *options.output == kStandardStream ? DestinationKind::StandardOutput : DestinationKind::NamedFile;
        request.target = *options.output;
        request.replacingSourceMeant = true;
    } else if (options.inPlace) {
        request.destination = DestinationKind::InPlace;
    } else if (!options.outputFolder.empty()) {
        request.destination = DestinationKind::InFolder;
        request.target = options.outputFolder;
    }
}

jobs::PlanRequest planRequestOf(const CliOptions &options, const FilterSetup &setup)
{
    jobs::PlanRequest request;
    request.sources = options.sources;
    request.walk = {options.recursive, jobs::NamePatterns(options.filter.value_or(setup.searchFilter)),
                    options.hidden};
    request.naming = setup.naming;
    // A FIFO named on purpose is read, as process substitution gives one.
    request.streamsAllowed = true;
    request.backup = options.backup;
    request.backupSuffix = options.backupSuffix;
    placeResults(options, request);
    return request;
}

unsigned workerCount(const CliOptions &options)
{
    return options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
}

bool writesStandardOutput(const jobs::Plan &plan)
{
    return std::any_of(plan.jobs.begin(), plan.jobs.end(),
                       [](const jobs::Job &job) { return job.destination == kStandardStream; });
}

// Shown on a terminal only, unless unwanted, and never over a filtered text
// on the same terminal; gone when destroyed.
ProgressLine progressLine(const CliOptions &options, const jobs::Plan &plan, std::ostream &error)
{
    const bool shown =
        !options.quiet && !writesStandardOutput(plan) && platform::isTerminal(platform::StandardStream::Error);
    return ProgressLine(shown ? &error : nullptr, plan.jobs.size(), platform::currentClock());
}

// A walk's unreadable folder is a failure; what it leaves out on purpose a
// warning, unless quiet.
bool reportLeftOut(const jobs::Plan &plan, const CliOptions &options, std::ostream &error)
{
    bool failed = false;
    for (const jobs::Issue &issue : plan.leftOut) {
        const bool failure = issue.problem == jobs::Problem::UnreadableFolder;
        failed = failed || failure;
        if (failure || !options.quiet)
            app::reportError(error, kProgramName, issueText(issue));
    }
    return failed;
}

// The jobs a run would do, as the dry run found them; what it would refuse
// or skip is reported as the run reports it.
void printPlan(const jobs::Plan &plan, const jobs::RunSummary &summary, std::ostream &out)
{
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        if (summary.outcomes[i].state != JobState::Done)
            continue;
        out << plannedJobText(plan.jobs[i]) << '\n';
    }
}

// Quiet keeps the failures, and a stop that came too late to leave a file
// as it was.
bool toldWhenQuiet(const OutcomeNote &note)
{
    return note.kind == NoteKind::Failure ||
        (note.kind == NoteKind::Warning && note.warning == Warning::ReplacedDespiteStop);
}

bool reportOutcomes(const jobs::Plan &plan, const jobs::RunSummary &summary, const CliOptions &options,
                    std::ostream &error)
{
    bool failed = false;
    for (const OutcomeNote &note : outcomeNotes(plan, summary)) {
        const bool failure = note.kind == NoteKind::Failure;
        failed = failed || failure;
        if (!options.quiet || toldWhenQuiet(note))
            app::reportError(error, kProgramName, failure ? commandLineIssueText(*note.issue) : note.text);
    }
    return failed;
}

void writeStats(std::ostream &out, StatsFormat format, const jobs::Plan &plan, const jobs::RunSummary &summary,
                const TextList &keywords, CountsOf countsOf, const KeywordFinds *previewFinds = nullptr)
{
    if (format == StatsFormat::Text)
        writeTextStats(out, plan, summary, keywords, countsOf, previewFinds);
    else if (format == StatsFormat::Json)
        writeJsonStats(out, plan, summary, keywords, countsOf, previewFinds);
}

jobs::RunSettings runSettingsOf(const TextList &keywords, const CliOptions &options, ProgressLine &progress,
                                const FilterStage &filterStage)
{
    jobs::RunSettings settings;
    settings.keywords = keywords;
    settings.workers = workerCount(options);
    settings.progress = [&progress](const jobs::RunProgress &done) { progress.update(done.jobsDone, done.bytesRead); };
    settings.standardInputName = kStandardInputName;
    settings.standardOutputName = kStandardOutputName;
    settings.stage = filterStage;
    settings.keepTimes = options.keepTimes;
    settings.dropAfterCtrlZInPlace = options.dropAfterCtrlZ;
    settings.writesNothing = options.dryRun;
    return settings;
}

// The cut lines, unless --stats asks for the counts alone, then the counts.
bool previewFiles(const jobs::Plan &plan, const TextList &keywords, const CliOptions &options, std::ostream &out,
                  std::ostream &error)
{
    std::optional<CutLinesShown> lines;
    if (options.stats == StatsFormat::None) {
        const platform::EnvironmentLookup environment = platform::processEnvironment();
        const bool coloured = coloursWanted(
            options.color.value_or(ColorChoice::Auto),
            {platform::isTerminal(platform::StandardStream::Output), environment("NO_COLOR"), environment("TERM")});
        lines.emplace(CutLinesShown{out, coloured, options.recursive || plan.jobs.size() > 1});
    }
    const PreviewOutcome outcome = previewPlan(plan, preview::LineCutter(keywords), lines, kStandardInputName);
    const bool failed = reportOutcomes(plan, outcome.summary, options, error);
    writeStats(out, options.stats == StatsFormat::None ? StatsFormat::Text : options.stats, plan, outcome.summary,
               keywords, CountsOf::Preview, &outcome.finds);
    return failed;
}

int runFiles(CliOptions options, std::ostream &out, std::ostream &error, const FilterStage &filterStage)
{
    if (!options.filesFrom.empty())
        addListedSources(options, fileList(options.filesFrom));
    checkOperandsOnDisk(options);
    const FilterSetup setup = setupOf(options);
    const jobs::Plan plan = makePlan(planRequestOf(options, setup));
    bool failed = reportLeftOut(plan, options, error);
    if (plan.refusal) {
        app::reportError(error, kProgramName, planRefusalText(*plan.refusal));
        return kFileFailure;
    }
    if (options.preview)
        return previewFiles(plan, setup.keywords, options, out, error) || failed ? kFileFailure : kSuccess;
    std::stop_source stop;
    const platform::SignalStop signals(stop);
    jobs::RunSummary summary;
    {
        ProgressLine progress = progressLine(options, plan, error);
        summary = runPlan(plan, runSettingsOf(setup.keywords, options, progress, filterStage), stop.get_token());
    }
    if (options.dryRun && options.stats != StatsFormat::Json)
        printPlan(plan, summary, out);
    failed = reportOutcomes(plan, summary, options, error) || failed;
    // The summary keeps out of a filtered text written to standard output.
    const bool textOnStandardOutput = writesStandardOutput(plan) && !options.dryRun;
    writeStats(textOnStandardOutput ? error : out, options.stats, plan, summary, setup.keywords,
               options.dryRun ? CountsOf::DryRun : CountsOf::Run);
    if (signals.caughtSignal() != 0)
        return kSignalBase + signals.caughtSignal();
    return failed ? kFileFailure : kSuccess;
}

} // namespace

int runCli(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &error,
           const FilterStage &filterStage)
{
    try {
        const CliOptions options = parseArguments(arguments);
        if (options.help) {
            out << commandLineHelpText();
            return kSuccess;
        }
        if (options.version) {
            out << versionAnswer(kProgramName);
            return kSuccess;
        }
        return runFiles(options, out, error, filterStage);
    } catch (const UsageError &usage) {
        app::reportError(error, kProgramName, usageErrorText(usage.message()));
        return kUsageFailure;
    } catch (const Exception &failure) {
        app::reportError(error, kProgramName, failure.message());
        return kFileFailure;
    }
}

} // namespace kova::cli
