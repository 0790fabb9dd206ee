/*
 * Checks the French statistics given for one file and for a whole run. Outcomes are made by hand
 * from plain counts, so no listing is filtered. Both texts take a flag for whether files are
 * written, and leave out the bytes written when it is false. The total also counts apart the files
 * that failed, were skipped or were stopped.
 */
#include "reports/statstext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kova {
namespace {

using jobs::JobOutcome;
using jobs::JobState;

JobOutcome done(std::size_t lines, std::size_t cut, std::uint64_t bytesRead, std::uint64_t bytesWritten)
{
    JobOutcome outcome = jobs::ended(JobState::Done);
    // The order changes here: cut comes second in the arguments but last in the result, after both
    // byte counts. The counts by keyword stay empty.
    outcome.result = {lines, bytesRead, bytesWritten, {cut, {}}};
    return outcome;
}

JobOutcome endedWithIssue(JobState state)
{
    return jobs::ended(state, jobs::Issue{jobs::Problem::BinaryFile, "a.lst", {}, {}, {}});
}

struct FileCase
{
    const char *name;
    JobOutcome outcome;
    bool writes;
    std::string text;
};

void PrintTo(const FileCase &c, std::ostream *out)
{
    *out << c.name;
}

// The numbers 0 and 1 take the singular, as in « 1 ligne, 0 coupée ».
const FileCase kFiles[] = {
    {"DoneWritingFile", done(1204, 87, 2048, 1), true, "1 204 lignes, 87 coupées, 2 048 octets lus, 1 écrit"},
    {"DoneWritingNothing", done(1, 0, 1, 0), false, "1 ligne, 0 coupée, 1 octet lu"},
    {"Failed", endedWithIssue(JobState::Failed), true, "en échec"},
    {"Skipped", endedWithIssue(JobState::Skipped), true, "ignoré"},
    {"Stopped", jobs::ended(JobState::Stopped), false, "arrêté, inchangé"},
};

class FileStats : public testing::TestWithParam<FileCase>
{
};

TEST_P(FileStats, SayWhatBecameOfTheFile)
{
    EXPECT_EQ(fileStatsText(GetParam().outcome, GetParam().writes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileStats, testing::ValuesIn(kFiles), test::caseName);

struct TotalCase
{
    const char *name;
    std::vector<JobOutcome> outcomes;
    bool writes;
    std::string text;
};

void PrintTo(const TotalCase &c, std::ostream *out)
{
    *out << c.name;
}

// In the second row the lines are 3 + 1 = 4 and the bytes read 120 + 1000 = 1120, while the failed
// file adds only to the number of files and to « en échec ». The 996 bytes written stay unsaid, as
// writes is false.
const TotalCase kTotals[] = {
    {"OneFileDone", {done(3, 2, 120, 96)}, true, "Total : 1 fichier, 3 lignes, 2 coupées, 120 octets lus, 96 écrits"},
    {"OnlyDoneFilesCount",
     {done(3, 2, 120, 96), done(1, 1, 1000, 900), endedWithIssue(JobState::Failed)},
     false,
     "Total : 3 fichiers, 4 lignes, 3 coupées, 1 120 octets lus, 1 en échec"},
    {"EveryFileNotDoneCountsApart",
     {endedWithIssue(JobState::Failed), endedWithIssue(JobState::Failed), endedWithIssue(JobState::Skipped), endedWithIssue(JobState::Skipped),
      jobs::ended(JobState::Stopped)},
     true,
     "Total : 5 fichiers, 0 ligne, 0 coupée, 0 octet lu, 0 écrit, 2 en échec, 2 ignorés, 1 arrêté"},
};

class TotalStats : public testing::TestWithParam<TotalCase>
{
};

TEST_P(TotalStats, AddUpTheFilesDoneAndCountTheOthers)
{
    const jobs::RunSummary summary{GetParam().outcomes};
    EXPECT_EQ(totalStatsText(summary.outcomes.size(), summary, GetParam().writes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TotalStats, testing::ValuesIn(kTotals), test::caseName);

} // namespace
} // namespace kova
