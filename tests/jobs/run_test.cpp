#include "jobs/run.h"

#include "jobs/listingtree.h"
#include "jobs/outcomeprinters.h"
#include "jobs/requestrows.h"
#include "platform/process.h"
#include "platform/sourcefile.h"
#include "platform/temporaryfiles.h"

#include "support/casename.h"
#include "support/childprocess.h"
#include "support/descriptorlimit.h"
#include "support/feedingpipe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::jobs {
namespace {

using namespace std::string_literals;
using platform::BackupControl;
using test::kFiltered;
using test::kListing;
using test::Request;
using Names = std::vector<std::string>;
using test::PrintTo;

const TextList kKeywords{"\\TITRE;", "\\ROUT:"};

// What filtering content alone gives: its text and its counts.
struct Alone
{
    std::string text;
    FilterResult result;
};

Alone filteredAlone(const std::string &content)
{
    Alone alone;
    std::size_t offset = 0;
    BlockReader reader{[&](char *buffer, std::size_t capacity) {
                           const std::size_t count = std::min(capacity, content.size() - offset);
                           std::memcpy(buffer, content.data() + offset, count);
                           offset += count;
                           return count;
                       },
                       "memory"};
    alone.result = filterBlocks(
        std::move(reader), [&](const char *data, std::size_t size) { alone.text.append(data, size); }, kKeywords);
    return alone;
}

// The counts of a pass as one line, so that a difference reads at once.
std::string countsOf(const FilterResult &result)
{
    std::ostringstream out;
    out << "lines " << result.lines << ", read " << result.bytesRead << ", written " << result.bytesWritten
        << ", after end " << result.bytesAfterEnd << ", cut " << result.cut.lines << " (";
    for (const std::size_t count : result.cut.byKeyword)
        out << count << ' ';
    out << ')';
    return out.str();
}

RunSettings settingsFor(unsigned workers)
{
    RunSettings settings;
    settings.keywords = kKeywords;
    settings.workers = workers;
    return settings;
}

// Every case runs through one worker and through several.
class RunTest : public testing::TestWithParam<unsigned>
{
protected:
    std::string path(const std::string &relative) const { return m_tree.path(relative); }

    Plan plan(const Names &sources, PlanRequest request) const
    {
        for (const std::string &source : sources)
            request.sources.push_back(source == kStandardStream ? source : path(source));
        if (!request.target.empty())
            request.target = path(request.target);
        Plan made = makePlan(request);
        EXPECT_EQ(made.refusal, std::nullopt);
        return made;
    }

    RunSummary run(const Plan &made, std::stop_token stop = {}) const
    {
        RunSummary summary = runPlan(made, m_settings, std::move(stop));
        EXPECT_EQ(summary.outcomes.size(), made.jobs.size());
        return summary;
    }

    // The job was done, with what filtering its source alone gives.
    void expectDoneAsAlone(const JobOutcome &outcome, const std::string &content, const std::string &destination) const
    {
        const Alone alone = filteredAlone(content);
        EXPECT_EQ(outcome.state, JobState::Done) << destination;
        EXPECT_EQ(outcome.issue, std::nullopt) << destination;
        EXPECT_EQ(countsOf(outcome.result), countsOf(alone.result)) << destination;
        EXPECT_EQ(m_tree.read(destination), alone.text) << destination;
    }

    RunSettings m_settings = settingsFor(GetParam());
    test::ListingTree m_tree;
};

// Sources of many sizes and line ends, some spanning several blocks of a
// pass, so that workers run many jobs each, in any order.
TEST_P(RunTest, EveryJobGivesWhatFilteringAloneGives)
{
    Names contents;
    for (std::size_t i = 0; i < 12; ++i) {
        std::string content = std::string(i * 97, 'x') + kListing + "0010  \\ROUT: go\r\nplain\rline\n";
        if (i % 4 == 3)
            content = std::string((std::size_t{1} << 20) + i, 'y') + "\r\n" + content;
        contents.push_back(content);
        m_tree.write("in/" + std::string(1, static_cast<char>('a' + i)) + "/f.lst", content);
    }
    RunProgress last;
    m_settings.progress = [&](const RunProgress &progress) { last = progress; };

    const Plan made = plan({"in"}, Request(DestinationKind::InFolder, "out").walked());
    const RunSummary summary = run(made);

    ASSERT_EQ(made.jobs.size(), contents.size());
    FilterResult total;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        expectDoneAsAlone(summary.outcomes[i], contents[i],
                          "out/" + std::string(1, static_cast<char>('a' + i)) + "/f_lst.lst");
        addResult(total, filteredAlone(contents[i]).result);
    }
    EXPECT_EQ(countsOf(summary.total()), countsOf(total));
    EXPECT_EQ(summary.count(JobState::Done), contents.size());
    EXPECT_EQ(last.jobsDone, contents.size());
    EXPECT_EQ(last.bytesRead, made.totalBytes());
}

// More results than two batches hold, so that full batches are committed
// while the workers write the next, in a new folder and in place with
// backups: every result, backup and outcome is there once the run returns.
TEST_P(RunTest, ResultsOfManyBatchesAreAllInPlaceWhenTheRunReturns)
{
    const std::size_t count = 2 * kMostFilesInABatch + 7;
    Names sources;
    for (std::size_t i = 0; i < count; ++i) {
        sources.push_back("in/" + std::to_string(i) + ".lst");
        m_tree.write(sources.back(), std::to_string(i) + kListing);
        m_tree.write("again/" + std::to_string(i) + ".lst", std::to_string(i) + kListing);
    }
    const RunSummary inFolder = run(plan({"in"}, Request(DestinationKind::InFolder, "out").walked()));
    Names inPlaceSources;
    for (const std::string &source : sources)
        inPlaceSources.push_back("again/" + source.substr(3));
    const RunSummary inPlace =
        run(plan(inPlaceSources, Request(DestinationKind::InPlace).backup(BackupControl::Simple, ".bak")));

    ASSERT_EQ(inFolder.outcomes.size(), count);
    ASSERT_EQ(inPlace.outcomes.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = std::to_string(i);
        const std::string content = name + kListing;
        EXPECT_EQ(m_tree.read("out/" + name + "_lst.lst"), filteredAlone(content).text) << name;
        expectDoneAsAlone(inPlace.outcomes[i], content, "again/" + name + ".lst");
        EXPECT_EQ(m_tree.read("again/" + name + ".lst.bak"), content) << name;
    }
    EXPECT_EQ(inFolder.count(JobState::Done), count);
    EXPECT_EQ(m_tree.everything().size(), 3 + 4 * count) << "no temporary file is left";
}

