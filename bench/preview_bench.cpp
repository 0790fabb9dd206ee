// Times what the preview costs on a large listing, in this process, as the
// window runs it: the first screen (the source opened by the job engine's
// rules, its first page read, the lines of a screen cut), the count pass over
// the whole file against cat reading it, and reading every page to the end as
// a scroll to the bottom does. Memory is the peak resident size above what
// the process held before, the peak reset before each step.
//
//   kova_bench_preview [--quick] [--shm | --dir FOLDER] [--runs N] [--mib N]
//
// (see previewbench.h)

#include "listingfiles.h"
#include "previewbench.h"

#include "filter/keywordlist.h"
#include "preview/previewpages.h"
#include "preview/previewpass.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kova;
using bench::kMebibyte;

// The lines a tall preview window shows at once.
constexpr std::size_t kLinesOnAScreen = 60;


// A field of /proc/self/status, in KiB.
long statusKibibytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1));
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

// Makes the peak resident size the current one again.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Step
{
    double seconds;
    // Peak resident size above the size before the step.
    double peakMebibytesOver;
};

Step measured(const std::function<void()> &step)
{
    resetPeak();
    const long before = statusKibibytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), static_cast<double>(statusKibibytes("VmHWM") - before) / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Medians
{
    double seconds;
    double peakMebibytesOver;
};

Medians medianOf(std::size_t runs, const std::function<void()> &step)
{
    std::vector<double> seconds;
    std::vector<double> peaks;
    for (std::size_t run = 0; run < runs; ++run) {
        const Step one = measured(step);
        seconds.push_back(one.seconds);
        peaks.push_back(one.peakMebibytesOver);
    }
    return {median(seconds), median(peaks)};
}


// Everything the window does before its first screen shows.
std::size_t firstScreen(const fs::path &path, const std::shared_ptr<const preview::LineCutter> &cutter)
{
    const auto source = bench::openedAsTheWindowOpensIt(path);
    preview::PreviewPages pages(*source, cutter);
    pages.findMore();
    std::size_t cut = 0;
    for (std::size_t i = 0; i < std::min<std::uint64_t>(kLinesOnAScreen, pages.linesFound()); ++i)
        cut += pages.line(i).cut.cut();
    return cut;
}

std::size_t everyPage(const fs::path &path, const std::shared_ptr<const preview::LineCutter> &cutter)
{
    const auto source = bench::openedAsTheWindowOpensIt(path);
    preview::PreviewPages pages(*source, cutter);
    while (pages.findMore()) {
    }
    return pages.linesFound();
}

std::size_t countPass(const fs::path &path, const preview::LineCutter &cutter)
{
    const auto source = bench::openedAsTheWindowOpensIt(path);
    return preview::countCuts(source->readerAt(0), cutter).pass.cut.lines;
}

void catToNowhere(const fs::path &path)
{
    const std::string command = "cat '" + path.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cat failed on " + path.string());
}

void printRow(const char *step, const Medians &medians, const char *target)
{
    std::printf("%-34s %10.1f ms %12.1f MiB   %s\n", step, medians.seconds * 1000.0, medians.peakMebibytesOver,
                target);
}

int benchPreview(const bench::PreviewBenchOptions &options)
{
    fs::create_directories(options.folder);
    const fs::path source = bench::listing(options.folder / "listing-crlf.lst", options.listingMebibytes * kMebibyte,
                                           "\r\n");
    const auto cutter = std::make_shared<const preview::LineCutter>(defaultKeywords());
    std::size_t sink = 0;
    std::printf("preview of a %zu MiB CR LF listing in %s, default keywords: medians of %zu runs\n\n",
                options.listingMebibytes, options.folder.c_str(), options.runs);
    std::printf("%-34s %13s %16s   %s\n", "step", "time", "peak over", "target");
    printRow("first screen", medianOf(options.runs, [&] { sink += firstScreen(source, cutter); }),
             "< 100 ms, < 64 MiB");
    const Medians counts = medianOf(options.runs, [&] { sink += countPass(source, *cutter); });
    printRow("count pass, whole file", counts, "");
    const Medians cat = medianOf(options.runs, [&] { catToNowhere(source); });
    printRow("cat > /dev/null (peer)", {cat.seconds, 0.0}, "");
    printRow("every page, as a scroll to the end", medianOf(options.runs, [&] { sink += everyPage(source, cutter); }),
             "< 64 MiB");
    std::printf("\ncount pass / cat: %.2f\n", counts.seconds / cat.seconds);
    return sink == 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return benchPreview(bench::previewBenchOptions(argc, argv, "kova_bench_preview"));
    } catch (const std::exception &error) {
        std::cerr << "kova_bench_preview: " << error.what() << "\n";
        return 1;
    }
}
