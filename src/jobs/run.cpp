#include "jobs/run.h"

#include "jobs/batchcommit.h"
#include "jobs/sourcerefusal.h"

#include "platform/backups.h"
#include "platform/blockfiles.h"
#include "platform/fileidentity.h"
#include "platform/filesystem.h"
#include "platform/process.h"
#include "platform/sourcefile.h"
#include "platform/standardstreams.h"
#include "platform/temporaryfiles.h"
#include "platform/testpause.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace kova::jobs {

namespace {

// The folders a run writes its results in, each looked at, and made when
// missing, once a run rather than once a file.
class ResultFolders
{
public:
    void makeFolderOf(const std::string &path)
    {
        const std::string folder = folderPart(path);
        // Held while the folder is made, so that no other job writes in it before.
        const std::lock_guard lock(m_mutex);
        if (folder.empty() || m_ready.contains(folder))
            return;
        platform::makeFolders(folder);
        m_ready.insert(folder);
    }

private:
    std::mutex m_mutex;
    std::set<std::string> m_ready;
};

// The bytes read by every job, told to the caller under one lock.
class ProgressTotals
{
public:
    explicit ProgressTotals(const std::function<void(const RunProgress &)> &listener)
        : m_listener(listener)
    {
    }

    void add(std::size_t jobs, std::uint64_t bytes)
    {
        if (!m_listener)
            return;
        const std::lock_guard lock(m_mutex);
        m_progress.jobsDone += jobs;
        m_progress.bytesRead += bytes;
        m_listener(m_progress);
    }

private:
    const std::function<void(const RunProgress &)> &m_listener;
    std::mutex m_mutex;
    RunProgress m_progress;
};

// What the jobs of a run share.
struct RunContext
{
    const RunSettings &settings;
    // Made once for every job, which only read it.
    const KeywordMatcher &matcher;
    const std::stop_token &stop;
    ProgressTotals &totals;
    ResultFolders &folders;
    // None where each job commits its own result.
    BatchCommit *batch;
};

// One job, from its source to its committed destination, or to its batch,
// which then tells its outcome.
class JobRunner
{
public:
    JobRunner(std::size_t index, const Job &job, const RunContext &context)
        : m_index(index)
        , m_job(job)
        , m_settings(context.settings)
        , m_matcher(context.matcher)
        , m_stop(context.stop)
        , m_totals(context.totals)
        , m_folders(context.folders)
        , m_batch(context.batch)
    {
    }

    // None when the job went to the batch.
    std::optional<JobOutcome> run()
    {
        if (m_job.problem)
            return ended(JobState::Failed, m_job.problem);
        try {
            stopWhenAsked();
            if (m_settings.writesNothing && m_job.sourceIsStream)
                return done({});
            // A failure that is not the program's own (memory running out)
            // still names the file it hit.
            const bool fromStandardInput = m_job.source == kStandardStream;
            return runOnFile(fromStandardInput ? m_settings.standardInputName : m_job.source,
                             [&] { return fromStandardInput ? filterStandardInput() : filterFile(); });
        } catch (const PassStopped &) {
            return ended(JobState::Stopped);
        } catch (const std::exception &failure) {
            return failedWith(m_job, failure);
        }
    }

private:
    void stopWhenAsked() const
    {
        if (m_stop.stop_requested())
            throw PassStopped();
    }

    std::size_t keywordCount() const { return m_settings.keywords.lines().size(); }

    ProgressReport progressReport()
    {
        return [this](std::uint64_t bytesRead) {
            platform::pauseForTest(platform::PauseMoment::ReadingSource);
            stopWhenAsked();
            m_totals.add(0, bytesRead - std::exchange(m_bytesTold, bytesRead));
        };
    }

    std::function<void()> waiting() const
    {
        return [this] {
            if (m_settings.waitedASlice)
                m_settings.waitedASlice();
            stopWhenAsked();
        };
    }

    std::optional<JobOutcome> filterStandardInput()
    {
        return filterInto(platform::waitingStandardInputReader(m_settings.standardInputName, waiting()),
                          platform::AtomicFileWriter::kNewFileMode, std::nullopt);
    }

    std::optional<JobOutcome> filterFile()
    {
        m_source = openSource();
        if (const std::optional<SourceRefusal> refusal = refusalOf(*m_source, m_job))
            return ended(refusal->state, refusal->issue);
        if (const std::optional<Issue> taken = backupNameTaken())
            return ended(JobState::Failed, taken);
        return filterInto(m_source->reader(waiting()), m_source->permissions(), keptTimes(*m_source));
    }

    std::optional<platform::FileTimes> keptTimes(const platform::SourceFile &source) const
    {
        if (!m_settings.keepTimes || source.kind() != platform::FileKind::Regular)
            return std::nullopt;
        return source.times();
    }

    // What open returns. A process out of descriptors while jobs wait in
    // batches commits them, which closes their files, and opens again.
    template <typename Open>
    auto openedWithRoom(const Open &open) const
    {
        for (;;) {
            try {
                return open();
            } catch (const FileError &error) {
                if (!outOfDescriptors(error) || !m_batch || !m_batch->commitPending())
                    throw;
            }
        }
    }

