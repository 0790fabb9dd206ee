// The order in which a batch of results reaches the disk and takes its
// names, seen through the system calls themselves: this program's
// definitions come before the C library's, record the call while a trace is
// on and hand it on. A power cut at any moment must find each name holding
// its old file or a new one whose bytes were flushed before it got the name.

#include "jobs/run.h"

#include "jobs/listingtree.h"
#include "jobs/requestrows.h"

#include "support/descriptorlimit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Step { FlushFileSystem, FlushFile, FlushFolder, Place };

struct Call
{
    Step step;
    // Of the file flushed or placed.
    ino_t inode = 0;
    std::string name;
};

std::mutex g_traceMutex;
std::vector<Call> *g_trace = nullptr;

template <typename Function>
Function *libraryFunction(const char *name)
{
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

void record(Call call)
{
    const std::lock_guard lock(g_traceMutex);
    if (g_trace)
        g_trace->push_back(std::move(call));
}

void recordFlush(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) == 0)
        record({S_ISDIR(info.st_mode) ? Step::FlushFolder : Step::FlushFile, info.st_ino, {}});
}

// A placing call names a result, not a hidden temporary name.
void recordPlace(const char *from, const char *to)
{
    struct stat info {};
    const std::string name = std::filesystem::path(to).filename();
    if (!name.starts_with(".kova-") && ::stat(from, &info) == 0)
        record({Step::Place, info.st_ino, name});
}

} // namespace

extern "C" int fsync(int descriptor)
{
    recordFlush(descriptor);
    return libraryFunction<int(int)>("fsync")(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    recordFlush(descriptor);
    return libraryFunction<int(int)>("fdatasync")(descriptor);
}

extern "C" int syncfs(int descriptor)
{
    record({Step::FlushFileSystem, 0, {}});
    return libraryFunction<int(int)>("syncfs")(descriptor);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    recordPlace(from, to);
    return libraryFunction<int(const char *, const char *)>("rename")(from, to);
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    recordPlace(from, to);
    return libraryFunction<int(int, const char *, int, const char *, int)>("linkat")(fromFolder, from, toFolder, to,
                                                                                   flags);
}

namespace kova::jobs {
namespace {

class BatchOrderTest : public testing::TestWithParam<unsigned>
{
protected:
    BatchOrderTest() { g_trace = &m_calls; }
    ~BatchOrderTest() override { g_trace = nullptr; }

    std::vector<Call> run(const std::vector<std::string> &sources, const test::Request &request)
    {
        PlanRequest made = static_cast<const PlanRequest &>(request);
        for (const std::string &source : sources)
            made.sources.push_back(m_tree.path(source));
        if (!made.target.empty())
            made.target = m_tree.path(made.target);
        const Plan plan = makePlan(made);
        RunSettings settings;
        settings.keywords = {"\\TITRE;"};
        settings.workers = GetParam();
        m_calls.clear();
        const RunSummary summary = runPlan(plan, settings);
        EXPECT_EQ(summary.count(JobState::Done), sources.size());
        const std::lock_guard lock(g_traceMutex);
        return m_calls;
    }

    test::ListingTree m_tree;
    std::vector<Call> m_calls;
};

// Every result is flushed before its name is given, by one flush of the file
// system for its batch, and each folder is synced once the names are given;
// the names of a next batch wait for a flush of their own.
void expectFlushedBeforePlaced(const std::vector<Call> &calls, std::size_t results)
{
    std::size_t placed = 0;
    bool flushed = false;
    std::set<ino_t> flushedAlone;
    bool folderSyncedSincePlace = true;
    for (const Call &call : calls) {
        switch (call.step) {
        case Step::FlushFileSystem:
            flushed = true;
            break;
        case Step::FlushFile:
            ADD_FAILURE() << "a file of the batch flushed alone";
            flushedAlone.insert(call.inode);
            break;
        case Step::FlushFolder:
            folderSyncedSincePlace = true;
            flushed = false;
            break;
        case Step::Place:
            EXPECT_TRUE(flushed || flushedAlone.contains(call.inode)) << call.name << " placed before its flush";
            folderSyncedSincePlace = false;
            ++placed;
            break;
        }
    }
    EXPECT_EQ(placed, results);
    EXPECT_TRUE(folderSyncedSincePlace) << "a name given after the last folder sync";
}

TEST_P(BatchOrderTest, NewResultsInAFolder)
{
    for (const char *name : {"in/a.lst", "in/b.lst", "in/c.lst", "in/sub/d.lst"})
        m_tree.write(name);
    m_tree.write("out/b_lst.lst", "older result");
    const std::vector<Call> calls =
        run({"in/a.lst", "in/b.lst", "in/c.lst", "in/sub/d.lst"}, test::Request(DestinationKind::InFolder, "out"));
    expectFlushedBeforePlaced(calls, 4);
}

TEST_P(BatchOrderTest, InPlaceWithBackups)
{
    for (const char *name : {"a.lst", "b.lst", "c.lst"})
        m_tree.write(name);
    const std::vector<Call> calls = run({"a.lst", "b.lst", "c.lst"},
                                        test::Request(DestinationKind::InPlace).backup(platform::BackupControl::Simple, ".bak"));
    // Each backup is a link of its file as it was, then each result.
    expectFlushedBeforePlaced(calls, 6);
    EXPECT_EQ(m_tree.read("a.lst.bak"), test::kListing);
    EXPECT_EQ(m_tree.read("a.lst"), test::kFiltered);
}

// Batches committed while the next are written: each flushed before its names.
TEST_P(BatchOrderTest, ManyBatches)
{
    std::vector<std::string> sources;
    for (std::size_t i = 0; i < 2 * kMostFilesInABatch + 1; ++i) {
        sources.push_back("in/" + std::to_string(i) + ".lst");
        m_tree.write(sources.back());
    }
    const std::vector<Call> calls = run(sources, test::Request(DestinationKind::InFolder, "out"));
    expectFlushedBeforePlaced(calls, sources.size());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const Call &call) { return call.step == Step::FlushFileSystem; }),
              3);
}

// Batches made small by few descriptors keep the same order, backups too.
TEST_P(BatchOrderTest, SmallBatchesUnderFewDescriptors)
{
    std::vector<std::string> sources;
    for (std::size_t i = 0; i < 100; ++i) {
        sources.push_back(std::to_string(i) + ".lst");
        m_tree.write(sources.back());
    }
    const test::SoftDescriptorLimit lowered(64);
    const std::vector<Call> calls =
        run(sources, test::Request(DestinationKind::InPlace).backup(platform::BackupControl::Simple, ".bak"));
    expectFlushedBeforePlaced(calls, 2 * sources.size());
    EXPECT_GT(std::count_if(calls.begin(), calls.end(),
                            [](const Call &call) { return call.step == Step::FlushFileSystem; }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Workers, BatchOrderTest, testing::Values(1u, 3u),
                         [](const testing::TestParamInfo<unsigned> &row) {
                             return std::to_string(row.param) + "Workers";
                         });

} // namespace
} // namespace kova::jobs
