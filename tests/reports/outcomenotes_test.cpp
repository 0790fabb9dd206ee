/*
 * Checks how outcomeNotes turns a plan and the summary of its run into notes for the user. The two
 * lists run in step: the outcome at one position belongs to the job at the same position, and a
 * note carries that position. Each note is flattened into one line of words, so that kind, code,
 * text and order are compared at once. A last test looks at the issue a failure note points to.
 */
#include "reports/outcomenotes.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kova {
namespace {

using jobs::JobOutcome;
using jobs::JobState;

std::string kindName(NoteKind kind)
{
    switch (kind) {
    case NoteKind::Failure:
        return "failure";
    case NoteKind::Skipped:
        return "skipped";
    case NoteKind::Warning:
        return "warning";
    }
    // Reached only by a value outside the enumerators above; with no default label, a compiler can
    // still warn of an enumerator left out.
    return "?";
}

// A note as one line of words: "job kind code: text".
std::string noteLine(const OutcomeNote &note)
{
    return std::to_string(note.job) + ' ' + kindName(note.kind) + ' ' + std::string(note.code) + ": " + note.text;
}

JobOutcome done(std::uint64_t bytesAfterEnd = 0)
{
    JobOutcome outcome = jobs::ended(JobState::Done);
    outcome.result.bytesAfterEnd = bytesAfterEnd;
    return outcome;
}

// Three warnings on one job: the 3 bytes after the end, the attribute user.a not kept, and the
// late stop. The texts expected below follow this order.
JobOutcome doneWithEveryWarning()
{
    JobOutcome outcome = done(3);
    outcome.attributesNotKept = platform::AttributesNotKept{{"user.a"}, "Permission refusée"};
    outcome.replacedDespiteStop = true;
    return outcome;
}

// The issue's path, in/b.lst, differs from the job's in/a.lst, so a text shows which of the two it
// names.
JobOutcome ended(JobState state, jobs::Problem problem)
{
    return jobs::ended(state, jobs::Issue{problem, "in/b.lst", {}, {}, {}});
}

struct Case
{
    const char *name;
    std::vector<JobOutcome> outcomes;
    std::vector<std::string> notes;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// A note's kind follows the outcome's state and its code follows the problem: BinaryFile gives
// "skipped binary" for a skipped job and "failure binary" for a failed one. A done job without a
// note still takes up its number, so the failure after it is numbered 1.
const Case kCases[] = {
    {"DoneWithoutWarningGivesNothing", {done()}, {}},
    {"FailureNamesItsFile",
     {done(), ended(JobState::Failed, jobs::Problem::MissingSource)},
     {"1 failure missing: Fichier source inexistant : « in/b.lst »"}},
    {"SkippedFileSaysWhy",
     {ended(JobState::Skipped, jobs::Problem::BinaryFile)},
     {"0 skipped binary: Fichier binaire, ignoré : « in/b.lst »"}},
    {"StoppedGivesNothing", {jobs::ended(JobState::Stopped)}, {}},
    {"EveryWarningOfADoneJobInItsOrder",
     {doneWithEveryWarning()},
     {"0 warning text-after-ctrl-z: « in/a.lst » : fin du texte au Ctrl-Z, 3 octets après lui non copiés",
      "0 warning xattrs-not-kept: « out/a.txt » remplacé sans ses attributs étendus (user.a) : Permission refusée",
      "0 warning replaced-despite-stop: « out/a.txt » déjà remplacé : l'arrêt est venu trop tard"}},
    {"NotesFollowThePlansOrder",
     {ended(JobState::Failed, jobs::Problem::BinaryFile), done(7)},
     {"0 failure binary: Fichier binaire, ignoré : « in/b.lst »",
      "1 warning text-after-ctrl-z: « in/a.lst » : fin du texte au Ctrl-Z, 7 octets après lui non copiés"}},
};

class OutcomeNotes : public testing::TestWithParam<Case>
{
};

// Every job reads in/a.lst into out/a.txt; issues name in/b.lst.
TEST_P(OutcomeNotes, TellFailuresSkipsAndWarningsWithTheirCodes)
{
    jobs::Plan plan;
    jobs::RunSummary summary;
    for (const JobOutcome &outcome : GetParam().outcomes) {
        jobs::Job job;
        job.source = "in/a.lst";
        job.destination = "out/a.txt";
        plan.jobs.push_back(job);
        summary.outcomes.push_back(outcome);
    }
    std::vector<std::string> lines;
    for (const OutcomeNote &note : outcomeNotes(plan, summary))
        lines.push_back(noteLine(note));
    EXPECT_EQ(lines, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutcomeNotes, testing::ValuesIn(kCases), test::caseName);

TEST(OutcomeNotesTest, FailureKeepsItsIssueForTheFrontEndsOwnWords)
{
    jobs::Plan plan;
    plan.jobs.resize(1);
    jobs::RunSummary summary{{ended(JobState::Failed, jobs::Problem::CtrlZInPlace)}};
    const std::vector<OutcomeNote> notes = outcomeNotes(plan, summary);
    // Both checks are fatal because the line after them indexes the list and follows the pointer.
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_NE(notes[0].issue, nullptr);
    EXPECT_EQ(notes[0].issue->problem, jobs::Problem::CtrlZInPlace);
}

} // namespace
} // namespace kova
