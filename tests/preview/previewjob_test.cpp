/*
 * Previews planned jobs and checks the lines told, their cuts and how each job ends, then counts a
 * large source and checks its progress and its stop. For a job, the row prepares the folder,
 * makePlan turns the request into a single job, and previewJob reads the file or the reader given
 * for standard input, calling the visitor for each line. For a count, countSource reports through
 * the callbacks of a CountWatch and returns no counts when it is stopped.
 */
#include "preview/previewjob.h"

#include "filter/memorystreams.h"
#include "jobs/listingtree.h"
#include "jobs/outcomeprinters.h"
#include "jobs/requestrows.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kova::preview {
namespace {

using jobs::JobState;
using jobs::Problem;
using test::ListingTree;
using test::Request;

const TextList kKeywords{"\\TITRE;", "\\ROUT:"};

// Standard input as a test gives it: one line, then a read that fails.
platform::BlockReader failingAfterOneLine()
{
    // The flag lives in the closure, and mutable lets a call change it: the first read gives the
    // line, the next one throws.
    return {[told = false](char *buffer, std::size_t capacity) mutable -> std::size_t {
                if (told)
                    throw std::runtime_error("lecture impossible");
                told = true;
                const std::string line = "a ; \\ROUT: x\n";
                const std::size_t size = std::min(capacity, line.size());
                line.copy(buffer, size);
                return size;
            },
            "entrée standard"};
}

struct Case
{
    const char *name;
    std::function<void(const ListingTree &)> make;
    Request request;
    // In the tree, or "-".
    std::string source;
    // Makes the reader when the source is "-"; left empty in the rows that read from the tree.
    std::function<platform::BlockReader()> standardInput;
    JobState state;
    // Each line told as "number:bytes cut:text".
    std::vector<std::string> told;
    // Of a job not done.
    std::optional<Problem> problem = std::nullopt;
    // Compared even when a row leaves it out, so such a row expects an empty reason.
    std::string reason = {};
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

const auto kListingFile = [](const ListingTree &tree) { tree.write("source"); };
const auto kNothing = [](const ListingTree &) {};
// One line ends in CR LF and the other in LF; neither ending may appear in the text told.
const auto kStandardInputLine = [] { return test::memoryReader("a ; \\ROUT: x\r\nb\n", 3); };
const Request kToOutput(jobs::DestinationKind::StandardOutput);

// The text told is the whole line, and the number before it says where the cut would fall. In the
// first row the keyword comes after 22 bytes: 10 of address and code, 2 spaces, 6 of instruction,
// 2 spaces, a semicolon and a space. The texts with NULs need their explicit sizes, or they would
// end at the first one.
const Case kCases[] = {
    {"ListingTellsEachLineWithItsCut", kListingFile, kToOutput, "source", {}, JobState::Done,
     {"1:22:0000 3E 00  LD A,0  ; \\TITRE; Essai", "2:0:0002 C9     RET"}},
    {"StandardInputIsReadAsAStream", kNothing, kToOutput, "-", kStandardInputLine, JobState::Done,
     {"1:4:a ; \\ROUT: x", "2:0:b"}},
    {"MissingSourceFailsUntold", kNothing, kToOutput, "source", {}, JobState::Failed, {}, Problem::MissingSource},
    {"WideTextFailsAsARunFails",
     [](const ListingTree &tree) { tree.write("source", std::string("\xFF\xFEL\0D\0", 6)); }, kToOutput, "source",
     {}, JobState::Failed, {}, Problem::WideText, "UTF-16"},
    {"BinaryFileFoundByAWalkIsLeftOut",
     [](const ListingTree &tree) { tree.write("source/a.lst", std::string("ab\0cd", 5)); }, kToOutput.walked(),
     "source", {}, JobState::Skipped, {}, Problem::BinaryFile},
    {"ReadFailureKeepsTheLinesToldAndNamesTheFile", kNothing, kToOutput, "-", failingAfterOneLine,
     JobState::Failed, {"1:4:a ; \\ROUT: x"}, Problem::FileFailure,
     "Impossible de traiter le fichier « entrée standard » : Erreur inattendue (lecture impossible)"},
};

class PreviewJobTest : public testing::TestWithParam<Case>
{
protected:
    ListingTree m_tree;
};

TEST_P(PreviewJobTest, ReadsAJobAsARunWouldAndTellsItsLines)
{
    const Case &row = GetParam();
    // The files must exist before the plan is made and the job is read.
    row.make(m_tree);
    jobs::PlanRequest request = row.request;
    request.sources = {row.source == "-" ? row.source : m_tree.path(row.source)};
    request.streamsAllowed = true;
    const jobs::Plan plan = jobs::makePlan(request);
    // A missing source is no refusal: the plan still holds its job, and the failure comes out of
    // the preview. Both checks end the test on failure, since front() on an empty list is
    // undefined.
    ASSERT_EQ(plan.refusal, std::nullopt);
    ASSERT_EQ(plan.jobs.size(), 1U);

    std::vector<std::string> told;
    const LineVisit visit = [&](std::uint64_t number, std::string_view line, const LineCut &cut) {
        // A string_view does not own its bytes, so the text is copied to be compared after the
        // preview has ended.
        told.push_back(std::to_string(number) + ':' + std::to_string(cut.cutLength) + ':' + std::string(line));
    };
    const PreviewedJob previewed =
        previewJob(plan.jobs.front(), LineCutter(kKeywords), visit, {"entrée standard", row.standardInput});

    EXPECT_EQ(told, row.told);
    EXPECT_EQ(previewed.outcome.state, row.state);
    // Each row that ends as Done has exactly one line with a keyword, hence the fixed count of 1;
    // a new row with more would need its own number. The counts by keyword have two entries, as
    // kKeywords does, though only one keyword is found.
    if (row.state == JobState::Done) {
        EXPECT_EQ(previewed.outcome.result.lines, row.told.size());
        EXPECT_EQ(previewed.outcome.result.cut.lines, 1U);
        EXPECT_EQ(previewed.counts.foundByKeyword.size(), 2U);
        return;
    }
    ASSERT_TRUE(previewed.outcome.issue.has_value());
    EXPECT_EQ(previewed.outcome.issue->problem, row.problem);
    EXPECT_EQ(previewed.outcome.issue->reason, row.reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewJobTest, testing::ValuesIn(kCases), test::caseName);

// A source of many blocks: 40,000 lines of 31 bytes, one in four cut.
class CountSourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string text;
        // Both texts are 31 bytes with their LF, so 40,000 lines make 1,240,000 bytes, and i % 4
        // == 0 holds for 10,000 of them. The test of the whole count relies on these totals.
        for (int i = 0; i < 40000; ++i)
            text += i % 4 == 0 ? "0000 3E 00  ; \\TITRE; Essai   \n" : "0002 C9     RET     ; retour  \n";
        m_tree.write("source", text);
        m_source.emplace(m_tree.path("source"));
    }