    static bool outOfDescriptors(const FileError &error)
    {
        return platform::meansNoDescriptorLeft(error.errorNumber());
    }

    // In place, under a lock; opened anew when another run replaced the file
    // while this one waited for it.
    std::unique_ptr<platform::SourceFile> openSource()
    {
        for (;;) {
            auto source = openedWithRoom([this] { return std::make_unique<platform::SourceFile>(m_job.source); });
            m_inPlace = replacesInPlace(*source);
            m_locked = m_inPlace && !m_settings.writesNothing;
            if (!m_locked || source->lockExclusively(waiting()))
                return source;
        }
    }

    bool replacesInPlace(const platform::SourceFile &source) const
    {
        return m_job.replacesSource && source.kind() == platform::FileKind::Regular &&
            platform::identityOf(m_job.destination) == source.identity();
    }

    // Looked at before the pass, so that a refused file costs no pass.
    std::optional<Issue> backupNameTaken() const
    {
        if (m_job.backupName.empty())
            return std::nullopt;
        return backupRefusal(m_job, m_job.backupName, platform::backupNameState(m_job.source, m_job.backupName));
    }

    // A source written to or cut while it was read gives a torn text; in
    // place, the file to replace must be the very one read.
    std::optional<Issue> sourceChanged(const platform::OutputFile &output) const
    {
        if (!m_source)
            return std::nullopt;
        if (m_source->changedSinceOpened())
            return changedIssue();
        const platform::AtomicFileWriter *replacement = output.replacement();
        if (!replacement || !replacement->targetAsSeen())
            return std::nullopt;
        const platform::FileState &seen = *replacement->targetAsSeen();
        if (seen.identity == m_source->identity() && seen != m_source->state())
            return changedIssue();
        return std::nullopt;
    }

    Issue changedIssue() const { return {Problem::ChangedDuringJob, m_job.source, m_job.source, {}, {}}; }

    std::optional<JobOutcome> filterInto(platform::BlockReader reader, mode_t newFileMode,
                                         const std::optional<platform::FileTimes> &times)
    {
        if (m_settings.writesNothing)
            return checkedWithoutWriting(std::move(reader));
        if (m_job.destination == kStandardStream) {
            const FilterResult result =
                filterBlocks(std::move(reader), platform::standardOutputWriter(m_settings.standardOutputName),
                             m_matcher, keywordCount(), progressReport(), m_settings.stage);
            // The text is out already; the failure at least tells it may be torn.
            if (m_source && m_source->changedSinceOpened())
                return ended(JobState::Failed, changedIssue());
            return done(result);
        }
        if (m_job.createsFolder)
            m_folders.makeFolderOf(m_job.destination);
        auto output = openedWithRoom(
            [&] { return std::make_unique<platform::OutputFile>(m_job.destination, newFileMode, waiting()); });
        const FilterResult result =
            filterBlocks(std::move(reader), output->writer(), m_matcher, keywordCount(), progressReport(), m_settings.stage);
        if (std::optional<Issue> changed = sourceChanged(*output))
            return ended(JobState::Failed, changed);
        if (std::optional<Issue> refused = textLostInPlace(result))
            return ended(JobState::Failed, refused);
        if (times)
            output->setTimes(*times);
        if (m_batch && output->replacement()) {
            const std::uint64_t written = result.bytesWritten;
            m_batch->add({m_index, &m_job, done(result, *output), keptLock(), std::move(output)}, written);
            return std::nullopt;
        }
        output->syncContent();
        // The last moment a stop still leaves the destination as it was.
        stopWhenAsked();
        JobOutcome outcome = done(result, *output);
        if (std::optional<Issue> refused =
                replaceDestination(m_job, *output, outcome, platform::AtomicFileWriter::FolderSync::Now))
            return ended(JobState::Failed, refused);
        outcome.replacedDespiteStop = m_stop.stop_requested();
        return outcome;
    }

    // In place, what follows the Ctrl-Z that ended the text goes with the
    // source: only padding may, unless dropping more is meant.
    std::optional<Issue> textLostInPlace(const FilterResult &result) const
    {
        if (!m_inPlace || result.notPaddingAfterEnd == 0 || m_settings.dropAfterCtrlZInPlace)
            return std::nullopt;
        Issue issue{Problem::CtrlZInPlace, m_job.source, {}, {}, {}};
        issue.bytes = result.bytesAfterEnd;
        return issue;
    }

    // What the run would say of the job, up to its first write.
    JobOutcome checkedWithoutWriting(platform::BlockReader reader)
    {
        if (m_job.destination != kStandardStream)
            platform::checkWritable(m_job.destination, m_job.createsFolder);
        const FilterResult result = filterBlocks(
            std::move(reader), [](const char *, std::size_t) {}, m_matcher, keywordCount(), progressReport(),
            m_settings.stage);
        if (m_source && m_source->changedSinceOpened())
            return ended(JobState::Failed, changedIssue());
        if (std::optional<Issue> refused = textLostInPlace(result))
            return ended(JobState::Failed, refused);
        return done(result);
    }

