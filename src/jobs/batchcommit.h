#pragma once
// Putting the results of jobs in place: a job's alone as soon as its text is
// written, or many together (BatchCommit), their texts flushed first and only
// then named. A result that cannot be put in place leaves the file it was to
// replace as it was, and the failure becomes the job's outcome.

#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "platform/backups.h"
#include "platform/blockfiles.h"
#include "platform/handoffthread.h"
#include "platform/sourcefile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kova::jobs {

// What a job that failed with failure tells: the refusals to write that
// protect other users' and other programs' files have problems of their own.
JobOutcome failedWith(const Job &job, const std::exception &failure);

// Why job's source cannot be backed up at backup, as result says; none when
// it can.
std::optional<Issue> backupRefusal(const Job &job, const std::string &backup, platform::BackupResult result);

// Puts a job's whole result in place, its backup kept first when asked; the
// file replaced must still be the one the job found (see
// AtomicFileWriter::replaceOnlyAsSeen), looked at before the backup too, so
// that a backup never keeps another program's save instead of the original.
std::optional<Issue> replaceDestination(const Job &job, platform::OutputFile &output, JobOutcome &outcome,
                                        platform::AtomicFileWriter::FolderSync folderSync);

// A job whose text is written, waiting for its batch to be made durable; the
// source stays open while it holds the lock of a file replaced in place.
struct PendingJob
{
    std::size_t index;
    const Job *job;
    JobOutcome outcome;
    std::unique_ptr<platform::SourceFile> lockedSource;
    std::unique_ptr<platform::OutputFile> output;
};

// Commits the results of many jobs together, as version-control tools store
// many small objects: the texts of a batch are written, flushed together,
// and only then put in place under their names, each folder synced once
// after. A batch is bounded in files (two descriptors each) and bytes, so
// that descriptors and the dirty memory stay bounded. A full batch is
// committed on a thread of its own (see HandOffThread), started with the
// first one, while the workers write the next: a worker that filled one
// waits only while another batch still waits for the one under commit. A job
// whose text was whole when a stop came is done: its batch is still
// committed, as a file done is kept; a job then still running ends Stopped,
// its old file kept.
class BatchCommit
{
public:
    BatchCommit(std::vector<JobOutcome> &outcomes, std::size_t filesInABatch);

    // Hands the batch on to the committing thread when pending fills it.
    void add(PendingJob pending, std::uint64_t bytes);
    // For a job that found no descriptor left: hands on the batch being
    // filled and waits until a batch is committed, which closes its files.
    // False when no job waits in a batch: none would be closed.
    bool commitPending();
    // Once every job has run: commits what is left, on this thread when no
    // batch filled before, and waits until every batch is committed.
    void finish();

private:
    // Takes the batch being filled, so that other workers start the next,
    // and waits until no batch waits for the committing thread. A thread
    // that cannot start leaves the batch to finish.
    void handOn(std::unique_lock<std::mutex> &lock);
    // Tells the jobs waiting for descriptors once the batch's files are closed.
    void commitAndRelease(std::vector<PendingJob> batch);
    // Every job of the batch ends with an outcome, even when the commit
    // itself fails (memory running out).
    void commit(std::vector<PendingJob> batch) noexcept;
    static JobOutcome putInPlace(PendingJob &pending, std::set<std::string> &folders);

    std::vector<JobOutcome> &m_outcomes;
    const std::size_t m_filesInABatch;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<PendingJob> m_filling;
    std::uint64_t m_bytes = 0;
    // The jobs added and not yet committed, which hold descriptors, and the
    // batches committed so far.
    std::size_t m_held = 0;
    std::size_t m_batchesReleased = 0;
    // Last, so that it ends before what it commits into goes.
    platform::HandOffThread<std::vector<PendingJob>> m_committer;
};

} // namespace kova::jobs
