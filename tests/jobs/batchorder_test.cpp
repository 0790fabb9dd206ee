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

#include <filesystem>
#include <atomic>
#include <cerrno>
#include <iterator>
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

// Set by a test: the next flush of a file fails, as a disk's write error
// does, and only that one, as the kernel tells a write error to the first
// fsync after it.
std::atomic<bool> g_failNextFileFlush{false};

// Records the flush; false when it is to fail.
bool recordFlush(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return true;
    const bool folder = S_ISDIR(info.st_mode);
    record({folder ? Step::FlushFolder : Step::FlushFile, info.st_ino, {}});
    return folder || !g_failNextFileFlush.exchange(false);
}

int failedFlush()
{
    errno = EIO;
    return -1;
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
    if (!recordFlush(descriptor))
        return failedFlush();
    return libraryFunction<int(int)>("fsync")(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    if (!recordFlush(descriptor))
        return failedFlush();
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

    // failedJobs of the sources are expected to fail, the others to be done.
    std::vector<Call> run(const std::vector<std::string> &sources, const test::Request &request,
                          std::size_t failedJobs = 0)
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
        m_filesBefore.clear();
        for (const std::string &source : sources) {
            struct stat info {};
            EXPECT_EQ(::stat(m_tree.path(source).c_str(), &info), 0) << source;
            m_filesBefore.insert(info.st_ino);
        }
        m_calls.clear();
        const RunSummary summary = runPlan(plan, settings);
        EXPECT_EQ(summary.count(JobState::Done), sources.size() - failedJobs);
        EXPECT_EQ(summary.count(JobState::Failed), failedJobs);
        const std::lock_guard lock(g_traceMutex);
        return m_calls;
    }

    test::ListingTree m_tree;
    std::vector<Call> m_calls;
    // The inodes of the sources before the run, which their backups link.
    std::set<ino_t> m_filesBefore;
};

// Every result is flushed before its name is given, its own file or with
// its whole file system (a backup is a link of a file that was there before
// the run: its bytes are not the run's to flush), and each folder is synced
// once the names are given.
void expectFlushedBeforePlaced(const std::vector<Call> &calls, std::size_t placedNames,
                               const std::set<ino_t> &filesBefore)
{
    std::size_t placed = 0;
    std::set<ino_t> flushed;
    bool fileSystemFlushed = false;
    bool folderSyncedSincePlace = true;
    for (const Call &call : calls) {
        switch (call.step) {
        case Step::FlushFileSystem:
            fileSystemFlushed = true;
            break;
        case Step::FlushFile:
            flushed.insert(call.inode);
            break;
        case Step::FlushFolder:
            folderSyncedSincePlace = true;
            fileSystemFlushed = false;
            break;
        case Step::Place:
            EXPECT_TRUE(fileSystemFlushed || flushed.contains(call.inode) || filesBefore.contains(call.inode))
                << call.name << " placed before its flush";
            folderSyncedSincePlace = false;
            ++placed;
            break;
        }
    }
    EXPECT_EQ(placed, placedNames);
    EXPECT_TRUE(folderSyncedSincePlace) << "a name given after the last folder sync";
}

bool isFlush(const Call &call)
{
    return call.step == Step::FlushFile || call.step == Step::FlushFileSystem;
}

// A batch's files are flushed together, before any of its names is given:
// one run of flushes per batch.
std::size_t flushRounds(const std::vector<Call> &calls)
{
    std::size_t rounds = 0;
    bool afterFlush = false;
    for (const Call &call : calls) {
        rounds += isFlush(call) && !afterFlush;
        afterFlush = isFlush(call);
    }
    return rounds;
}

TEST_P(BatchOrderTest, NewResultsInAFolder)
{
    for (const char *name : {"in/a.lst", "in/b.lst", "in/c.lst", "in/sub/d.lst"})
        m_tree.write(name);
    m_tree.write("out/b_lst.lst", "older result");
    const std::vector<Call> calls =
        run({"in/a.lst", "in/b.lst", "in/c.lst", "in/sub/d.lst"}, test::Request(DestinationKind::InFolder, "out"));
    expectFlushedBeforePlaced(calls, 4, m_filesBefore);
}

TEST_P(BatchOrderTest, InPlaceWithBackups)
{
    for (const char *name : {"a.lst", "b.lst", "c.lst"})
        m_tree.write(name);
    const std::vector<Call> calls = run({"a.lst", "b.lst", "c.lst"},
                                        test::Request(DestinationKind::InPlace).backup(platform::BackupControl::Simple, ".bak"));
    // Each backup is a link of its file as it was, then each result.
    expectFlushedBeforePlaced(calls, 6, m_filesBefore);
    EXPECT_EQ(m_tree.read("a.lst.bak"), test::kListing);
    EXPECT_EQ(m_tree.read("a.lst"), test::kFiltered);
}

// A flush that failed is not taken as done by a second one, which the
// kernel would let pass: that result never takes its name.
TEST_P(BatchOrderTest, FailedFlushKeepsItsResultUnnamed)
{
    const std::vector<std::string> sources = {"in/a.lst", "in/b.lst", "in/c.lst"};
    for (const std::string &source : sources)
        m_tree.write(source);
    g_failNextFileFlush = true;
    const std::vector<Call> calls = run(sources, test::Request(DestinationKind::InFolder, "out"), 1);
    expectFlushedBeforePlaced(calls, 2, m_filesBefore);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_tree.path("out")), {}), 2);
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
    expectFlushedBeforePlaced(calls, sources.size(), m_filesBefore);
    EXPECT_EQ(flushRounds(calls), 3);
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
    expectFlushedBeforePlaced(calls, 2 * sources.size(), m_filesBefore);
    EXPECT_GT(flushRounds(calls), 1);
}

INSTANTIATE_TEST_SUITE_P(Workers, BatchOrderTest, testing::Values(1u, 3u),
                         [](const testing::TestParamInfo<unsigned> &row) {
                             return std::to_string(row.param) + "Workers";
                         });

} // namespace
} // namespace kova::jobs
