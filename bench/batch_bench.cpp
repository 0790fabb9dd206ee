// A batch of small listings filtered by one kovafilter-cli run, against a
// shell loop that starts kovafilter-cli once per file, as users did before
// the program took many files. The number of listings comes from
// KOVA_BENCH_FILES (10 000 by default); their folder from KOVA_BENCH_DIR (the
// system's temporary folder by default).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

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
    return fs::path(value ? value : fs::temp_directory_path().string()) / "kova-bench-batch";
}

// A listing of a few dozen lines, as an assembled module gives, two in ten
// with a marker to cut before.
std::string smallListing(std::size_t number)
{
    std::string text;
    for (unsigned line = 0; line < 40; ++line) {
        text += std::to_string(1000 + line) + " 3E 00         LD   A," + std::to_string(number % 256);
        text += line % 5 == 0 ? "  ; \\ROUT: module " + std::to_string(number) + "\n" : "  ; sans marque\n";
    }
    return text;
}

// The listings, made once and kept while the count stays the same.
const fs::path &listings()
{
    static const fs::path folder = [] {
        const fs::path made = benchFolder() / ("listings-" + std::to_string(fileCount()));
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

// One process for the whole folder; jobs 0 leaves the default, one thread per core.
void BM_OneBatchRun(benchmark::State &state)
{
    const std::string jobs = state.range(0) > 0 ? " -j " + std::to_string(state.range(0)) : "";
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path output = freshOutput("batch-out");
        state.ResumeTiming();
        if (!runShell(state,
                      std::string("'") + KOVA_CLI_PATH + "' -q -r" + jobs + " -o '" + output.string() + "' '" +
                          listings().string() + "'"))
            break;
    }
    countFiles(state);
}
BENCHMARK(BM_OneBatchRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
