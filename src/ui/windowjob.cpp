/*
 * Carries one window job through three calls in order: begin() turns the fields into a plan, run()
 * executes that plan and stores the outcomes, and end() reads both to report on the status line.
 * Whether the source field holds quoted names is settled at construction and decides how refusals,
 * failures and the summary are told. run() stores the outcomes without a lock, so end() and
 * summary() must wait until it has returned.
 */
#include "ui/windowjob.h"

#include "jobs/run.h"
#include "reports/issuetext.h"
#include "reports/outcomenotes.h"
#include "reports/summarytext.h"
#include "text/exceptions.h"
#include "ui/jobtexts.h"
#include "text/quotednames.h"

#include <utility>

namespace kova::ui {

using jobs::JobState;
using jobs::Problem;

// m_many reads m_fields and not the parameter, which the first initializer has already moved from;
// m_fields must therefore stay declared before m_many.
WindowJob::WindowJob(JobFields fields, TextList keywords, StatusSink &status)
    : m_fields(std::move(fields))
    , m_keywords(std::move(keywords))
    , m_status(status)
    , m_many(!quotedNames(m_fields.sourceName).empty())
{
}

bool WindowJob::refuse(const std::string &message)
{
    m_refusal = message;
    m_status.showStatus(message, kStatusTime);
    return false;
}

bool WindowJob::begin()
{
    if (m_fields.sourceName.empty())
        return refuse(kNoSourceText);
    if (!m_many && m_fields.destinationName.empty())
        return refuse("Précisez un fichier destination");
    m_plan = jobs::makePlan(planRequestOf(m_fields));
    if (std::optional<std::string> refusal = refusalText())
        return refuse(*refusal);
    if (m_plan.refusal)
        throw Exception(issueText(*m_plan.refusal));
    m_status.showStatus("Début du traitement", kStartStatusTime);
    return true;
}

// A job of one file is refused with a status message; the refusals of many
// files are told in full.
std::optional<std::string> WindowJob::refusalText() const
{
    if (m_many)
        return std::nullopt;
    // front() relies on the plan holding a job for the single source.
    if (const jobs::Job &job = m_plan.jobs.front(); job.problem)
        return statusTextOf(*job.problem);
    if (m_plan.refusal && m_plan.refusal->problem == Problem::DestinationIsSource)
        return statusTextOf(*m_plan.refusal);
    return std::nullopt;
}

void WindowJob::run()
{
    jobs::RunSettings settings;
    settings.keywords = m_keywords;
    const std::uint64_t total = m_plan.totalBytes();
    // The callback captures this, so the object must outlive the run; it touches only the atomic
    // percentage, which other threads may be reading.
    settings.progress = [this, total](const jobs::RunProgress &progress) {
        m_percent = jobs::percentRead(progress.bytesRead, total);
    };
    m_outcomes = jobs::runPlan(m_plan, settings, m_stop.get_token());
}

JobEnd WindowJob::end()
{
    if (m_outcomes.count(JobState::Stopped) > 0)
        return endStopped();
    const std::string failed = failures();
    // A lone file that failed returns here, before the closing message. With several files the end
    // is announced first and the failures are returned after the warnings.
    if (!m_many && !failed.empty())
        return {JobEnd::State::Failed, failed};
    m_percent = 100;
    m_status.showStatus("Fin du traitement", kStatusTime);
    tellWarnings();
    if (!failed.empty())
        return {JobEnd::State::Failed, failed};
    return {};
}

JobEnd WindowJob::endStopped()
{
    m_status.showStatus(kCancelledText, kStatusTime);
    if (m_many)
        m_status.showStatus(countText(m_outcomes.count(JobState::Done), "fichier traité", "fichiers traités") + " sur " +
                                std::to_string(m_plan.jobs.size()) + ", les autres inchangés",
                            kStatusTime);
    return {JobEnd::State::Stopped, {}};
}

std::optional<std::string> WindowJob::summary() const
{
    const std::size_t done = m_outcomes.count(JobState::Done);
    if (done == 0)
        return std::nullopt;
    const std::string lines = summaryText(m_outcomes.total());
    return m_many ? countText(done, "fichier", "fichiers") + ", " + lines : lines;
}

void WindowJob::tellWarnings()
{
    for (const OutcomeNote &note : outcomeNotes(m_plan, m_outcomes))
        if (note.kind == NoteKind::Warning)
            m_status.showStatus(note.text, kStatusTime);
}

// Newlines go between the texts only, so an empty result means that no file failed, which end()
// relies on.
std::string WindowJob::failures() const
{
    std::string lines;
    for (const OutcomeNote &note : outcomeNotes(m_plan, m_outcomes))
        if (note.kind == NoteKind::Failure)
            lines += (lines.empty() ? "" : "\n") + failureText(*note.issue);
    return lines;
}

} // namespace kova::ui
