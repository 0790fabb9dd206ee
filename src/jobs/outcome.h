#pragma once
// What came of a plan and of each of its jobs, as values: the front ends
// (window, command line) turn them into their own words. An Issue names the
// files concerned; its problem says what they mean.

#include "filter/filterpass.h"
#include "platform/extendedattributes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kova::jobs {

enum class Problem {
    // Found while planning, or when the job starts.
    MissingSource,            // path
    UnreadableSource,         // path, reason: it cannot be looked at
    SourceIsFolder,           // path: a folder named without a walk
    NotRegularSource,         // path: a FIFO, device or socket, where only files are taken
    DestinationIsSource,      // path: the source, whose result would replace it unmeant
    TwoSourcesOneDestination, // path: the destination; source and otherSource write it
    DestinationIsAnotherSource, // path: source's destination, which is otherSource
    // Found by a walk, which leaves the file out and goes on.
    UnreadableFolder, // path, reason
    DanglingLink,     // path
    LinkedFolder,     // path: not followed, so that a walk never loops
    NotRegularFile,   // path
    BinaryFile,       // path: a NUL byte in the text of its first bytes, not padding
    // Found while running a job.
    WideText,           // path, reason: "UTF-16" or "UTF-32"
    // path, reason: the bytes of UTF-16's byte order mark ("FF FE"), which
    // no UTF-16 text follows
    MarkWithoutWideText,
    // path: a source replaced in place whose text ends at a Ctrl-Z followed
    // by bytes that are not padding; bytes: how many follow it
    CtrlZInPlace,
    BackupExists,       // path: the backup's name; source: the file
    BackupIsLinkOfFile, // path: the backup's name, a symbolic link; source: the file
    UnsafeLink,         // path: a link at the destination another user may have made
    ChangedDuringJob,   // path: the source or destination another program changed
    FileFailure,        // path, reason: the system's error, worded
};

struct Issue
{
    Problem problem;
    std::string path;
    std::string source;
    std::string otherSource;
    std::string reason;
    std::uint64_t bytes = 0;

    bool operator==(const Issue &) const = default;
};

enum class JobState {
    Done,
    // Left out on purpose (a walk's binary file): issue says why.
    Skipped,
    // issue says why; the destination is as it was.
    Failed,
    // A stop came first; the destination is as it was.
    Stopped,
};

struct JobOutcome
{
    JobState state = JobState::Stopped;
    // Done: what the pass did.
    FilterResult result;
    std::optional<Issue> issue;
    // Done: the backup kept of the file replaced.
    std::string backup;
    // Done: a stop was asked once the replacement could no longer be undone.
    bool replacedDespiteStop = false;
    // Done: the extended attributes (ACLs, security label) of the file
    // replaced that its replacement could not take.
    std::optional<platform::AttributesNotKept> attributesNotKept;
};

// How a job ended, with no pass's result: refused, left out, stopped, or
// about to be filled in.
inline JobOutcome ended(JobState state, std::optional<Issue> issue = std::nullopt)
{
    JobOutcome outcome;
    outcome.state = state;
    outcome.issue = std::move(issue);
    return outcome;
}

struct RunSummary
{
    // One per job of the plan, in its order.
    std::vector<JobOutcome> outcomes;

    std::size_t count(JobState state) const;
    // What the jobs done did, added up.
    FilterResult total() const;
};

} // namespace kova::jobs
