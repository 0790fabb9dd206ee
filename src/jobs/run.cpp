#include "jobs/run.h"

#include "platform/backups.h"
#include "platform/blockfiles.h"
#include "platform/fileidentity.h"
#include "platform/filesystem.h"
#include "platform/sourcefile.h"
#include "text/exceptions.h"
#include "text/paths.h"
#include "text/textkind.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace kova::jobs {

namespace {

Issue fileFailure(const std::string &path, const std::string &message)
{
    return {Problem::FileFailure, path, {}, {}, message};
}

JobOutcome ended(JobState state, std::optional<Issue> issue = std::nullopt)
{
    JobOutcome outcome;
    outcome.state = state;
    outcome.issue = std::move(issue);
    return outcome;
}

void createFolderOf(const std::string &path)
{
    const std::string folder = folderPart(path);
    std::error_code error;
    if (folder.empty() || platform::folderExists(folder) || std::filesystem::create_directories(folder, error) ||
        !error)
        return;
    throw FileError(FileError::Operation::Create, folder, systemReason(error.value()));
}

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

// One job, from its source to its committed destination.
class JobRunner
{
public:
    JobRunner(const Job &job, const RunSettings &settings, const std::stop_token &stop, ProgressTotals &totals)
        : m_job(job)
        , m_settings(settings)
        , m_stop(stop)
        , m_totals(totals)
    {
    }

    JobOutcome run()
    {
        if (m_job.problem)
            return ended(JobState::Failed, m_job.problem);
        try {
            stopWhenAsked();
            // A failure that is not the program's own (memory running out)
            // still names the file it hit.
            const bool fromStandardInput = m_job.source == kStandardStream;
            return RunOnFile(fromStandardInput ? m_settings.standardInputName : m_job.source,
                             [&] { return fromStandardInput ? filterStandardInput() : filterFile(); });
        } catch (const PassStopped &) {
            return ended(JobState::Stopped);
        } catch (const std::exception &failure) {
            return ended(JobState::Failed, fileFailure(m_job.source, FailureText(failure)));
        }
    }

private:
    void stopWhenAsked() const
    {
        if (m_stop.stop_requested())
            throw PassStopped();
    }

    ProgressReport progressReport()
    {
        return [this](std::uint64_t bytesRead) {
            stopWhenAsked();
            m_totals.add(0, bytesRead - std::exchange(m_bytesTold, bytesRead));
        };
    }

    std::function<void()> waiting() const
    {
        return [this] { stopWhenAsked(); };
    }

    JobOutcome filterStandardInput()
    {
        return filterInto(platform::waitingReader(STDIN_FILENO, m_settings.standardInputName, waiting()),
                          platform::AtomicFileWriter::kNewFileMode, std::nullopt);
    }

    JobOutcome filterFile()
    {
        const std::unique_ptr<platform::SourceFile> source = openSource();
        if (std::optional<JobOutcome> refused = refusedSource(*source))
            return *refused;
        if (const std::optional<Issue> taken = backupNameTaken())
            return ended(JobState::Failed, taken);
        return filterInto(source->reader(waiting()), source->permissions(), keptTimes(*source));
    }

    std::optional<platform::FileTimes> keptTimes(const platform::SourceFile &source) const
    {
        if (!m_settings.keepTimes || source.kind() != platform::FileKind::Regular)
            return std::nullopt;
        return source.times();
    }

    // In place, under a lock; opened anew when another run replaced the file
    // while this one waited for it.
    std::unique_ptr<platform::SourceFile> openSource()
    {
        for (;;) {
            auto source = std::make_unique<platform::SourceFile>(m_job.source);
            if (!replacesInPlace(*source) || source->lockExclusively(waiting()))
                return source;
        }
    }

    bool replacesInPlace(const platform::SourceFile &source) const
    {
        return m_job.replacesSource && source.kind() == platform::FileKind::Regular &&
            platform::identityOf(m_job.destination) == source.identity();
    }

