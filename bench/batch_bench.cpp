// A batch of small listings (1 to 40 KiB, most of them small) filtered by one
// kovafilter-cli run, each row beside its peer: folder to folder against
// cp -r of the tree, in place with backups against dos2unix over the same
// files, and a shell loop that starts kovafilter-cli once per file, as users
// did before the program took many files. The number of listings comes from
// KOVA_BENCH_FILES (10 000 by default); their folder from KOVA_BENCH_DIR
// (/var/tmp by default: a real disk, where durability costs what it costs).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::size_t fileCount()
{
    const char *value = std::getenv("KOVA_BENCH_FILES");
    return value ? std::strtoul(value, nullptr, 10) : 10000;
}

fs::path benchFolder()
{
    const char *value = std::getenv("KOVA_BENCH_DIR");
    return fs::path(value ? value : "/var/tmp") / "kova-bench-batch";
}

// A CR LF listing as an assembled module gives, two lines in ten with a
// marker to cut before; its size between 1 and 40 KiB, spread evenly on a
// log scale, so that small modules are the most.
std::string smallListing(std::size_t number)
{
    std::mt19937 random(static_cast<unsigned>(number));
    const auto size = static_cast<std::size_t>(1024.0 * std::pow(40.0, std::uniform_real_distribution<>(0, 1)(random)));
    std::string text;
    for (unsigned line = 0; text.size() < size; ++line) {
        text += std::to_string(1000 + line) + " 3E 00         LD   A," + std::to_string(number % 256);
        text += line % 5 == 0 ? "  ; \\ROUT: module " + std::to_string(number) + "\r\n" : "  ; sans marque\r\n";
    }
    return text;
}

// The listings, made once and kept while the count stays the same.
const fs::path &listings()
{
    static const fs::path folder = [] {
        const fs::path made = benchFolder() / ("listings-crlf-" + std::to_string(fileCount()));
        if (!fs::exists(made / "complete")) {
            fs::remove_all(made);
            fs::create_directories(made);
            for (std::size_t i = 0; i < fileCount(); ++i)
                std::ofstream(made / ("module" + std::to_string(i) + ".lst"), std::ios::binary) << smallListing(i);
            std::ofstream(made / "complete");
        }
        return made;
    }();
    return folder;
}

fs::path freshOutput(const char *name)
{
    const fs::path output = benchFolder() / name;
    fs::remove_all(output);
    fs::create_directories(output);
    return output;
}

// False, the benchmark marked failed, when the command fails.
bool runShell(benchmark::State &state, const std::string &command)
{
    if (std::system(command.c_str()) == 0)
        return true;
    state.SkipWithError(("failed: " + command).c_str());
    return false;
}

void countFiles(benchmark::State &state)
{
    state.counters["files"] = benchmark::Counter(static_cast<double>(fileCount()));
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(fileCount() * state.iterations()), benchmark::Counter::kIsRate);
}

std::string quoted(const fs::path &path)
{
    return "'" + path.string() + "'";
}

// Each timed command starts with the disk's earlier writes flushed, so that
// no row pays for another's.
void flushEarlierWrites()
{
    ::sync();
}

// One process for the whole folder; jobs 0 leaves the default, one thread per core.
void BM_OneBatchRun(benchmark::State &state)
{
    const std::string jobs = state.range(0) > 0 ? " -j " + std::to_string(state.range(0)) : "";
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path output = freshOutput("batch-out");
        flushEarlierWrites();
        state.ResumeTiming();
        if (!runShell(state, quoted(KOVA_CLI_PATH) + " -q -r" + jobs + " -o " + quoted(output) + " " + quoted(listings())))
            break;
    }
    countFiles(state);
}
BENCHMARK(BM_OneBatchRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The peer of the row above: a copy of the tree, which syncs nothing.
void BM_CopyTree(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path output = freshOutput("copy-out");
        fs::remove(output);
        flushEarlierWrites();
        state.ResumeTiming();
        if (!runShell(state, "cp -r " + quoted(listings()) + " " + quoted(output)))
            break;
    }
    countFiles(state);
}
BENCHMARK(BM_CopyTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A fresh copy of the listings to change in place.
fs::path freshCopy(const char *name)
{
    const fs::path copy = freshOutput(name);
    fs::remove(copy);
    if (std::system(("cp -r " + quoted(listings()) + " " + quoted(copy)).c_str()) != 0)
        throw std::runtime_error("cannot copy the listings to " + copy.string());
    flushEarlierWrites();
    return copy;
}

void BM_InPlaceWithBackups(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path copy = freshCopy("in-place");
        state.ResumeTiming();
        if (!runShell(state, quoted(KOVA_CLI_PATH) + " -q -r -i --backup " + quoted(copy)))
            break;
    }
    countFiles(state);
}
BENCHMARK(BM_InPlaceWithBackups)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The peer of the row above: dos2unix over the same files, in place too
// (it writes a temporary file and renames it, without a backup).
void BM_Dos2unix(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path copy = freshCopy("dos2unix");
        state.ResumeTiming();
        if (!runShell(state, "find " + quoted(copy) + " -name '*.lst' -exec dos2unix -q {} +"))
            break;
    }
    countFiles(state);
}
BENCHMARK(BM_Dos2unix)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A process per file, started by a shell loop.
void BM_ShellLoop(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path output = freshOutput("loop-out");
        state.ResumeTiming();
        if (!runShell(state,
                      std::string("for f in '") + listings().string() + "'/*.lst; do '" + KOVA_CLI_PATH +
                          "' --output='" + output.string() + "'/\"${f##*/}\" \"$f\" || exit 1; done"))
            break;
    }
    countFiles(state);
}
BENCHMARK(BM_ShellLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
