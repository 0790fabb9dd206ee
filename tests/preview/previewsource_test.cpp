/*
 * Holds a preview to the verdicts of a run on a single source. A row builds its source in a
 * listing tree, a real plan is made from that path, and the plan's one job goes to openForPreview.
 * What comes back is either an opened source or a jobs::SourceRefusal, whose state, problem,
 * reason and path are compared with the row. The plan itself must succeed, as the refusals tested
 * here come at opening.
 */
#include "preview/previewsource.h"

#include "jobs/listingtree.h"
#include "jobs/outcomeprinters.h"
#include "jobs/requestrows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace kova::preview {
namespace {

using jobs::Issue;
using jobs::JobState;
using jobs::Problem;
using test::ListingTree;
using test::Request;

struct SourceRow
{
    const char *name;
    std::function<void(const ListingTree &)> make;
    Request request;
    // None: opened.
    std::optional<JobState> refusedAs;
    Problem problem = Problem::FileFailure;
    // A refusal row that leaves this out expects an empty reason; it is still compared.
    std::string reason = {};
};

class OpenForPreviewTest : public testing::TestWithParam<SourceRow>
{
protected:
    ListingTree m_tree;
};

// The sources a run refuses, with the issues it gives; nothing else.
TEST_P(OpenForPreviewTest, RefusesWhatARunRefuses)
{
    const SourceRow &row = GetParam();
    row.make(m_tree);
    // The path is known only once the fixture has its tree, so the row's request is copied and
    // completed here.
    jobs::PlanRequest request = row.request;
    request.sources = {m_tree.path("source")};
    const jobs::Plan plan = jobs::makePlan(request);
    // Fatal checks, since front() on an empty list of jobs is undefined.
    ASSERT_EQ(plan.refusal, std::nullopt);
    ASSERT_EQ(plan.jobs.size(), 1U);

    const OpenedSource opened = openForPreview(plan.jobs.front());
    const auto *refusal = std::get_if<jobs::SourceRefusal>(&opened);
    if (!row.refusedAs) {
        // The streamed text is built only when the check fails, that is when refusal is not null,
        // so a null pointer is not followed here.
        EXPECT_EQ(refusal, nullptr) << testing::PrintToString(refusal->issue);
        return;
    }
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->state, *row.refusedAs);
    EXPECT_EQ(refusal->issue.problem, row.problem);
    EXPECT_EQ(refusal->issue.reason, row.reason);
    // Six characters are the length of "source", so a file found inside the folder, source/a.lst,
    // passes as well as the source itself.
    EXPECT_EQ(m_tree.relative(refusal->issue.path).substr(0, 6), "source");
}

const Request kToOutput(jobs::DestinationKind::StandardOutput);
const auto kListingFile = [](const ListingTree &tree) { tree.write("source"); };
// The length is given because a string built from the literal alone would stop at the NUL and hold
// just "ab".
const auto kBinaryInFolder = [](const ListingTree &tree) { tree.write("source/a.lst", std::string("ab\0cd", 5)); };

INSTANTIATE_TEST_SUITE_P(
    Sources, OpenForPreviewTest,
    testing::Values(SourceRow{"Listing", kListingFile, kToOutput, std::nullopt},
                    SourceRow{"Missing", [](const ListingTree &) {}, kToOutput, JobState::Failed,
                              Problem::MissingSource},
                    SourceRow{"Folder", [](const ListingTree &tree) { tree.folder("source"); }, kToOutput,
                              JobState::Failed, Problem::SourceIsFolder},
                    SourceRow{"Fifo", [](const ListingTree &tree) { tree.fifo("source"); }, kToOutput,
                              JobState::Failed, Problem::NotRegularSource},
                    SourceRow{"Utf16", [](const ListingTree &tree) { tree.write("source", std::string("\xFF\xFEL\0D\0", 6)); },
                              kToOutput, JobState::Failed, Problem::WideText, "UTF-16"},
                    SourceRow{"Utf32",
                              [](const ListingTree &tree) {
                                  // All eight bytes count: the first two are also UTF-16's mark,
                                  // and the two NULs after them make it UTF-32's.
                                  tree.write("source", std::string("\xFF\xFE\0\0L\0\0\0", 8));
                              },
                              kToOutput, JobState::Failed, Problem::WideText, "UTF-32"},
                    // Named, binary data is filtered as asked; found by a
                    // walk, it is left out.
                    SourceRow{"BinaryNamed",
                              [](const ListingTree &tree) { tree.write("source", std::string("ab\0cd", 5)); },
                              kToOutput, std::nullopt},
                    SourceRow{"BinaryFoundByWalk", kBinaryInFolder, kToOutput.walked(), JobState::Skipped,
                              Problem::BinaryFile}),
    [](const testing::TestParamInfo<SourceRow> &row) { return row.param.name; });

} // namespace
} // namespace kova::preview