// A stop while full batches are being committed: each result is the new
// text, its job done, or missing, its job stopped; no temporary is left.
TEST_P(RunTest, StopAmongManyBatchesLeavesEachResultWholeOrMissing)
{
    const std::size_t count = 3 * kMostFilesInABatch;
    for (std::size_t i = 0; i < count; ++i)
        m_tree.write("in/" + std::to_string(i) + ".lst");
    std::stop_source stop;
    m_settings.progress = [&](const RunProgress &progress) {
        if (progress.jobsDone > kMostFilesInABatch + kMostFilesInABatch / 2)
            stop.request_stop();
    };
    const Plan made = plan({"in"}, Request(DestinationKind::InFolder, "out").walked());
    const RunSummary summary = run(made, stop.get_token());

    std::size_t results = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string result = "out/" + std::to_string(i) + "_lst.lst";
        if (m_tree.exists(result)) {
            EXPECT_EQ(m_tree.read(result), kFiltered);
            ++results;
        }
    }
    EXPECT_GT(summary.count(JobState::Done), kMostFilesInABatch);
    EXPECT_GT(summary.count(JobState::Stopped), 0u);
    EXPECT_EQ(summary.count(JobState::Done) + summary.count(JobState::Stopped), count);
    EXPECT_EQ(results, summary.count(JobState::Done)) << "a result for each job done, none for one stopped";
    EXPECT_EQ(m_tree.everything().size(), 2 + count + results) << "no temporary file is left";
}

// In place with backups under few descriptors: jobs waiting in batches keep
// a source and a new file open each, so the batches are made small.
class FewDescriptorsTest : public RunTest
{
protected:
    static constexpr std::size_t kFiles = 150;

    Plan inPlacePlan()
    {
        Names sources;
        for (std::size_t i = 0; i < kFiles; ++i) {
            sources.push_back(std::to_string(i) + ".lst");
            m_tree.write(sources.back(), std::to_string(i) + kListing);
        }
        return plan(sources, Request(DestinationKind::InPlace).backup(BackupControl::Simple, ".bak"));
    }

    void expectEveryFileReplacedWithItsBackup(const RunSummary &summary) const
    {
        ASSERT_EQ(summary.outcomes.size(), kFiles);
        for (std::size_t i = 0; i < kFiles; ++i) {
            const std::string name = std::to_string(i) + ".lst";
            expectDoneAsAlone(summary.outcomes[i], std::to_string(i) + kListing, name);
            EXPECT_EQ(m_tree.read(name + ".bak"), std::to_string(i) + kListing) << name;
        }
    }
};

// The rest of the program (a window's own files) still finds descriptors
// free at any time of the run.
TEST_P(FewDescriptorsTest, BatchesLeaveDescriptorsToTheRestOfTheProgram)
{
    const Plan made = inPlacePlan();
    std::size_t fewestLeft = std::numeric_limits<std::size_t>::max();
    RunSummary summary;
    {
        const test::SoftDescriptorLimit lowered(64);
        m_settings.progress = [&](const RunProgress &) { fewestLeft = std::min(fewestLeft, platform::descriptorsLeft()); };
        summary = run(made);
    }
    EXPECT_GE(fewestLeft, 8u);
    expectEveryFileReplacedWithItsBackup(summary);
}

// Descriptors used up by another part of the program while jobs wait in a
// batch: the jobs that find none left have the batch committed first, which
// closes its files, and go on.
TEST_P(FewDescriptorsTest, JobsThatFindNoDescriptorLeftHaveTheBatchesCommittedFirst)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers open a pipe to check the memory behind each object's
    // type: with no descriptor left, they report every exception thrown.
    GTEST_SKIP() << "the sanitizers' own checks need descriptors this test leaves none of";
#endif
    const Plan made = inPlacePlan();
    RunSummary summary;
    {
        const test::SoftDescriptorLimit lowered(256);
        test::HeldDescriptors held;
        m_settings.progress = [&](const RunProgress &progress) {
            // Fewer jobs than a batch holds: they still wait in it.
            if (progress.jobsDone >= 5 && held.count() == 0)
                held.takeAllLeft();
        };
        summary = run(made);
        ASSERT_GT(held.count(), 0u);
    }
    expectEveryFileReplacedWithItsBackup(summary);
}

INSTANTIATE_TEST_SUITE_P(Workers, FewDescriptorsTest, testing::Values(1u, 4u),
                         [](const auto &row) { return std::to_string(row.param) + "Workers"; });

