#pragma once
// What a run's outcomes give to tell, decided once for every front end: for
// each job in the plan's order, its failure or the reason it was left out,
// then its warnings, each with a stable code beside its French text. Each
// front end words and shows the notes its own way (the command line on
// standard error, the window in its status line and message boxes).

#include "jobs/outcome.h"
#include "jobs/plan.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

enum class NoteKind {
    Failure,
    // Left out on purpose, as a walk leaves out a binary file.
    Skipped,
    // The job was done, with something the user should know.
    Warning,
};

// Of a job done; each has its code (see warningCode()).
enum class Warning {
    // The text ended at a Ctrl-Z with bytes after it, not copied.
    TextAfterCtrlZ,
    // The destination replaced lost some extended attributes.
    AttributesNotKept,
    // A stop came once the destination could no longer be left as it was.
    ReplacedDespiteStop,
};

struct OutcomeNote
{
    NoteKind kind = NoteKind::Failure;
    // The job's place in the plan.
    std::size_t job = 0;
    // Failure and Skipped: what happened, in the summary the notes come from.
    const jobs::Issue *issue = nullptr;
    // Warning: which one.
    Warning warning = Warning::TextAfterCtrlZ;
    // A stable word a script can test ("missing", "text-after-ctrl-z"…).
    std::string_view code;
    // The note in the words every front end shares.
    std::string text;
};

std::string_view warningCode(Warning warning);

// The warnings of one job done, in the order they are told; none for a job
// not done.
std::vector<OutcomeNote> warningsOf(std::size_t index, const jobs::Job &job, const jobs::JobOutcome &outcome);

// Every note of summary, whose outcomes go with plan's jobs pair by pair.
std::vector<OutcomeNote> outcomeNotes(const jobs::Plan &plan, const jobs::RunSummary &summary);

} // namespace kova
