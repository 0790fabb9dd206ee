#pragma once
// Runs a plan's jobs on a pool of workers under one stop token. Each job
// reads its source, filters it into a new file beside its destination and
// puts that in place in one rename once its bytes are on the disk (the
// original first kept as a backup when asked, never over an older one); a
// file replaced in place is locked meanwhile, so two runs on it never
// interleave. A stop is checked between blocks and once more before the
// rename: a job that had not yet replaced its destination leaves it as it was
// and ends Stopped; a stop that came too late is told in its outcome. No
// exception leaves a worker: every job ends with an outcome.

#include "filter/filterpass.h"
#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "text/textlist.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace kova::jobs {

// Where several results go to files, they are made durable in batches of at
// most this many files and bytes: the texts of a batch are flushed with one
// flush of each file system, then put in place, each folder synced once.
// Batches hold fewer files where the process may open few more descriptors,
// and a job that finds none left first has the pending batches committed.
inline constexpr std::size_t kMostFilesInABatch = 200;
inline constexpr std::uint64_t kMostBytesInABatch = std::uint64_t{32} << 20;

struct RunProgress
{
    std::size_t jobsDone = 0;
    std::uint64_t bytesRead = 0;
};

// The share of bytesToRead that bytesRead makes, 0 to 100: all of it when
// there is nothing to read, and no more when a source grew while read.
int percentRead(std::uint64_t bytesRead, std::uint64_t bytesToRead);

struct RunSettings
{
    TextList keywords;
    // At least one; never more than there are jobs.
    unsigned workers = 1;
    // Told, under a lock, after every block any job reads and after every
    // job; it must not throw.
    std::function<void(const RunProgress &)> progress;
    // What errors call the standard streams.
    std::string standardInputName = "stdin";
    std::string standardOutputName = "stdout";
    // A result written to a file takes the access and modification times
    // its source had, as cp --preserve=timestamps; a stream has none to give.
    bool keepTimes = false;
    // A source replaced in place whose text ends at a Ctrl-Z followed by
    // more than padding loses those bytes: unless set, such a job fails
    // instead (CtrlZInPlace), the source as it was.
    bool dropAfterCtrlZInPlace = false;
    // The pass over the lines, which tests replace by a failing one.
    FilterStage stage = filterLines;
    // A dry run: each job makes every check a run makes before it writes
    // (its source opened and read through, its backup's name, its
    // destination's links, folder and permissions) and ends as the run would
    // have, writing nothing and locking nothing. A stream is not read, which
    // would take its text away from the run.
    bool writesNothing = false;
    // Called by a job each time it has waited a slice (see kWaitSliceMs) for
    // a FIFO's other end or for the lock another run holds on its source, so
    // that a test knows the job waits; it must not throw.
    std::function<void()> waitedASlice;
};

// The outcomes of every job of a plan that was not refused.
RunSummary runPlan(const Plan &plan, const RunSettings &settings, std::stop_token stop = {});

} // namespace kova::jobs
