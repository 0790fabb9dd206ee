// Times the window's preview of a large listing as a user meets it, off
// screen unless a display is there: from the moment the preview is made
// (its source opened by the run's rules) until its first screen is drawn, and
// the process's resident memory above what it held before the preview
// opened: at the first screen, once the count in the background is over, and
// after the list was read to its end as a scroll to the bottom reads it (it
// holds a limited number of lines).
//
//   kova_bench_preview_window [--quick] [--shm | --dir FOLDER] [--runs N] [--mib N]

#include "listingfiles.h"
#include "previewbench.h"

#include "settings/settingsfile.h"
#include "ui/keywordlistmodel.h"
#include "ui/previewmodel.h"
#include "ui/previewwindow.h"

#include <QApplication>
#include <QListView>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kova;


double residentMebibytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0;
    }
    throw std::runtime_error("no VmRSS in /proc/self/status");
}


// Lets the window run its events until done says so; false after the time.
bool runUntil(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

struct Figures
{
    double firstScreenSeconds;
    double atFirstScreen;
    double afterCount;
    double afterScrollToTheEnd;
};

Figures previewOnce(const fs::path &listing)
{
    // The default keywords, stored in a settings file beside the listing.
    SettingsFile settings({}, (listing.parent_path() / "kovafilter").string(), listing.parent_path().string());
    ui::KeywordListModel keywords(settings);
    keywords.load();
    const double before = residentMebibytes();
    const auto start = std::chrono::steady_clock::now();
    ui::PreviewWindow preview(bench::openedAsTheWindowOpensIt(listing), keywords);
    preview.show();
    auto *lines = preview.findChild<QListView *>(QStringLiteral("linesView"));
    if (!lines)
        throw std::runtime_error("the preview has no list of lines");
    // Drawn now, as on the screen.
    lines->viewport()->grab();
    const std::chrono::duration<double> firstScreen = std::chrono::steady_clock::now() - start;
    Figures figures{firstScreen.count(), residentMebibytes() - before, 0, 0};
    if (!runUntil([&] { return !preview.counter().counting(); }, 600000))
        throw std::runtime_error("the count did not end");
    figures.afterCount = residentMebibytes() - before;
    lines->scrollToBottom();
    while (preview.model().canFetchMore({}))
        preview.model().fetchMore({});
    lines->scrollToBottom();
    lines->viewport()->grab();
    figures.afterScrollToTheEnd = residentMebibytes() - before;
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int benchPreviewWindow(const bench::PreviewBenchOptions &options)
{
    fs::create_directories(options.folder);
    const fs::path listing = bench::listing(options.folder / "listing-crlf.lst",
                                            options.listingMebibytes * bench::kMebibyte, "\r\n");
    std::vector<Figures> runs;
    for (std::size_t run = 0; run < options.runs; ++run)
        runs.push_back(previewOnce(listing));
    const auto medianOf = [&](double Figures::*figure) {
        std::vector<double> values;
        for (const Figures &one : runs)
            values.push_back(one.*figure);
        return median(values);
    };
    std::printf("the window's preview of a %zu MiB CR LF listing in %s (%s platform): medians of %zu runs\n\n",
                options.listingMebibytes, options.folder.c_str(), qPrintable(QApplication::platformName()),
                options.runs);
    std::printf("first screen drawn             %8.1f ms    target < 100 ms\n",
                medianOf(&Figures::firstScreenSeconds) * 1000.0);
    std::printf("memory over, first screen      %8.1f MiB   target < 64 MiB\n", medianOf(&Figures::atFirstScreen));
    std::printf("memory over, count over        %8.1f MiB\n", medianOf(&Figures::afterCount));
    std::printf("memory over, list read to its end %6.1f MiB\n", medianOf(&Figures::afterScrollToTheEnd));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        const bench::PreviewBenchOptions options = bench::previewBenchOptions(argc, argv, "kova_bench_preview_window");
        QApplication application(argc, argv);
        return benchPreviewWindow(options);
    } catch (const std::exception &error) {
        std::cerr << "kova_bench_preview_window: " << error.what() << "\n";
        return 1;
    }
}