    ListingTree m_tree;
    // Optional because the file can be opened only once SetUp has written it. Declared after the
    // tree, it is closed before the tree is destroyed.
    std::optional<platform::SourceFile> m_source;
    const LineCutter m_cutter{kKeywords};
};

TEST_F(CountSourceTest, CountsTheWholeSourceTellingTheShareReadAsItGrows)
{
    std::vector<int> percents;
    // The default stop token can never ask for a stop, so this count runs to the end.
    const std::optional<PreviewCounts> counts =
        countSource(*m_source, m_cutter, {{}, [&](int percent) { percents.push_back(percent); }, {}});
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->pass.lines, 40000U);
    EXPECT_EQ(counts->pass.cut.lines, 10000U);
    EXPECT_EQ(counts->pass.bytesRead, 1240000U);
    ASSERT_GE(percents.size(), 2U);
    // Sorted and without equal neighbours together mean strictly rising: no percentage is told
    // twice, even when several blocks fall within the same one.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
    EXPECT_EQ(percents.back(), 100);
}

TEST_F(CountSourceTest, StopsAtTheBlockAfterTheStopIsAsked)
{
    std::stop_source stop;
    int blocks = 0;
    std::vector<int> percents;
    // The third member is called as the blocks go by, which lets the test ask for the stop from
    // inside the count, at its second call, without another thread or any timing.
    const CountWatch watch{stop.get_token(), [&](int percent) { percents.push_back(percent); },
                           [&](std::stop_token) {
                               if (++blocks == 2)
                                   stop.request_stop();
                           }};
    // The lines already counted are dropped: a stopped count gives nothing rather than a partial
    // total. The callback is not called a third time, and a single percentage has been told.
    EXPECT_EQ(countSource(*m_source, m_cutter, watch), std::nullopt);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(percents.size(), 1U);
}

} // namespace
} // namespace kova::preview