TEST_P(RunTest, AFailingJobLeavesTheOthersDone)
{
    m_tree.write("a.lst");
    m_tree.write("c.lst");
    m_tree.write("d.lst");
    m_tree.folder("dir");
    // A folder where d's result would go: its job fails when it commits.
    m_tree.folder("d_lst.lst/inside");

    const Plan made = plan({"a.lst", "missing.lst", "dir", "c.lst", "d.lst"}, Request());
    const RunSummary summary = run(made);

    expectDoneAsAlone(summary.outcomes[0], kListing, "a_lst.lst");
    EXPECT_EQ(summary.outcomes[1].state, JobState::Failed);
    EXPECT_EQ(summary.outcomes[1].issue, (Issue{Problem::MissingSource, path("missing.lst"), {}, {}, {}}));
    EXPECT_EQ(summary.outcomes[2].state, JobState::Failed);
    EXPECT_EQ(summary.outcomes[2].issue, (Issue{Problem::SourceIsFolder, path("dir"), {}, {}, {}}));
    expectDoneAsAlone(summary.outcomes[3], kListing, "c_lst.lst");
    EXPECT_EQ(summary.outcomes[4].state, JobState::Failed);
    ASSERT_TRUE(summary.outcomes[4].issue);
    EXPECT_EQ(summary.outcomes[4].issue->problem, Problem::FileFailure);
    EXPECT_THAT(summary.outcomes[4].issue->reason, testing::HasSubstr("« " + path("d_lst.lst") + " »"));
    EXPECT_EQ(m_tree.everything(),
              (Names{"a.lst", "a_lst.lst", "c.lst", "c_lst.lst", "d.lst", "d_lst.lst", "d_lst.lst/inside", "dir"}));
    EXPECT_EQ(summary.count(JobState::Done), 2u);
    EXPECT_EQ(summary.count(JobState::Failed), 3u);
}

// A job that cannot write its destination fails naming it, and leaves every
// file as it was and no temporary file. Each runs in a child without
// privileges, so that permissions hold for it even when the tests run as
// root.
struct DestinationFailureCase
{
    const char *name;
    // Runs in the parent, on the tree before it goes to the child.
    std::function<void(const test::ListingTree &)> prepare;
    // Runs in the child before the run.
    std::function<void()> limit;
};

