#include "app/cli/clipreview.h"

#include "app/cli/cutlinetext.h"
#include "platform/standardstreams.h"
#include "preview/previewjob.h"

#include <string>

namespace kova::cli {

namespace {

// Writes each cut line of job as it comes, unless the counts alone are shown.
preview::LineVisit cutLinesOf(const jobs::Job &job, const std::optional<CutLinesShown> &lines)
{
    if (!lines)
        return {};
    return [&job, &lines](std::uint64_t number, std::string_view line, const preview::LineCut &cut) {
        if (!cut.cut())
            return;
        const std::string text = cutLineText(
            {lines->sourcesNamed ? std::string_view(job.source) : std::string_view(), number}, line, cut,
            lines->coloured);
        lines->out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
}

} // namespace

PreviewOutcome previewPlan(const jobs::Plan &plan, const preview::LineCutter &cutter,
                           const std::optional<CutLinesShown> &lines, const std::string &standardInputName)
{
    const preview::StandardInput standardInput{
        standardInputName, [&] { return platform::standardInputReader(standardInputName); }};
    PreviewOutcome outcome;
    preview::PreviewCounts total;
    total.foundByKeyword.resize(cutter.keywordCount());
    for (const jobs::Job &job : plan.jobs) {
        preview::PreviewedJob previewed = preview::previewJob(job, cutter, cutLinesOf(job, lines), standardInput);
        // A file that failed counts apart, as in a run's total.
        if (previewed.outcome.state == jobs::JobState::Done)
            addCounts(total, previewed.counts);
        outcome.summary.outcomes.push_back(std::move(previewed.outcome));
    }
    outcome.finds = std::move(total.foundByKeyword);
    return outcome;
}

} // namespace kova::cli
