/*
 * Puts finished output files in place in batches, so that their contents are synced together and
 * each folder once, however many files it received. Jobs collect in a filling batch until a file
 * or byte limit is reached; handOn() then passes the batch to the committer, whose callback
 * replaces the destinations and stores each outcome at its job's index in the caller's list. One
 * mutex guards the filling batch and the counters, but is not held while files are committed.
 * finish() commits what is still filling and waits for the rest.
 */
#include "jobs/batchcommit.h"

#include "jobs/run.h"
#include "platform/filesystem.h"
#include "platform/temporaryfiles.h"
#include "platform/testpause.h"
#include "text/exceptions.h"

#include <utility>

namespace kova::jobs {

namespace {

Issue fileFailure(const std::string &path, const std::string &message)
{
    return {Problem::FileFailure, path, {}, {}, message};
}

// Sets backup before keepBackup() runs, so the caller has the name even when a refusal is
// returned.
std::optional<Issue> keptBackup(const Job &job, std::string &backup)
{
    backup = job.backupName.empty() ? platform::backupName(job.source, job.backup, {}) : job.backupName;
    return backupRefusal(job, backup, platform::keepBackup(job.source, backup));
}

} // namespace

JobOutcome failedWith(const Job &job, const std::exception &failure)
{
    if (const auto *link = dynamic_cast<const platform::UnsafeLinkError *>(&failure))
        return ended(JobState::Failed, Issue{Problem::UnsafeLink, link->path(), job.source, {}, {}});
    if (const auto *changed = dynamic_cast<const platform::TargetChangedError *>(&failure))
        return ended(JobState::Failed, Issue{Problem::ChangedDuringJob, changed->path(), job.source, {}, {}});
    return ended(JobState::Failed, fileFailure(job.source, failureText(failure)));
}

std::optional<Issue> backupRefusal(const Job &job, const std::string &backup, platform::BackupResult result)
{
    switch (result) {
    case platform::BackupResult::Kept:
        return std::nullopt;
    case platform::BackupResult::NameTaken:
        return Issue{Problem::BackupExists, backup, job.source, {}, {}};
    case platform::BackupResult::NameIsLinkOfFile:
        return Issue{Problem::BackupIsLinkOfFile, backup, job.source, {}, {}};
    }
    return std::nullopt;
}

std::optional<Issue> replaceDestination(const Job &job, platform::OutputFile &output, JobOutcome &outcome,
                                        platform::AtomicFileWriter::FolderSync folderSync)
{
    platform::pauseForTest(platform::PauseMoment::BeforeReplacing);
    // The backup is made while the destination still holds its old content; a refusal returns
    // before commit(), leaving the destination unreplaced.
    if (job.backup != platform::BackupControl::None) {
        if (platform::AtomicFileWriter *replacement = output.replacement())
            replacement->checkTargetAsSeen();
        if (std::optional<Issue> refused = keptBackup(job, outcome.backup))
            return refused;
    }
    output.commit(folderSync);
    return std::nullopt;
}

BatchCommit::BatchCommit(std::vector<JobOutcome> &outcomes, std::size_t filesInABatch)
    : m_outcomes(outcomes)
    , m_filesInABatch(filesInABatch)
    , m_committer([this](std::vector<PendingJob> batch) { commitAndRelease(std::move(batch)); })
{
}

void BatchCommit::add(PendingJob pending, std::uint64_t bytes)
{
    std::unique_lock lock(m_mutex);
    m_filling.push_back(std::move(pending));
    // Counts files until their batch is released, while m_bytes restarts with each batch: with 3
    // files being committed and 2 filling, this is 5.
    ++m_held;
    m_bytes += bytes;
    if (m_filling.size() >= m_filesInABatch || m_bytes >= kMostBytesInABatch)
        handOn(lock);
}

bool BatchCommit::commitPending()
{
    std::unique_lock lock(m_mutex);
    if (m_held == 0)
        return false;
    // Read before handOn(), which drops the lock: a batch released in that gap then already ends
    // the wait below.
    const std::size_t released = m_batchesReleased;
    handOn(lock);
    // An earlier batch may end this wait, so true means that some files were released, not all.
    m_released.wait(lock, [&] { return m_batchesReleased != released; });
    return true;
}

void BatchCommit::finish()
{
    // Nothing was ever handed on, so the filling batch holds every job and is committed on the
    // calling thread.
    if (!m_committer.started()) {
        commitAndRelease(std::exchange(m_filling, {}));
        return;
    }
    std::unique_lock lock(m_mutex);
    handOn(lock);
    // commitAndRelease() needs the mutex, so waiting with it held would never end.
    lock.unlock();
    m_committer.waitUntilIdle();
}

// Expects the lock held and returns with it held, but drops it in between: the batch and its byte
// count are reset first, so jobs added meanwhile start a new batch.
void BatchCommit::handOn(std::unique_lock<std::mutex> &lock)
{
    if (m_filling.empty())
        return;
    m_committer.start();
    std::vector<PendingJob> batch = std::exchange(m_filling, {});
    m_bytes = 0;
    lock.unlock();
    m_committer.handOn(std::move(batch));
    lock.lock();
}

void BatchCommit::commitAndRelease(std::vector<PendingJob> batch)
{
    const std::size_t files = batch.size();
    commit(std::move(batch));
    {
        const std::lock_guard lock(m_mutex);
        m_held -= files;
        ++m_batchesReleased;
    }
    m_released.notify_all();
}

void BatchCommit::commit(std::vector<PendingJob> batch) noexcept
{
    if (batch.empty())
        return;
    std::size_t placed = 0;
    try {
        std::vector<platform::AtomicFileWriter *> writers;
        for (PendingJob &pending : batch)
            writers.push_back(pending.output->replacement());
        platform::AtomicFileWriter::syncContentTogether(writers);
        std::set<std::string> folders;
        {
            // The signals are held once for the whole batch, not per file.
            const platform::RemovalListUpdate holdSignals;
            for (; placed < batch.size(); ++placed)
                m_outcomes[batch[placed].index] = putInPlace(batch[placed], folders);
        }
        // Released before the folders are synced: the files are in place.
        batch.clear();
        for (const std::string &folder : folders)
            platform::syncFolder(folder);
    } catch (const std::exception &failure) {
        // Outcomes already stored stay; if the shared sync throws, placed is still 0 and the whole
        // batch fails.
        for (; placed < batch.size(); ++placed)
            m_outcomes[batch[placed].index] =
                ended(JobState::Failed, fileFailure(batch[placed].job->source, failureText(failure)));
    }
}

JobOutcome BatchCommit::putInPlace(PendingJob &pending, std::set<std::string> &folders)
{
    try {
        if (std::optional<Issue> refused = replaceDestination(*pending.job, *pending.output, pending.outcome,
                                                              platform::AtomicFileWriter::FolderSync::ByCaller))
            return ended(JobState::Failed, refused);
        folders.insert(pending.output->replacement()->folder());
        return std::move(pending.outcome);
    } catch (const std::exception &failure) {
        // Caught per job, so one failure does not stop the others in the batch.
        return failedWith(*pending.job, failure);
    }
}

} // namespace kova::jobs
