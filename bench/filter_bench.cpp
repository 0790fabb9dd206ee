// Times kovafilter-cli against cat and a plain read-and-write loop on the same
// generated inputs, each run as a child process writing beside its input, so
// the ratios hold on any machine and the figures include starting a program.
// Prints the medians of several runs, the ratios to cat and the filter's peak
// memory above its baseline (the same program filtering a one-line file).
//
//   kova_bench_filter [--quick] [--shm | --dir FOLDER] [--runs N] [--mib N]
//
// --shm puts the files in /dev/shm, so no disk writeback enters the figures;
// --quick is a short run of small files, for a smoke test.

#include "listingtext.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

struct Options
{
    fs::path folder = fs::temp_directory_path();
    std::size_t runs = 5;
    std::size_t listingMebibytes = 1024;
    std::size_t lineMebibytes = 256;
};

Options parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--quick") {
            options.runs = 3;
            options.listingMebibytes = 16;
            options.lineMebibytes = 16;
        } else if (argument == "--shm") {
            options.folder = "/dev/shm";
        } else if (argument == "--dir" && hasValue) {
            options.folder = argv[++i];
        } else if (argument == "--runs" && hasValue) {
            options.runs = std::max<std::size_t>(1, std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--mib" && hasValue) {
            options.listingMebibytes = std::max<std::size_t>(1, std::strtoul(argv[++i], nullptr, 10));
        } else {
            throw std::invalid_argument("usage: kova_bench_filter [--quick] [--shm | --dir FOLDER] [--runs N] "
                                        "[--mib N]");
        }
    }
    options.folder /= "kova-bench-filter";
    return options;
}

using kova::bench::listingLine;

// Writes exactly bytes made by nextChunk, unless a file of that size is
// there from an earlier run.
template <typename NextChunk>
fs::path generated(const fs::path &path, std::size_t bytes, NextChunk nextChunk)
{
    if (fs::exists(path) && fs::file_size(path) == bytes)
        return path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < bytes;) {
        const std::string chunk = nextChunk();
        const std::size_t count = std::min(chunk.size(), bytes - written);
        out.write(chunk.data(), static_cast<std::streamsize>(count));
        written += count;
    }
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

fs::path listing(const fs::path &path, std::size_t bytes, const std::string &lineEnd)
{
    std::minstd_rand random(2024);
    unsigned address = 0;
    return generated(path, bytes, [&] {
        std::string chunk;
        while (chunk.size() < kMebibyte)
            chunk += listingLine(random, address++) + lineEnd;
        return chunk;
    });
}

// One line without a line end but at its very end, a marker last: the whole
// line is held and searched.
fs::path singleLine(const fs::path &path, std::size_t bytes)
{
    const std::string end = " ; \\ROUT: fin\r\n";
    std::size_t left = bytes;
    return generated(path, bytes, [&] {
        std::string chunk;
        while (chunk.size() < kMebibyte)
            chunk += "LD   A,B ; (HL)+1 = 0 ";
        chunk.resize(std::min(chunk.size(), left));
        left -= chunk.size();
        if (left == 0)
            chunk.replace(chunk.size() - std::min(chunk.size(), end.size()), end.size(), end);
        return chunk;
    });
}

// The long keyword list, one keyword a line.
fs::path longKeywordList(const fs::path &path)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kova::bench::longKeywordList().text();
    return path;
}

struct Run
{
    double seconds;
    // Of the processor, user and system: steadier than seconds on a busy machine.
    double processorSeconds;
    long peakKibibytes;
};

// Runs a program with its standard output into a file; fails on a non-zero
// exit.
Run timed(const std::vector<std::string> &command, const fs::path &standardOutput)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char *> arguments;
    for (const std::string &argument : command)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " failed");
    const auto inSeconds = [](const timeval &time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return {seconds, inSeconds(usage.ru_utime) + inSeconds(usage.ru_stime), usage.ru_maxrss};
}

