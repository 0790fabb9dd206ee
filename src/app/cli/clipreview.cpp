#include "app/cli/clipreview.h"

#include "app/cli/cutlinetext.h"
#include "platform/blockfiles.h"
#include "preview/previewpass.h"
#include "preview/previewsource.h"
#include "text/exceptions.h"

#include <memory>
#include <string>
#include <variant>

#include <unistd.h>

namespace kova::cli {

namespace {

jobs::JobOutcome failedOutcome(jobs::JobState state, jobs::Issue issue)
{
    jobs::JobOutcome outcome;
    outcome.state = state;
    outcome.issue = std::move(issue);
    return outcome;
}

class JobPreview
{
public:
    JobPreview(const jobs::Job &job, const preview::LineCutter &cutter, const std::optional<CutLinesShown> &lines)
        : m_job(job)
        , m_cutter(cutter)
        , m_lines(lines)
    {
    }

    // A failure while reading names the file; the lines told before it stay.
    jobs::JobOutcome run(const std::string &standardInputName)
    {
        const bool fromStandardInput = m_job.source == jobs::kStandardStream;
        try {
            return RunOnFile(fromStandardInput ? standardInputName : m_job.source, [&] {
                return fromStandardInput ? visit(platform::descriptorReader(STDIN_FILENO, standardInputName))
                                         : visitFile();
            });
        } catch (const std::exception &failure) {
            return failedOutcome(jobs::JobState::Failed,
                                 jobs::Issue{jobs::Problem::FileFailure, m_job.source, {}, {}, FailureText(failure)});
        }
    }

    // Of the lines told.
    const KeywordFinds &finds() const { return m_found; }

private:
    jobs::JobOutcome visitFile()
    {
        preview::OpenedSource opened = preview::openForPreview(m_job);
        if (const auto *refusal = std::get_if<jobs::SourceRefusal>(&opened))
            return failedOutcome(refusal->state, refusal->issue);
        return visit(std::get<std::unique_ptr<platform::SourceFile>>(opened)->reader());
    }

    jobs::JobOutcome visit(platform::BlockReader reader)
    {
        jobs::JobOutcome outcome;
        outcome.state = jobs::JobState::Done;
        preview::PreviewCounts counts = preview::visitLines(
            std::move(reader), m_cutter,
            [this](std::uint64_t number, std::string_view line, const preview::LineCut &cut) { tell(number, line, cut); });
        outcome.result = std::move(counts.pass);
        m_found = std::move(counts.foundByKeyword);
        return outcome;
    }

    void tell(std::uint64_t number, std::string_view line, const preview::LineCut &cut)
    {
        if (!m_lines || !cut.cut())
            return;
        const std::string text =
            cutLineText({m_lines->sourcesNamed ? std::string_view(m_job.source) : std::string_view(), number}, line,
                        cut, m_lines->coloured);
        m_lines->out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    const jobs::Job &m_job;
    const preview::LineCutter &m_cutter;
    const std::optional<CutLinesShown> &m_lines;
    KeywordFinds m_found;
};

} // namespace

PreviewOutcome previewPlan(const jobs::Plan &plan, const preview::LineCutter &cutter,
                           const std::optional<CutLinesShown> &lines, const std::string &standardInputName)
{
    PreviewOutcome outcome;
    outcome.finds.resize(cutter.keywordCount());
    for (const jobs::Job &job : plan.jobs) {
        JobPreview preview(job, cutter, lines);
        outcome.summary.outcomes.push_back(preview.run(standardInputName));
        // A file that failed counts apart, as in a run's total.
        if (outcome.summary.outcomes.back().state != jobs::JobState::Done)
            continue;
        for (std::size_t k = 0; k < outcome.finds.size(); ++k)
            outcome.finds[k] += preview.finds()[k];
    }
    return outcome;
}

} // namespace kova::cli
