/*
 * Turns the outcomes of a run into a flat list of notes in the plan's order. outcomeNotes() walks
 * jobs and outcomes by the same index, gives a failed or skipped job one note from its issue, and
 * adds what warningsOf() finds for a job done. A stopped job gives no note. The two helpers fill
 * in the code and text together, so that they agree.
 */
#include "reports/outcomenotes.h"

#include "reports/issuecode.h"
#include "reports/issuetext.h"

namespace kova {

namespace {

using jobs::JobState;

OutcomeNote warningNote(std::size_t index, Warning warning, std::string text)
{
    OutcomeNote note;
    note.kind = NoteKind::Warning;
    note.job = index;
    note.warning = warning;
    note.code = warningCode(warning);
    note.text = std::move(text);
    return note;
}

OutcomeNote issueNote(std::size_t index, NoteKind kind, const jobs::Issue &issue)
{
    OutcomeNote note;
    note.kind = kind;
    note.job = index;
    // Points into the caller's issue without copying it, so the summary must outlive the notes.
    note.issue = &issue;
    note.code = issueCode(issue);
    note.text = issueText(issue);
    return note;
}

} // namespace

std::string_view warningCode(Warning warning)
{
    switch (warning) {
    case Warning::TextAfterCtrlZ:
        return "text-after-ctrl-z";
    case Warning::AttributesNotKept:
        return "xattrs-not-kept";
    case Warning::ReplacedDespiteStop:
        return "replaced-despite-stop";
    }
    // An empty code, only for a value outside the enumeration.
    return {};
}

std::vector<OutcomeNote> warningsOf(std::size_t index, const jobs::Job &job, const jobs::JobOutcome &outcome)
{
    std::vector<OutcomeNote> notes;
    // Nothing is told of the result fields unless the job was done.
    if (outcome.state != JobState::Done)
        return notes;
    if (outcome.result.bytesAfterEnd > 0)
        notes.push_back(warningNote(index, Warning::TextAfterCtrlZ,
                                    bytesAfterEndText(job.source, outcome.result.bytesAfterEnd)));
    if (outcome.attributesNotKept)
        notes.push_back(warningNote(index, Warning::AttributesNotKept,
                                    attributesNotKeptText(job.destination, *outcome.attributesNotKept)));
    if (outcome.replacedDespiteStop)
        notes.push_back(warningNote(index, Warning::ReplacedDespiteStop, replacedDespiteStopText(job.destination)));
    return notes;
}

std::vector<OutcomeNote> outcomeNotes(const jobs::Plan &plan, const jobs::RunSummary &summary)
{
    std::vector<OutcomeNote> notes;
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        // The index is not checked: summary needs an outcome for each job of the plan.
        const jobs::JobOutcome &outcome = summary.outcomes[i];
        // A failed or skipped outcome must carry its issue, which is dereferenced here without a
        // test.
        if (outcome.state == JobState::Failed)
            notes.push_back(issueNote(i, NoteKind::Failure, *outcome.issue));
        else if (outcome.state == JobState::Skipped)
            notes.push_back(issueNote(i, NoteKind::Skipped, *outcome.issue));
        for (OutcomeNote &warning : warningsOf(i, plan.jobs[i], outcome))
            notes.push_back(std::move(warning));
    }
    return notes;
}

} // namespace kova
