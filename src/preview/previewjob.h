#pragma once
// One job of a plan previewed as a run would read it, writing nothing: its
// source opened by the run's rules and refused alike, every line told with
// its cut, and the outcome and counts a run would give. Or the counts alone
// of an opened source, told the share read as it grows and stopped between
// blocks, for a front end that counts on a thread of its own.

#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "platform/blockfiles.h"
#include "platform/sourcefile.h"
#include "preview/linecut.h"
#include "preview/previewpass.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace kova::preview {

// The stream a job of "-" reads, and how messages name it.
struct StandardInput
{
    std::string name;
    std::function<platform::BlockReader()> open;
};

struct PreviewedJob
{
    // As a run's, with nothing written: Done, or Failed or Skipped with its
    // issue.
    jobs::JobOutcome outcome;
    // Of the lines told; nothing for a job not done.
    PreviewCounts counts;
};

// A failure while reading ends the job Failed, naming the file; the lines
// told before it stay told.
PreviewedJob previewJob(const jobs::Job &job, const LineCutter &cutter, const LineVisit &visit,
                        const StandardInput &standardInput);

struct CountWatch
{
    std::stop_token stop;
    // Told the share of the source read, 0 to 100, each time it changes.
    std::function<void(int percent)> progressed;
    // Told after each block read, before the stop is looked at: tests hold a
    // count there.
    std::function<void(std::stop_token)> afterBlock;
};

// The counts of a regular file from its start; nothing when stopped. A
// FileError when it cannot be read to its end.
std::optional<PreviewCounts> countSource(const platform::SourceFile &source, const LineCutter &cutter,
                                         const CountWatch &watch);

} // namespace kova::preview