// What cat does, in this program: read a block, write it, until the end.
int copyLoop(const char *from, const char *to)
{
    const int input = ::open(from, O_RDONLY);
    const int output = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> block(kMebibyte);
    for (;;) {
        const ssize_t count = ::read(input, block.data(), block.size());
        if (count <= 0)
            return count == 0 && ::close(output) == 0 ? 0 : 1;
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(output, block.data() + done, static_cast<std::size_t>(count - done));
            if (written <= 0)
                return 1;
            done += written;
        }
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Medians over the rounds; the ratios are medians of each round's ratio, so
// a machine busy with other work for a while shifts them less.
struct Figures
{
    double cat;
    double loop;
    double filter;
    double filterToCat;
    double loopToCat;
    double filterToCatProcessor;
    long filterPeakKibibytes;
};

// Each round runs the three copies once, into new files: removing an old
// output, which frees its pages, and writing back what earlier runs left
// dirty are kept out of the times.
Figures measure(const std::string &self, const fs::path &input, const std::vector<std::string> &filterOptions,
                std::size_t runs)
{
    const fs::path output = input.string() + ".out";
    const fs::path filtered = input.string() + ".lst";
    std::vector<double> cat;
    std::vector<double> loop;
    std::vector<double> filter;
    std::vector<double> filterToCat;
    std::vector<double> loopToCat;
    std::vector<double> filterToCatProcessor;
    long peak = 0;
    std::vector<std::string> filterCommand{KOVA_CLI_PATH};
    filterCommand.insert(filterCommand.end(), filterOptions.begin(), filterOptions.end());
    filterCommand.insert(filterCommand.end(), {"--output=" + filtered.string(), input.string()});
    const auto once = [](const std::vector<std::string> &command, const fs::path &written,
                         const fs::path &standardOutput) {
        fs::remove(written);
        ::sync();
        return timed(command, standardOutput);
    };
    // A first round out of the figures warms the page cache.
    for (std::size_t round = 0; round <= runs; ++round) {
        const Run catRun = once({"cat", input.string()}, output, output);
        const Run loopRun = once({self, "--copy-loop", input.string(), output.string()}, output, "/dev/null");
        const Run filterRun = once(filterCommand, filtered, "/dev/null");
        if (round == 0)
            continue;
        cat.push_back(catRun.seconds);
        loop.push_back(loopRun.seconds);
        filter.push_back(filterRun.seconds);
        filterToCat.push_back(filterRun.seconds / catRun.seconds);
        loopToCat.push_back(loopRun.seconds / catRun.seconds);
        filterToCatProcessor.push_back(filterRun.processorSeconds / catRun.processorSeconds);
        peak = std::max(peak, filterRun.peakKibibytes);
    }
    fs::remove(output);
    fs::remove(filtered);
    return {
        median(cat), median(loop), median(filter), median(filterToCat), median(loopToCat), median(filterToCatProcessor),
        peak};
}

long baselineKibibytes(const fs::path &folder)
{
    const fs::path tiny = folder / "one-line.lst";
    std::ofstream(tiny, std::ios::binary | std::ios::trunc) << "x ; \\ROUT: a\r\n";
    const Run run =
        timed({KOVA_CLI_PATH, "--output=" + (folder / "one-line.out").string(), tiny.string()}, "/dev/null");
    fs::remove(tiny);
    fs::remove(folder / "one-line.out");
    return run.peakKibibytes;
}

void printRow(const char *name, std::size_t mebibytes, const Figures &figures, long baseline)
{
    std::printf("%-22s %6zu MiB %8.3f s %8.3f s %8.3f s %10.2f %9.2f %10.2f %10.1f MiB\n", name, mebibytes, figures.cat,
                figures.loop, figures.filter, figures.filterToCat, figures.loopToCat, figures.filterToCatProcessor,
                static_cast<double>(figures.filterPeakKibibytes - baseline) / 1024.0);
}

int bench(const std::string &self, const Options &options)
{
    fs::create_directories(options.folder);
    const fs::path &folder = options.folder;
    const std::size_t listingBytes = options.listingMebibytes * kMebibyte;
    const fs::path crLfListing = listing(folder / "listing-crlf.lst", listingBytes, "\r\n");
    const fs::path lfListing = listing(folder / "listing-lf.lst", listingBytes, "\n");
    const fs::path line = singleLine(folder / "single-line.lst", options.lineMebibytes * kMebibyte);
    const fs::path keywords = longKeywordList(folder / "keywords.txt");

    const long baseline = baselineKibibytes(folder);
    std::printf("kovafilter-cli, cat and a read-and-write loop in %s: medians of %zu runs; \"(cpu)\" is\n"
                "filter/cat in processor time; peak memory of the filter above its %.1f MiB on a one-line file\n\n",
                folder.c_str(), options.runs, static_cast<double>(baseline) / 1024.0);
    std::printf("%-22s %10s %10s %10s %10s %10s %9s %10s %14s\n", "input", "size", "cat", "loop", "filter",
                "filter/cat", "loop/cat", "(cpu)", "peak over");
    const Figures crLf = measure(self, crLfListing, {}, options.runs);
    printRow("CR LF listing", options.listingMebibytes, crLf, baseline);
    printRow("LF listing", options.listingMebibytes, measure(self, lfListing, {}, options.runs), baseline);
    printRow("one line", options.lineMebibytes, measure(self, line, {}, options.runs), baseline);
    const Figures manyKeywords = measure(self, crLfListing, {"--keywords", keywords.string()}, options.runs);
    printRow("CR LF, 20000 keywords", options.listingMebibytes, manyKeywords, baseline);
    std::printf("\n20000 keywords / default list: %.2f\n", manyKeywords.filter / crLf.filter);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        if (argc == 4 && std::string(argv[1]) == "--copy-loop")
            return copyLoop(argv[2], argv[3]);
        return bench(fs::canonical("/proc/self/exe").string(), parseOptions(argc, argv));
    } catch (const std::exception &error) {
        std::cerr << "kova_bench_filter: " << error.what() << "\n";
        return 1;
    }
}