    // The source, while it holds the lock of a file replaced in place.
    std::unique_ptr<platform::SourceFile> keptLock()
    {
        if (m_locked)
            return std::move(m_source);
        return nullptr;
    }

    static JobOutcome done(const FilterResult &result)
    {
        JobOutcome outcome = ended(JobState::Done);
        outcome.result = result;
        return outcome;
    }

    // A result replacing a file tells what it could not keep of that file.
    static JobOutcome done(const FilterResult &result, platform::OutputFile &output)
    {
        JobOutcome outcome = done(result);
        if (const platform::AtomicFileWriter *replacement = output.replacement())
            outcome.attributesNotKept = replacement->attributesNotKept();
        return outcome;
    }

    std::size_t m_index;
    const Job &m_job;
    const RunSettings &m_settings;
    const KeywordMatcher &m_matcher;
    const std::stop_token &m_stop;
    ProgressTotals &m_totals;
    ResultFolders &m_folders;
    BatchCommit *m_batch;
    std::unique_ptr<platform::SourceFile> m_source;
    // The job replaces the very file it reads.
    bool m_inPlace = false;
    bool m_locked = false;
    std::uint64_t m_bytesTold = 0;
};

// A batch pays where several results go to files; one file, or standard
// output, is committed as it is written.
bool committedInBatches(const Plan &plan)
{
    return std::count_if(plan.jobs.begin(), plan.jobs.end(), [](const Job &job) {
               return !job.problem && job.destination != kStandardStream;
           }) > 1;
}

// Descriptors a running job holds besides those of its batch: its source and
// its new file.
constexpr std::size_t kDescriptorsOfARunningJob = 2;
// The committing thread's: a folder synced, and the two of a backup copied
// where no link can be made.
constexpr std::size_t kDescriptorsOfTheCommitter = 3;
// Left to the rest of the program: its signal watcher, a window's own.
constexpr std::size_t kDescriptorsSpared = 16;

// As many files a batch as fit in the descriptors left when every batch that
// can be open at once is full: the one under commit, the one waiting for it,
// one held by each worker waiting to hand its own on, and the one filled
// while some worker still runs. A job waiting in place keeps its locked
// source open beside its new file.
std::size_t filesInABatch(const Plan &plan, std::size_t workers)
{
    const std::size_t needed = workers * kDescriptorsOfARunningJob + kDescriptorsOfTheCommitter + kDescriptorsSpared;
    const std::size_t left = platform::descriptorsLeft();
    const std::size_t room = left > needed ? left - needed : 0;
    const bool inPlace = std::any_of(plan.jobs.begin(), plan.jobs.end(), [](const Job &job) { return job.replacesSource; });
    const std::size_t perFile = inPlace ? 2 : 1;
    return std::clamp<std::size_t>(room / ((workers + 2) * perFile), 1, kMostFilesInABatch);
}

} // namespace

std::size_t RunSummary::count(JobState state) const
{
    return static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(),
                                                  [state](const JobOutcome &outcome) { return outcome.state == state; }));
}

FilterResult RunSummary::total() const
{
    FilterResult total;
    for (const JobOutcome &outcome : outcomes)
        if (outcome.state == JobState::Done)
            addResult(total, outcome.result);
    return total;
}

int percentRead(std::uint64_t bytesRead, std::uint64_t bytesToRead)
{
    if (bytesRead >= bytesToRead)
        return 100;
    return static_cast<int>(bytesRead * 100 / bytesToRead);
}

RunSummary runPlan(const Plan &plan, const RunSettings &settings, std::stop_token stop)
{
    RunSummary summary;
    summary.outcomes.resize(plan.jobs.size());
    std::atomic<std::size_t> next{0};
    ProgressTotals totals(settings.progress);
    ResultFolders folders;
    const std::size_t workers = std::clamp<std::size_t>(settings.workers, 1, std::max<std::size_t>(plan.jobs.size(), 1));
    const bool inBatches = committedInBatches(plan);
    BatchCommit batch(summary.outcomes, inBatches ? filesInABatch(plan, workers) : kMostFilesInABatch);
    const KeywordMatcher matcher(settings.keywords);
    const RunContext context{settings, matcher, stop, totals, folders, inBatches ? &batch : nullptr};
    const auto work = [&] {
        for (std::size_t i = next++; i < plan.jobs.size(); i = next++) {
            if (std::optional<JobOutcome> outcome = JobRunner(i, plan.jobs[i], context).run())
                summary.outcomes[i] = std::move(*outcome);
            totals.add(1, 0);
        }
    };
    std::vector<std::jthread> threads;
    for (std::size_t t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    // Every outcome is written before it is handed back.
    threads.clear();
    batch.finish();
    return summary;
}

} // namespace kova::jobs