void protectFromWrites(const test::ListingTree &tree, const std::string &relative)
{
    std::filesystem::permissions(tree.path(relative), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
}

const DestinationFailureCase kDestinationFailures[] = {
    {"ReadOnlyDestinationFolder", [](const test::ListingTree &tree) { protectFromWrites(tree, "out"); }, [] {}},
    {"WriteProtectedDestination", [](const test::ListingTree &tree) { protectFromWrites(tree, "out/a_lst.lst"); },
     [] {}},
    // A file size limit stops writes half way, as a full disk would.
    {"WriteFailingHalfWay", [](const test::ListingTree &) {},
     [] {
         platform::ignoreFileSizeLimitSignal();
         const rlimit limit{kBlockSize + 100, kBlockSize + 100};
         ::setrlimit(RLIMIT_FSIZE, &limit);
     }},
};

class DestinationFailure : public testing::TestWithParam<std::tuple<DestinationFailureCase, unsigned>>
{
protected:
    void TearDown() override
    {
        // So that the tree can be removed by a user who is not root.
        std::filesystem::permissions(m_tree.path("out"), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }

    test::ListingTree m_tree;
};

TEST_P(DestinationFailure, NamesTheDestinationAndChangesNoFile)
{
    const auto &[testCase, workers] = GetParam();
    const std::string source(3 * kBlockSize, 'x');
    m_tree.write("a.lst", source);
    m_tree.write("out/a_lst.lst", "old destination");
    test::handToNobody(m_tree.root());
    testCase.prepare(m_tree);
    const Names before = m_tree.everything();

    const std::string report = test::reportFromChild(
        [&]() -> std::string {
            testCase.limit();
            PlanRequest request = Request(DestinationKind::InFolder, m_tree.path("out"));
            request.sources = {m_tree.path("a.lst")};
            const Plan made = makePlan(request);
            if (made.refusal)
                return "plan refused";
            const RunSummary summary = runPlan(made, settingsFor(workers));
            const JobOutcome &outcome = summary.outcomes.at(0);
            if (outcome.state != JobState::Failed || !outcome.issue)
                return "not failed";
            return "failed: " + outcome.issue->reason;
        },
        test::Privileges::Dropped);

    EXPECT_THAT(report, testing::StartsWith("failed: "));
    EXPECT_THAT(report, testing::HasSubstr("« " + m_tree.path("out/a_lst.lst") + " »"));
    EXPECT_EQ(m_tree.everything(), before);
    EXPECT_EQ(m_tree.read("a.lst"), source);
    EXPECT_EQ(m_tree.read("out/a_lst.lst"), "old destination");
}

INSTANTIATE_TEST_SUITE_P(Cases, DestinationFailure,
                         testing::Combine(testing::ValuesIn(kDestinationFailures), testing::Values(1u, 4u)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_Workers" +
                                 std::to_string(std::get<1>(row.param));
                         });

// A stop asked from the progress callback while several workers read (a
// stop thrown out of a worker would end the program): every job ends
// Stopped, no destination is touched, nothing is left over.
TEST_P(RunTest, StopFromTheProgressCallbackStopsEveryJobCleanly)
{
    std::string big(3 << 20, 'x');
    big += "\r\n" + kListing;
    Names sources;
    for (int i = 0; i < 8; ++i) {
        const std::string name = std::to_string(i);
        m_tree.write("in/" + name + ".lst", big);
        if (i % 2 == 0)
            m_tree.write("out/" + name + "_lst.lst", "older result");
        sources.push_back("in/" + name + ".lst");
    }
    const Names before = m_tree.everything();
    std::stop_source stop;
    std::uint64_t bytesTold = 0;
    m_settings.progress = [&](const RunProgress &progress) {
        bytesTold = std::max(bytesTold, progress.bytesRead);
        stop.request_stop();
    };

    const Plan made = plan(sources, Request(DestinationKind::InFolder, "out"));
    const RunSummary summary = run(made, stop.get_token());

    for (const JobOutcome &outcome : summary.outcomes) {
        EXPECT_EQ(outcome.state, JobState::Stopped);
        EXPECT_EQ(outcome.issue, std::nullopt);
    }
    EXPECT_EQ(m_tree.everything(), before);
    EXPECT_LT(bytesTold, big.size()) << "the jobs stop reading at their next block";
    for (int i = 0; i < 8; i += 2)
        EXPECT_EQ(m_tree.read("out/" + std::to_string(i) + "_lst.lst"), "older result");
}

// The job in progress reads a source that never ends until the stop: the
// jobs done before stay done, the rest as they were.
TEST_P(RunTest, StopDuringAJobKeepsTheJobsDoneAndLeavesTheRest)
{
    m_tree.write("in/a.lst");
    m_tree.write("in/c.lst");
    m_tree.write("out/b_lst.lst", "older result");
    test::FeedingPipe endless(path("in/b.lst"));
    std::stop_source stop;
    // Every job but the endless one is written (its file may wait for the
    // others to be put in place).
    const std::size_t finishing = GetParam() == 1 ? 1 : 2;
    std::atomic<std::size_t> jobsDone = 0;
    m_settings.progress = [&](const RunProgress &progress) { jobsDone = progress.jobsDone; };
    const Plan made = plan({"in/a.lst", "in/b.lst", "in/c.lst"}, Request(DestinationKind::InFolder, "out").streams());
    auto running = std::async(std::launch::async, [&] { return run(made, stop.get_token()); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (jobsDone < finishing && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.request_stop();
    const RunSummary summary = running.get();

    expectDoneAsAlone(summary.outcomes[0], kListing, "out/a_lst.lst");
    EXPECT_EQ(summary.outcomes[1].state, JobState::Stopped);
    EXPECT_EQ(m_tree.read("out/b_lst.lst"), "older result");
    if (GetParam() == 1) {
        EXPECT_EQ(summary.outcomes[2].state, JobState::Stopped) << "one worker had not started it";
    }
    Names left{"in", "in/a.lst", "in/b.lst", "in/c.lst", "out", "out/a_lst.lst", "out/b_lst.lst"};
    if (summary.outcomes[2].state != JobState::Stopped) {
        expectDoneAsAlone(summary.outcomes[2], kListing, "out/c_lst.lst");
        left.push_back("out/c_lst.lst");
    }
    EXPECT_EQ(m_tree.everything(), left);
}

// The last moment a stop still counts: the new text is on the disk, the
// rename not done.
TEST_P(RunTest, StopAskedOnceTheTextIsWrittenKeepsTheOldDestination)
{
    m_tree.write("a.lst");
    m_tree.write("a_lst.lst", "older result");
    std::stop_source stop;
    m_settings.stage = [&](LineSource &source, const KeywordMatcher &matcher, LineSink &sink, std::size_t count) {
        const CutCounts cut = filterLines(source, matcher, sink, count);
        stop.request_stop();
        return cut;
    };

    const RunSummary summary = run(plan({"a.lst"}, Request()), stop.get_token());

    EXPECT_EQ(summary.outcomes[0].state, JobState::Stopped);
    EXPECT_FALSE(summary.outcomes[0].replacedDespiteStop);
    EXPECT_EQ(m_tree.read("a_lst.lst"), "older result");
    EXPECT_EQ(m_tree.everything(), (Names{"a.lst", "a_lst.lst"}));
}

// Another program at work on a job's files while the job reads its source:
// its change is never thrown away, and no torn or misplaced result, nor a
// backup of its text in place of the original, is ever left.
struct ChangeCase
{
    const char *name;
    Names sources;
    Request request;
    // What the other program does to each of the test's sources' files.
    std::function<void(const test::ListingTree &, const std::string &source)> meanwhile;
    // The file the other program changed, as it left it after the job.
    std::string changedFile;
    // What the job must not leave.
    Names absent;
};

const ChangeCase kChanges[] = {
    {"InPlaceSavedByRename",
     {"a.lst"},
     Request(DestinationKind::InPlace).backup(BackupControl::Simple),
     [](const test::ListingTree &tree, const std::string &source) {
         tree.write(source + ".new", "theirs");
         std::filesystem::rename(tree.path(source + ".new"), tree.path(source));
     },
     "a.lst",
     {"a.lst.bak"}},
    {"InPlaceBatchSavedByRename",
     {"a.lst", "b.lst"},
     Request(DestinationKind::InPlace).backup(BackupControl::Simple),
     [](const test::ListingTree &tree, const std::string &source) {
         tree.write(source + ".new", "theirs");
         std::filesystem::rename(tree.path(source + ".new"), tree.path(source));
     },
     "a.lst",
     {"a.lst.bak"}},
    {"SourceCutWhileRead",
     {"a.lst"},
     Request(),
     [](const test::ListingTree &tree, const std::string &source) {
         std::filesystem::resize_file(tree.path(source), 10);
     },
     "a.lst",
     {"a_lst.lst"}},
    {"DestinationMadeMeanwhile",
     {"a.lst"},
     Request(),
     [](const test::ListingTree &tree, const std::string &) { tree.write("a_lst.lst", "theirs"); },
     "a_lst.lst",
     {}},
};

TEST_P(RunTest, AnotherProgramsChangeDuringAJobIsKept)
{
    for (const ChangeCase &c : kChanges) {
        SCOPED_TRACE(c.name);
        test::ListingTree tree;
        std::optional<std::string> changed;
        m_settings.stage = [&](LineSource &source, const KeywordMatcher &matcher, LineSink &sink, std::size_t count) {
            const CutCounts cut = filterLines(source, matcher, sink, count);
            static std::mutex once;
            const std::lock_guard lock(once);
            if (!changed) {
                for (const std::string &name : c.sources)
                    c.meanwhile(tree, name);
                changed = tree.read(c.changedFile);
            }
            return cut;
        };
        PlanRequest request = c.request;
        for (const std::string &name : c.sources) {
            tree.write(name);
            request.sources.push_back(tree.path(name));
        }

        const RunSummary summary = runPlan(makePlan(request), m_settings);

        ASSERT_EQ(summary.outcomes.size(), c.sources.size());
        EXPECT_EQ(summary.outcomes[0].state, JobState::Failed);
        EXPECT_EQ(summary.outcomes[0].issue,
                  (Issue{Problem::ChangedDuringJob, tree.path(c.changedFile), tree.path("a.lst"), {}, {}}));
        EXPECT_EQ(tree.read(c.changedFile), changed);
        for (const std::string &name : c.absent)
            EXPECT_FALSE(tree.exists(name)) << name;
    }
}

TEST_P(RunTest, StopBeforeTheRunStartsStopsEveryJob)
{
    m_tree.write("a.lst");
    m_tree.write("b.lst");
    std::stop_source stop;
    stop.request_stop();
    const RunSummary summary = run(plan({"a.lst", "b.lst"}, Request()), stop.get_token());
    EXPECT_EQ(summary.count(JobState::Stopped), 2u);
    EXPECT_EQ(m_tree.everything(), (Names{"a.lst", "b.lst"}));
}

// Tells when a job of the run has first waited a slice.
class FirstWait
{
public:
    explicit FirstWait(RunSettings &settings)
    {
        settings.waitedASlice = [this] { std::call_once(m_once, [this] { m_waited.set_value(); }); };
    }

    // Whether it has, within a bound that only a job that never waits reaches.
    bool seen() { return m_future.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

private:
    std::once_flag m_once;
    std::promise<void> m_waited;
    std::future<void> m_future = m_waited.get_future();
};

// Nobody writes the FIFO: only the stop can end the job, and it must do so
// once the job waits. A writer let in after the bound ends a job that
// ignores it.
TEST_P(RunTest, StopEndsAJobWaitingForAFifo)
{
    m_tree.fifo("pipe");
    std::stop_source stop;
    const Plan made = plan({"pipe"}, Request().streams());
    FirstWait wait(m_settings);
    auto running = std::async(std::launch::async, [&] { return run(made, stop.get_token()); });
    EXPECT_TRUE(wait.seen()) << "the job never waited for the FIFO";
    stop.request_stop();
    if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the stop did not end the job";
        ::close(::open(path("pipe").c_str(), O_WRONLY | O_NONBLOCK));
    }
    const RunSummary summary = running.get();

    EXPECT_EQ(summary.outcomes[0].state, JobState::Stopped);
    EXPECT_EQ(m_tree.everything(), Names{"pipe"});
}

// Another run on the same file holds its lock: this one waits, then filters
// the text that run left, not the one it found first.
TEST_P(RunTest, InPlaceWaitsForAnotherRunOnTheFile)
{
    m_tree.write("a.lst", "first \\TITRE; x\r\n");
    auto other = std::make_unique<platform::SourceFile>(path("a.lst"));
    ASSERT_TRUE(other->lockExclusively({}));
    std::stop_source stop;
    const Plan made = plan({"a.lst"}, Request(DestinationKind::InPlace).backup(BackupControl::Numbered));
    FirstWait wait(m_settings);
    auto running = std::async(std::launch::async, [&] { return run(made, stop.get_token()); });
    EXPECT_TRUE(wait.seen()) << "the job never waited for the lock";
    platform::writeWholeFileAtomically(path("a.lst"), "other run's \\TITRE; y\r\n");
    other.reset();
    if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the job still waits for a lock that is free";
        stop.request_stop();
    }
    const RunSummary summary = running.get();

    EXPECT_EQ(summary.outcomes[0].state, JobState::Done);
    EXPECT_EQ(m_tree.read("a.lst"), "\\TITRE; y\r\n");
    EXPECT_EQ(m_tree.read("a.lst.~1~"), "other run's \\TITRE; y\r\n");
    EXPECT_EQ(m_tree.everything(), (Names{"a.lst", "a.lst.~1~"}));
}

TEST_P(RunTest, StopEndsAJobWaitingForTheLockOfAnotherRun)
{
    m_tree.write("a.lst");
    auto other = std::make_unique<platform::SourceFile>(path("a.lst"));
    ASSERT_TRUE(other->lockExclusively({}));
    std::stop_source stop;
    const Plan made = plan({"a.lst"}, Request(DestinationKind::InPlace));
    FirstWait wait(m_settings);
    auto running = std::async(std::launch::async, [&] { return run(made, stop.get_token()); });
    EXPECT_TRUE(wait.seen()) << "the job never waited for the lock";
    stop.request_stop();
    if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        ADD_FAILURE() << "the stop did not end the wait";
    other.reset();
    const RunSummary summary = running.get();

    EXPECT_EQ(summary.outcomes[0].state, JobState::Stopped);
    EXPECT_EQ(m_tree.read("a.lst"), kListing);
    EXPECT_EQ(m_tree.everything(), Names{"a.lst"});
}

// As a process substitution gives one: read as it comes, to its writer's end.
TEST_P(RunTest, FifoNamedWhereStreamsAreAllowedIsFiltered)
{
    m_tree.fifo("pipe");
    std::thread writer([&] {
        const int descriptor = ::open(path("pipe").c_str(), O_WRONLY);
        for (std::size_t sent = 0; descriptor >= 0 && sent < kListing.size(); ++sent)
            if (::write(descriptor, kListing.data() + sent, 1) != 1)
                break;
        ::close(descriptor);
    });
    const RunSummary summary = run(plan({"pipe"}, Request().streams()));
    // A writer still waiting for a reader is let through.
    const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    ::close(reader);

    expectDoneAsAlone(summary.outcomes[0], kListing, "pipe.lst");
}

// Standard input to standard output, in a child whose streams are files.
TEST_P(RunTest, StandardInputToStandardOutput)
{
    m_tree.write("in.lst");
    m_tree.write("out.txt", "");
    const std::string report = test::reportFromChild([&] {
        const int input = ::open(path("in.lst").c_str(), O_RDONLY);
        const int output = ::open(path("out.txt").c_str(), O_WRONLY);
        if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0)
            return std::string("no streams");
        const RunSummary summary = runPlan(plan({"-"}, Request()), m_settings);
        return stateName(summary.outcomes[0].state) + " " + std::to_string(summary.outcomes[0].result.bytesRead);
    });
    EXPECT_EQ(report, "Done " + std::to_string(kListing.size()));
    EXPECT_EQ(m_tree.read("out.txt"), kFiltered);
}

TEST_P(RunTest, NewResultGetsTheSourcesPermissionsLessTheUmask)
{
    m_tree.write("private.lst");
    ::chmod(path("private.lst").c_str(), 0600);
    m_tree.write("shared.lst");
    ::chmod(path("shared.lst").c_str(), 0666);
    const mode_t saved = ::umask(022);
    const RunSummary summary = run(plan({"private.lst", "shared.lst"}, Request()));
    ::umask(saved);

    EXPECT_EQ(summary.count(JobState::Done), 2u);
    struct stat info {};
    ASSERT_EQ(::stat(path("private_lst.lst").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(path("shared_lst.lst").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// The pass stops at a Ctrl-Z on its own line; what follows is counted apart,
// and the text written is the same.
TEST_P(RunTest, BytesAfterACtrlZThatEndsTheInputAreCountedApart)
{
    const std::string after = "after the end\r\n" + std::string((3 << 19) + 11, 'x');
    const std::string content = kListing + "\x1a" + after;
    m_tree.write("a.lst", content);

    const RunSummary summary = run(plan({"a.lst"}, Request()));

    expectDoneAsAlone(summary.outcomes[0], content, "a_lst.lst");
    EXPECT_EQ(summary.outcomes[0].result.bytesAfterEnd, after.size());
    EXPECT_EQ(summary.outcomes[0].result.bytesRead, kListing.size() + 1);
    EXPECT_EQ(m_tree.read("a_lst.lst"), kFiltered);
}

TEST_P(RunTest, InPlaceWithASimpleBackupKeepsTheOriginal)
{
    m_tree.write("a.lst");
    const RunSummary summary = run(plan({"a.lst"}, Request(DestinationKind::InPlace).backup(BackupControl::Simple)));
    EXPECT_EQ(summary.outcomes[0].state, JobState::Done);
    EXPECT_EQ(summary.outcomes[0].backup, path("a.lst.bak"));
    EXPECT_EQ(m_tree.read("a.lst"), kFiltered);
    EXPECT_EQ(m_tree.read("a.lst.bak"), kListing);
    EXPECT_EQ(m_tree.everything(), (Names{"a.lst", "a.lst.bak"}));
}

// What is at a backup's name is never replaced: an earlier run's backup
// holds the true original, and a symbolic link to the file would show the
// new text. The file is refused alone, untouched. A hard link of the file is
// the backup of a run stopped before its rename: it holds the original.
TEST_P(RunTest, InPlaceRefusesAFileWhoseBackupNameIsTaken)
{
    m_tree.write("a.lst");
    m_tree.write("a.lst.bak", "older backup");
    m_tree.write("b.lst");
    m_tree.symlink("b.lst.bak", "b.lst");
    m_tree.write("c.lst");
    m_tree.write("d.lst");
    m_tree.hardLink("d.lst.bak", "d.lst");

    const RunSummary summary = run(
        plan({"a.lst", "b.lst", "c.lst", "d.lst"}, Request(DestinationKind::InPlace).backup(BackupControl::Simple)));

    EXPECT_EQ(summary.outcomes[0].state, JobState::Failed);
    EXPECT_EQ(summary.outcomes[0].issue, (Issue{Problem::BackupExists, path("a.lst.bak"), path("a.lst"), {}, {}}));
    EXPECT_EQ(summary.outcomes[1].state, JobState::Failed);
    EXPECT_EQ(summary.outcomes[1].issue,
              (Issue{Problem::BackupIsLinkOfFile, path("b.lst.bak"), path("b.lst"), {}, {}}));
    EXPECT_EQ(summary.outcomes[2].state, JobState::Done);
    EXPECT_EQ(summary.outcomes[3].state, JobState::Done);
    EXPECT_EQ(summary.outcomes[3].backup, path("d.lst.bak"));
    EXPECT_EQ(m_tree.read("a.lst"), kListing);
    EXPECT_EQ(m_tree.read("a.lst.bak"), "older backup");
    EXPECT_EQ(m_tree.read("b.lst"), kListing);
    EXPECT_EQ(m_tree.read("c.lst"), kFiltered);
    EXPECT_EQ(m_tree.read("d.lst"), kFiltered);
    EXPECT_EQ(m_tree.read("d.lst.bak"), kListing);
    EXPECT_EQ(m_tree.everything(),
              (Names{"a.lst", "a.lst.bak", "b.lst", "b.lst.bak", "c.lst", "c.lst.bak", "d.lst", "d.lst.bak"}));
}

TEST_P(RunTest, NumberedBackupsKeepEveryRunsOriginal)
{
    m_tree.write("a.lst", "first original\r\n");
    const Request inPlace = Request(DestinationKind::InPlace).backup(BackupControl::Numbered);
    const RunSummary first = run(plan({"a.lst"}, inPlace));
    m_tree.write("a.lst", "second original\r\n");
    const RunSummary second = run(plan({"a.lst"}, inPlace));

    EXPECT_EQ(first.outcomes[0].backup, path("a.lst.~1~"));
    EXPECT_EQ(second.outcomes[0].backup, path("a.lst.~2~"));
    EXPECT_EQ(m_tree.read("a.lst.~1~"), "first original\r\n");
    EXPECT_EQ(m_tree.read("a.lst.~2~"), "second original\r\n");
    EXPECT_EQ(m_tree.everything(), (Names{"a.lst", "a.lst.~1~", "a.lst.~2~"}));
}

TEST_P(RunTest, ExistingBackupsAreNumberedWhereNumberedOnesAre)
{
    m_tree.write("a.lst");
    m_tree.write("a.lst.~3~", "older backup");
    m_tree.write("b.lst");

    const RunSummary summary =
        run(plan({"a.lst", "b.lst"}, Request(DestinationKind::InPlace).backup(BackupControl::Existing, ".orig")));

    EXPECT_EQ(summary.count(JobState::Done), 2u);
    EXPECT_EQ(summary.outcomes[0].backup, path("a.lst.~4~"));
    EXPECT_EQ(summary.outcomes[1].backup, path("b.lst.orig"));
    EXPECT_EQ(m_tree.read("a.lst.~4~"), kListing);
    EXPECT_EQ(m_tree.read("b.lst.orig"), kListing);
    EXPECT_EQ(m_tree.read("b.lst"), kFiltered);
    EXPECT_EQ(m_tree.everything(), (Names{"a.lst", "a.lst.~3~", "a.lst.~4~", "b.lst", "b.lst.orig"}));
}

// Times with nanoseconds and far in the past, which no write could give by chance.
constexpr timespec kOldAccess{978'307'200, 123'456'789};
constexpr timespec kOldChange{946'684'800, 987'654'321};

void setOldTimes(const std::string &path)
{
    const timespec times[] = {kOldAccess, kOldChange};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

bool hasOldTimes(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_mtim.tv_sec == kOldChange.tv_sec &&
        info.st_mtim.tv_nsec == kOldChange.tv_nsec && info.st_atim.tv_sec == kOldAccess.tv_sec &&
        info.st_atim.tv_nsec == kOldAccess.tv_nsec;
}

// The times are those the source had before the pass read it, on every kind
// of result written to a file; only when asked.
TEST_P(RunTest, KeptTimesAreTheSourcesOnEveryResultFile)
{
    for (const char *name : {"beside.lst", "folder.lst", "place.lst", "named.lst", "plain.lst"}) {
        m_tree.write(name);
        setOldTimes(path(name));
    }
    m_settings.keepTimes = true;
    run(plan({"beside.lst"}, Request()));
    run(plan({"folder.lst"}, Request(DestinationKind::InFolder, "out")));
    run(plan({"place.lst"}, Request(DestinationKind::InPlace).backup(BackupControl::Simple)));
    run(plan({"named.lst"}, Request(DestinationKind::NamedFile, "named.txt")));
    m_settings.keepTimes = false;
    run(plan({"plain.lst"}, Request()));

    for (const char *result : {"beside_lst.lst", "out/folder_lst.lst", "place.lst", "named.txt"})
        EXPECT_TRUE(hasOldTimes(path(result))) << result;
    EXPECT_EQ(m_tree.read("place.lst"), kFiltered);
    EXPECT_FALSE(hasOldTimes(path("plain_lst.lst")));
}

INSTANTIATE_TEST_SUITE_P(Workers, RunTest, testing::Values(1u, 4u),
                         [](const auto &row) { return std::to_string(row.param) + "Workers"; });

// Sources that are not 8-bit text: wide text is refused wherever it comes
// from; a binary file is left out by a walk, but filtered when named.
struct KindCase
{
    const char *name;
    std::string content;
    bool foundByWalk;
    JobState state;
    std::optional<Problem> problem;
    std::string reason;
};

const std::string kPadded = kListing + "\x1a" + std::string(300, '\0');
const std::string kBinary = "\x01\x10\0\x8f PRINT \"A\"\0\0\x02\x20\x1a\r\n"s;

const KindCase kKinds[] = {
    {"Utf16Named", "\xFF\xFE"s + "L\0D\0\r\0\n\0"s, false, JobState::Failed, Problem::WideText, "UTF-16"},
    {"Utf16Walked", "\xFE\xFF\0L\0D\0\r\0\n"s, true, JobState::Failed, Problem::WideText, "UTF-16"},
    {"Utf32Named", "\xFF\xFE\0\0L\0\0\0"s, false, JobState::Failed, Problem::WideText, "UTF-32"},
    {"BinaryWalked", kBinary, true, JobState::Skipped, Problem::BinaryFile, ""},
    {"BinaryNamed", kBinary, false, JobState::Done, std::nullopt, ""},
    {"NulPaddedWalked", kPadded, true, JobState::Done, std::nullopt, ""},
    // A CP/M text: the rest of its last record follows the Ctrl-Z.
    {"RecordRestAfterTheCtrlZWalked", kListing + "\x1a\0X\x01"s, true, JobState::Done, std::nullopt, ""},
    {"NulInALineAfterACtrlZWalked", "A \x1a\0\0\nB\n"s, true, JobState::Done, std::nullopt, ""},
    {"NulBeforeTheCtrlZWalked", "A\0X\r\n\x1a"s, true, JobState::Skipped, Problem::BinaryFile, ""},
    {"Utf16MarkBeforeEightBitTextNamed", "\xFF\xFE" "LD A,0\r\n", false, JobState::Failed,
     Problem::MarkWithoutWideText, "FF FE"},
    {"Utf16MarkBeforeBinaryWalked", "\xFE\xFF\0\x01\x02\x03"s, true, JobState::Failed,
     Problem::MarkWithoutWideText, "FE FF"},
};

class SourceKindTest : public testing::TestWithParam<std::tuple<KindCase, unsigned>>
{
protected:
    test::ListingTree m_tree;
};

TEST_P(SourceKindTest, DecidesWhetherTheJobRuns)
{
    const auto &[c, workers] = GetParam();
    m_tree.write("in/x.lst", c.content);
    m_tree.write("in/y.lst");
    PlanRequest request = Request(DestinationKind::InFolder, m_tree.path("out")).walked();
    request.sources =
        c.foundByWalk ? Names{m_tree.path("in")} : Names{m_tree.path("in/x.lst"), m_tree.path("in/y.lst")};
    const Plan made = makePlan(request);
    ASSERT_EQ(made.jobs.size(), 2u);
    ASSERT_EQ(made.jobs[0].foundByWalk, c.foundByWalk);

    const RunSummary summary = runPlan(made, settingsFor(workers));

    const JobOutcome &outcome = summary.outcomes[0];
    EXPECT_EQ(outcome.state, c.state);
    if (c.problem)
        EXPECT_EQ(outcome.issue, (Issue{*c.problem, m_tree.path("in/x.lst"), {}, {}, c.reason}));
    else
        EXPECT_EQ(outcome.issue, std::nullopt);
    if (c.state == JobState::Done) {
        EXPECT_EQ(m_tree.read("out/x_lst.lst"), filteredAlone(c.content).text);
        EXPECT_EQ(countsOf(outcome.result), countsOf(filteredAlone(c.content).result));
    } else {
        EXPECT_FALSE(m_tree.exists("out/x_lst.lst"));
    }
    EXPECT_EQ(summary.outcomes.back().state, JobState::Done) << "the other source is filtered";
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceKindTest, testing::Combine(testing::ValuesIn(kKinds), testing::Values(1u, 4u)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                 std::to_string(std::get<1>(row.param)) + "Workers";
                         });

// In place, the bytes after the Ctrl-Z that ends the text go with the source:
// more than padding there fails the job, the source untouched, unless the
// run accepts the loss. A Ctrl-Z inside a line ends that line's text only.
// Each case runs beside a plain source, so that several workers commit in a
// batch.
struct CtrlZInPlaceCase
{
    const char *name;
    std::string content;
    bool dropAccepted;
    // 0: done.
    std::uint64_t refusedBytesAfter;
};

const CtrlZInPlaceCase kCtrlZInPlace[] = {
    {"TextAfterASecondCtrlZOnALine", "L1\nL2 A \x1aTAG\x1a B\nL3 lost\n", false, 11},
    {"CtrlZFirstInTheFile", "\x1aL1\r\nL2\r\n", false, 8},
    {"RecordRestAfterTheCtrlZ", kListing + "\x1a\0X"s, false, 2},
    {"PaddingAfterTheCtrlZ", kListing + "\x1a\x1a\0\0\r\n  "s, false, 0},
    {"CtrlZInsideALine", "L1 \x1aTAG\nL2\n", false, 0},
    {"LossAccepted", "L1\nL2 A \x1aTAG\x1a B\nL3 lost\n", true, 0},
};

class CtrlZInPlaceTest : public testing::TestWithParam<std::tuple<CtrlZInPlaceCase, unsigned>>
{
protected:
    test::ListingTree m_tree;
};

TEST_P(CtrlZInPlaceTest, ReplacesTheSourceOnlyWhenNoTextIsLost)
{
    const auto &[c, workers] = GetParam();
    m_tree.write("x.lst", c.content);
    m_tree.write("y.lst");
    RunSettings settings = settingsFor(workers);
    settings.dropAfterCtrlZInPlace = c.dropAccepted;
    PlanRequest request = Request(DestinationKind::InPlace);
    request.sources = {m_tree.path("x.lst"), m_tree.path("y.lst")};

    const RunSummary summary = runPlan(makePlan(request), settings);

    const JobOutcome &outcome = summary.outcomes[0];
    if (c.refusedBytesAfter > 0) {
        Issue refusal{Problem::CtrlZInPlace, m_tree.path("x.lst"), {}, {}, {}};
        refusal.bytes = c.refusedBytesAfter;
        EXPECT_EQ(outcome.state, JobState::Failed);
        EXPECT_EQ(outcome.issue, refusal);
        EXPECT_EQ(m_tree.read("x.lst"), c.content);
    } else {
        EXPECT_EQ(outcome.state, JobState::Done);
        EXPECT_EQ(m_tree.read("x.lst"), filteredAlone(c.content).text);
    }
    EXPECT_EQ(m_tree.everything(), (Names{"x.lst", "y.lst"})) << "no temporary file is left";
    EXPECT_EQ(summary.outcomes[1].state, JobState::Done) << "the other source is filtered";
    EXPECT_EQ(m_tree.read("y.lst"), kFiltered);
}

INSTANTIATE_TEST_SUITE_P(Cases, CtrlZInPlaceTest,
                         testing::Combine(testing::ValuesIn(kCtrlZInPlace), testing::Values(1u, 4u)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                 std::to_string(std::get<1>(row.param)) + "Workers";
                         });

struct PercentCase
{
    const char *name;
    std::uint64_t bytesRead;
    std::uint64_t bytesToRead;
    int percent;
};

void PrintTo(const PercentCase &c, std::ostream *out)
{
    *out << c.name;
}

const PercentCase kPercents[] = {
    {"NothingReadYet", 0, 200, 0},
    {"RoundsDown", 199, 200, 99},
    {"Half", 100, 200, 50},
    {"AllRead", 200, 200, 100},
    {"NothingToRead", 0, 0, 100},
    {"SourceGrewWhileRead", 300, 200, 100},
};

class PercentsRead : public testing::TestWithParam<PercentCase>
{
};

TEST_P(PercentsRead, AreTheShareOfTheBytesToRead)
{
    EXPECT_EQ(percentRead(GetParam().bytesRead, GetParam().bytesToRead), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentsRead, testing::ValuesIn(kPercents), test::caseName);

} // namespace
} // namespace kova::jobs
