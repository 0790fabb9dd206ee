/*
 * Works through a plan's jobs one after another, so the cut lines come out in plan order, and
 * gathers an outcome for each job plus keyword totals. previewPlan makes a fresh JobPreview per
 * job; its run reads standard input or opens the file, and both ways meet in visit, which hands
 * the reader to preview::visitLines and is called back through tell.
 */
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
            return runOnFile(fromStandardInput ? standardInputName : m_job.source, [&] {
                return fromStandardInput ? visit(platform::descriptorReader(STDIN_FILENO, standardInputName))
                                         : visitFile();
            });
        } catch (const std::exception &failure) {
            // Turned into an outcome rather than passed on, so that the jobs after this one are
            // still previewed.
            return jobs::ended(jobs::JobState::Failed,
                               jobs::Issue{jobs::Problem::FileFailure, m_job.source, {}, {}, failureText(failure)});
        }
    }

    // Of the lines told.
    const preview::PreviewCounts &counts() const { return m_counts; }

private:
    jobs::JobOutcome visitFile()
    {
        preview::OpenedSource opened = preview::openForPreview(m_job);
        if (const auto *refusal = std::get_if<jobs::SourceRefusal>(&opened))
            return jobs::ended(refusal->state, refusal->issue);
        // The opened file is owned by this frame, so it lives until visit has read it through.
        return visit(std::get<std::unique_ptr<platform::SourceFile>>(opened)->reader());
    }

    jobs::JobOutcome visit(platform::BlockReader reader)
    {
        // Assigned only when the whole pass returns: after a throw the counts stay empty, though
        // lines may already be told.
        m_counts = preview::visitLines(
            std::move(reader), m_cutter,
            [this](std::uint64_t number, std::string_view line, const preview::LineCut &cut) { tell(number, line, cut); });
        jobs::JobOutcome outcome = jobs::ended(jobs::JobState::Done);
        outcome.result = m_counts.pass;
        return outcome;
    }

    void tell(std::uint64_t number, std::string_view line, const preview::LineCut &cut)
    {
        // Silent lines are still counted, as the counts come from visitLines and not from here.
        if (!m_lines || !cut.cut())
            return;
        const std::string text =
            cutLineText({m_lines->sourcesNamed ? std::string_view(m_job.source) : std::string_view(), number}, line,
                        cut, m_lines->coloured);
        m_lines->out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // References, not copies: all three must outlive this object.
    const jobs::Job &m_job;
    const preview::LineCutter &m_cutter;
    const std::optional<CutLinesShown> &m_lines;
    preview::PreviewCounts m_counts;
};

} // namespace

PreviewOutcome previewPlan(const jobs::Plan &plan, const preview::LineCutter &cutter,
                           const std::optional<CutLinesShown> &lines, const std::string &standardInputName)
{
    PreviewOutcome outcome;
    preview::PreviewCounts total;
    // Sized beforehand: with 3 keywords and no job done, the finds still have 3 entries.
    total.foundByKeyword.resize(cutter.keywordCount());
    for (const jobs::Job &job : plan.jobs) {
        JobPreview preview(job, cutter, lines);
        // Pushed whatever the state, so that outcomes[i] belongs to plan.jobs[i].
        outcome.summary.outcomes.push_back(preview.run(standardInputName));
        // A file that failed counts apart, as in a run's total.
        if (outcome.summary.outcomes.back().state == jobs::JobState::Done)
            addCounts(total, preview.counts());
    }
    outcome.finds = std::move(total.foundByKeyword);
    return outcome;
}

} // namespace kova::cli
