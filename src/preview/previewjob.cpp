/*
 * Passes the lines of a job's source to a visitor and turns the way the reading ended into an
 * outcome; a refusal or an exception gives an outcome with its issue and empty counts.
 * countSource() takes a source that is already open and only counts, with one callback that both
 * reports progress and ends the pass.
 */
#include "preview/previewjob.h"

#include "jobs/run.h"
#include "preview/previewsource.h"
#include "text/exceptions.h"

#include <memory>
#include <utility>
#include <variant>

namespace kova::preview {

namespace {

PreviewedJob visited(platform::BlockReader reader, const LineCutter &cutter, const LineVisit &visit)
{
    PreviewedJob previewed{jobs::ended(jobs::JobState::Done), visitLines(std::move(reader), cutter, visit)};
    previewed.outcome.result = previewed.counts.pass;
    return previewed;
}

PreviewedJob visitedFile(const jobs::Job &job, const LineCutter &cutter, const LineVisit &visit)
{
    OpenedSource opened = openForPreview(job);
    // A refused source is never read, so visit is not called and the counts stay empty.
    if (const auto *refusal = std::get_if<jobs::SourceRefusal>(&opened))
        return {jobs::ended(refusal->state, refusal->issue), {}};
    return visited(std::get<std::unique_ptr<platform::SourceFile>>(opened)->reader(), cutter, visit);
}

} // namespace

PreviewedJob previewJob(const jobs::Job &job, const LineCutter &cutter, const LineVisit &visit,
                        const StandardInput &standardInput)
{
    const bool fromStandardInput = job.source == jobs::kStandardStream;
    try {
        return runOnFile(fromStandardInput ? standardInput.name : job.source, [&] {
            return fromStandardInput ? visited(standardInput.open(), cutter, visit)
                                     : visitedFile(job, cutter, visit);
        });
    } catch (const std::exception &failure) {
        return {jobs::ended(jobs::JobState::Failed,
                            jobs::Issue{jobs::Problem::FileFailure, job.source, {}, {}, failureText(failure)}),
                {}};
    }
}

std::optional<PreviewCounts> countSource(const platform::SourceFile &source, const LineCutter &cutter,
                                         const CountWatch &watch)
{
    const std::uint64_t size = source.regularFileSize().value_or(0);
    // No percentage equals -1, so the first report is passed on even at 0.
    int told = -1;
    const ProgressReport progress = [&](std::uint64_t bytesRead) {
        if (watch.afterBlock)
            watch.afterBlock(watch.stop);
        // The callback returns nothing, so it leaves the pass by throwing; the catch below turns
        // that into an empty result, while other exceptions reach the caller.
        if (watch.stop.stop_requested())
            throw PassStopped();
        const int percent = jobs::percentRead(bytesRead, size);
        // Several blocks may fall within one percent: readings of 4, 4 and 5 call progressed
        // twice.
        if (percent != std::exchange(told, percent) && watch.progressed)
            watch.progressed(percent);
    };
    try {
        return countCuts(source.readerAt(0), cutter, progress);
    } catch (const PassStopped &) {
        return std::nullopt;
    }
}

} // namespace kova::preview