    // What the plan saw may have changed since; a walk's binary file is left
    // out, wide text always refused.
    std::optional<JobOutcome> refusedSource(const platform::SourceFile &source) const
    {
        if (source.kind() == platform::FileKind::Folder)
            return ended(JobState::Failed, Issue{Problem::SourceIsFolder, m_job.source, {}, {}, {}});
        if (source.kind() == platform::FileKind::Stream && !m_job.sourceIsStream)
            return ended(JobState::Failed, Issue{Problem::NotRegularSource, m_job.source, {}, {}, {}});
        if (source.kind() == platform::FileKind::Stream)
            return std::nullopt;
        switch (textKindOf(source.head(kTextKindSample))) {
        case TextKind::Utf16:
            return ended(JobState::Failed, Issue{Problem::WideText, m_job.source, {}, {}, "UTF-16"});
        case TextKind::Utf32:
            return ended(JobState::Failed, Issue{Problem::WideText, m_job.source, {}, {}, "UTF-32"});
        case TextKind::Binary:
            if (m_job.foundByWalk)
                return ended(JobState::Skipped, Issue{Problem::BinaryFile, m_job.source, {}, {}, {}});
            return std::nullopt;
        case TextKind::EightBit:
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Looked at before the pass, so that a refused file costs no pass.
    std::optional<Issue> backupNameTaken() const
    {
        if (m_job.backupName.empty() || !platform::pathTaken(m_job.backupName))
            return std::nullopt;
        const bool linkOfFile = platform::identityOf(m_job.backupName) == platform::identityOf(m_job.source);
        return Issue{linkOfFile ? Problem::BackupIsLinkOfFile : Problem::BackupExists, m_job.backupName,
                     m_job.source, {}, {}};
    }

    JobOutcome filterInto(platform::BlockReader reader, mode_t newFileMode, const std::optional<platform::FileTimes> &times)
    {
        if (m_job.destination == kStandardStream) {
            return done(filterBlocks(std::move(reader),
                                     platform::descriptorWriter(STDOUT_FILENO, m_settings.standardOutputName),
                                     m_settings.keywords, progressReport(), m_settings.stage));
        }
        if (m_job.createsFolder)
            createFolderOf(m_job.destination);
        platform::OutputFile output(m_job.destination, newFileMode, waiting());
        const FilterResult result =
            filterBlocks(std::move(reader), output.writer(), m_settings.keywords, progressReport(), m_settings.stage);
        if (times)
            output.setTimes(*times);
        output.syncContent();
        // The last moment a stop still leaves the destination as it was.
        stopWhenAsked();
        JobOutcome outcome = done(result);
        if (m_job.backup != platform::BackupControl::None) {
            if (std::optional<Issue> refused = keepBackup(outcome.backup))
                return ended(JobState::Failed, refused);
        }
        output.commit();
        outcome.replacedDespiteStop = m_stop.stop_requested();
        return outcome;
    }

    std::optional<Issue> keepBackup(std::string &backup) const
    {
        backup = m_job.backupName.empty()
            ? platform::backupName(m_job.source, m_job.backup, {})
            : m_job.backupName;
        switch (platform::keepBackup(m_job.source, backup)) {
        case platform::BackupResult::Kept:
            return std::nullopt;
        case platform::BackupResult::NameTaken:
            return Issue{Problem::BackupExists, backup, m_job.source, {}, {}};
        case platform::BackupResult::NameIsLinkOfFile:
            return Issue{Problem::BackupIsLinkOfFile, backup, m_job.source, {}, {}};
        }
        return std::nullopt;
    }

    static JobOutcome done(const FilterResult &result)
    {
        JobOutcome outcome = ended(JobState::Done);
        outcome.result = result;
        return outcome;
    }

    const Job &m_job;
    const RunSettings &m_settings;
    const std::stop_token &m_stop;
    ProgressTotals &m_totals;
    std::uint64_t m_bytesTold = 0;
};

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

RunSummary runPlan(const Plan &plan, const RunSettings &settings, std::stop_token stop)
{
    RunSummary summary;
    summary.outcomes.resize(plan.jobs.size());
    std::atomic<std::size_t> next{0};
    ProgressTotals totals(settings.progress);
    const auto work = [&] {
        for (std::size_t i = next++; i < plan.jobs.size(); i = next++) {
            summary.outcomes[i] = JobRunner(plan.jobs[i], settings, stop, totals).run();
            totals.add(1, 0);
        }
    };
    const std::size_t workers = std::clamp<std::size_t>(settings.workers, 1, std::max<std::size_t>(plan.jobs.size(), 1));
    std::vector<std::jthread> threads;
    for (std::size_t t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    // Every outcome is written before it is handed back.
    threads.clear();
    return summary;
}

} // namespace kova::jobs
