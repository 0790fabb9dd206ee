// Times kovafilter-cli against its peers on the same generated inputs, each
// run as a child process, one of each per round, so that the ratios hold on
// any machine and the figures include starting a program. Prints the medians
// of several runs and the median of each round's ratio, in wall and in
// processor time.
//
// One large file against cat and a plain read-and-write loop, writing beside
// its input, with the filter's peak memory above its baseline (the same
// program filtering a one-line file). Then, unless --files 0, many small
// listings (1 to 40 KiB) in one run each: folder to folder against cp -r of
// the tree, in place with backups against dos2unix over the same files, both
// in the batch folder (a real disk, where durability costs what it costs),
// and folder to folder again in /dev/shm; with --shell-loop, a shell loop
// starting kovafilter-cli once per file against cp -r too.
//
//   kova_bench_filter [--quick] [--shm | --dir FOLDER] [--runs N] [--mib N]
//                     [--files N] [--batch-dir FOLDER] [--shell-loop]
//                     [--tree N] [--dirty-mib N]
//
// Beside the large files, --preview against grep -n -i -F -f with the same
// keywords. In the batch folder, a tree of 300 listings of 1 to 500 KiB cut
// from a listing, folder to folder against cp -r then sync -f on the copy
// (the same durability), and the same again each run just after another
// program (dd) left --dirty-mib MiB unwritten on the file system (300 by
// default; --tree 0 skips the tree).
//
// --shm puts the large files in /dev/shm, so no disk writeback enters their
// figures; --batch-dir is /var/tmp by default; --files is 10 000 by default;
// --quick is a short run of small files, for a smoke test.

#include "listingfiles.h"

#include "filter/keywordlist.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

struct Options
{
    fs::path folder = fs::temp_directory_path();
    std::size_t runs = 5;
    std::size_t listingMebibytes = 1024;
    std::size_t lineMebibytes = 256;
    std::size_t smallListings = 10000;
    fs::path batchFolder = "/var/tmp";
    bool shellLoop = false;
    std::size_t treeFiles = 300;
    std::size_t dirtyMebibytes = 300;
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
            options.smallListings = 30;
            options.treeFiles = 20;
            options.dirtyMebibytes = 16;
        } else if (argument == "--shm") {
            options.folder = "/dev/shm";
        } else if (argument == "--dir" && hasValue) {
            options.folder = argv[++i];
        } else if (argument == "--runs" && hasValue) {
            options.runs = std::max<std::size_t>(1, std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--mib" && hasValue) {
            options.listingMebibytes = std::max<std::size_t>(1, std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--files" && hasValue) {
            options.smallListings = std::strtoul(argv[++i], nullptr, 10);
        } else if (argument == "--batch-dir" && hasValue) {
            options.batchFolder = argv[++i];
        } else if (argument == "--shell-loop") {
            options.shellLoop = true;
        } else if (argument == "--tree" && hasValue) {
            options.treeFiles = std::strtoul(argv[++i], nullptr, 10);
        } else if (argument == "--dirty-mib" && hasValue) {
            options.dirtyMebibytes = std::strtoul(argv[++i], nullptr, 10);
        } else {
            throw std::invalid_argument("usage: kova_bench_filter [--quick] [--shm | --dir FOLDER] [--runs N] "
                                        "[--mib N] [--files N] [--batch-dir FOLDER] [--shell-loop] [--tree N] "
                                        "[--dirty-mib N]");
        }
    }
    options.folder /= "kova-bench-filter";
    options.batchFolder /= "kova-bench-batch";
    return options;
}

using kova::bench::generated;
using kova::bench::kMebibyte;
using kova::bench::listing;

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

// A keyword list, one keyword a line, each ended by LF as grep -f reads them.
fs::path keywordFile(const fs::path &path, const kova::TextList &keywords)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string &keyword : keywords.lines())
        out << keyword << '\n';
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

// The listings in folder, made once and kept while their count stays the same.
fs::path smallListings(const fs::path &folder, std::size_t count)
{
    const fs::path made = folder / ("listings-crlf-" + std::to_string(count));
    if (fs::exists(made / "complete"))
        return made;
    fs::remove_all(made);
    fs::create_directories(made);
    for (std::size_t i = 0; i < count; ++i)
        std::ofstream(made / ("module" + std::to_string(i) + ".lst"), std::ios::binary) << smallListing(i);
    std::ofstream(made / "complete");
    return made;
}

// A row of the batch table: the filter and its peer, one run of each per
// round, each started with the disk's earlier writes flushed, so that no
// run pays for another's.
struct PairedRuns
{
    std::vector<double> peer;
    std::vector<double> filter;
    std::vector<double> ratio;
    std::vector<double> processorRatio;

    void add(const Run &peerRun, const Run &filterRun)
    {
        peer.push_back(peerRun.seconds);
        filter.push_back(filterRun.seconds);
        ratio.push_back(filterRun.seconds / peerRun.seconds);
        processorRatio.push_back(filterRun.processorSeconds / peerRun.processorSeconds);
    }
};

Run flushedThenTimed(const std::vector<std::string> &command)
{
    ::sync();
    return timed(command, "/dev/null");
}

std::vector<std::string> inShell(const std::string &command)
{
    return {"sh", "-c", command};
}

std::string quoted(const fs::path &path)
{
    std::string text(1, '\'');
    text += path.string();
    return text += '\'';
}

// A copy of the listings at copy, made anew.
void copyTree(const fs::path &listings, const fs::path &copy)
{
    fs::remove_all(copy);
    if (std::system(("cp -r " + quoted(listings) + " " + quoted(copy)).c_str()) != 0)
        throw std::runtime_error("cannot copy the listings to " + copy.string());
}

// cp -r of the tree, then the filter's command writing into the new folder
// outName, made empty beforehand.
void timeBesideCopy(const fs::path &listings, const fs::path &folder, const std::string &outName,
                    const std::function<std::vector<std::string>(const fs::path &)> &filterInto, PairedRuns &runs)
{
    const fs::path copied = folder / "copy-out";
    const fs::path filtered = folder / outName;
    fs::remove_all(copied);
    fs::remove_all(filtered);
    fs::create_directories(filtered);
    const Run copy = flushedThenTimed({"cp", "-r", listings.string(), copied.string()});
    const Run filter = flushedThenTimed(filterInto(filtered));
    runs.add(copy, filter);
}

// One kovafilter-cli run over the tree into a new folder.
void timeFolderToFolder(const fs::path &listings, const fs::path &folder, PairedRuns &runs)
{
    timeBesideCopy(
        listings, folder, "batch-out",
        [&](const fs::path &filtered) {
            return std::vector<std::string>{KOVA_CLI_PATH, "-q", "-r", "-o", filtered.string(), listings.string()};
        },
        runs);
}

// dos2unix over a copy of the listings, in place (it writes a temporary file
// and renames it, without a backup), then kovafilter-cli in place with
// backups over another copy.
void timeInPlace(const fs::path &listings, const fs::path &folder, PairedRuns &runs)
{
    const fs::path converted = folder / "dos2unix";
    const fs::path filtered = folder / "in-place";
    copyTree(listings, converted);
    copyTree(listings, filtered);
    const Run dos2unix =
        flushedThenTimed(inShell("find " + quoted(converted) + " -name '*.lst' -exec dos2unix -q {} +"));
    const Run filter = flushedThenTimed({KOVA_CLI_PATH, "-q", "-r", "-i", "--backup", filtered.string()});
    runs.add(dos2unix, filter);
}

// A process per file, as users did before the program took many files.
void timeShellLoop(const fs::path &listings, const fs::path &folder, PairedRuns &runs)
{
    timeBesideCopy(
        listings, folder, "loop-out",
        [&](const fs::path &filtered) {
            return inShell("for f in " + quoted(listings) + "/*.lst; do " + quoted(KOVA_CLI_PATH) +
                           " --output=" + quoted(filtered) + "/\"${f##*/}\" \"$f\" || exit 1; done");
        },
        runs);
}

void printPairedRow(const char *name, const char *peer, const PairedRuns &runs)
{
    std::printf("%-34s %-9s %8.3f s %8.3f s %9.2f %9.2f\n", name, peer, median(runs.peer), median(runs.filter),
                median(runs.ratio), median(runs.processorRatio));
}

bool commandFound(const char *name)
{
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

void benchBatches(const Options &options)
{
    fs::create_directories(options.batchFolder);
    const fs::path listings = smallListings(options.batchFolder, options.smallListings);
    const fs::path shmFolder = "/dev/shm/kova-bench-batch";
    const bool inMemoryToo = fs::is_directory("/dev/shm");
    fs::path shmListings;
    if (inMemoryToo) {
        fs::create_directories(shmFolder);
        shmListings = smallListings(shmFolder, options.smallListings);
    }
    const bool withDos2unix = commandFound("dos2unix");
    PairedRuns folderToFolder;
    PairedRuns inPlace;
    PairedRuns inMemory;
    PairedRuns shellLoop;
    // A first round out of the figures warms the page cache.
    for (std::size_t round = 0; round <= options.runs; ++round) {
        PairedRuns warmUp;
        timeFolderToFolder(listings, options.batchFolder, round == 0 ? warmUp : folderToFolder);
        if (withDos2unix)
            timeInPlace(listings, options.batchFolder, round == 0 ? warmUp : inPlace);
        if (inMemoryToo)
            timeFolderToFolder(shmListings, shmFolder, round == 0 ? warmUp : inMemory);
        if (options.shellLoop)
            timeShellLoop(listings, options.batchFolder, round == 0 ? warmUp : shellLoop);
    }
    std::printf("\n%zu CR LF listings of 1 to 40 KiB, one kovafilter-cli run each against its peer, in %s\n"
                "unless told; medians of %zu runs\n\n",
                options.smallListings, options.batchFolder.c_str(), options.runs);
    std::printf("%-34s %-9s %10s %10s %9s %9s\n", "kovafilter-cli", "peer", "peer", "filter", "ratio", "(cpu)");
    printPairedRow("-r SRC -o DST", "cp -r", folderToFolder);
    if (withDos2unix)
        printPairedRow("-r -i --backup SRC", "dos2unix", inPlace);
    else
        std::printf("%-34s dos2unix not found\n", "-r -i --backup SRC");
    if (inMemoryToo)
        printPairedRow("-r SRC -o DST, in /dev/shm", "cp -r", inMemory);
    if (options.shellLoop)
        printPairedRow("once per file, from a shell loop", "cp -r", shellLoop);
    for (const fs::path &made : {options.batchFolder, shmFolder})
        for (const char *output : {"copy-out", "batch-out", "dos2unix", "in-place", "loop-out"})
            fs::remove_all(made / output);
}

// Listings of 1 to 500 KiB, spread evenly on a log scale, cut at line ends
// from one generated listing, as a tree of real listings and sources; made
// once and kept while their count stays the same.
fs::path listingTree(const fs::path &folder, std::size_t count)
{
    const fs::path made = folder / ("tree-" + std::to_string(count));
    if (fs::exists(made / "complete"))
        return made;
    fs::remove_all(made);
    fs::create_directories(made);
    const fs::path whole = listing(folder / "tree-source.lst", 64 * kMebibyte, "\r\n");
    std::ifstream in(whole, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::mt19937 random(300);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto size = static_cast<std::size_t>(1024.0 * std::pow(500.0, std::uniform_real_distribution<>(0, 1)(random)));
        if (at + size >= text.size())
            at = 0;
        const std::size_t end = text.find('\n', at + size) + 1;
        std::ofstream(made / ("part" + std::to_string(i) + ".lst"), std::ios::binary) << text.substr(at, end - at);
        at = end;
    }
    fs::remove(whole);
    std::ofstream(made / "complete");
    return made;
}

// Another program's writes left in the page cache, as a download or a copy
// leaves them: a new file each time, never synced (ext4 writes a file
// truncated and written again at once, so the old one is removed first).
void leaveUnwritten(const fs::path &folder, std::size_t mebibytes)
{
    const fs::path other = folder / "other-program.dat";
    fs::remove(other);
    ::sync();
    if (mebibytes > 0
        && std::system(("dd if=/dev/zero of=" + quoted(other) + " bs=1M count=" + std::to_string(mebibytes) +
                        " status=none")
                           .c_str()) != 0)
        throw std::runtime_error("dd failed in " + folder.string());
}

// cp -r of the tree then sync -f on the copy, and kovafilter-cli folder to
// folder, each started just after unwritten MiB were left on the disk.
void timeTreeRound(const fs::path &tree, const fs::path &folder, std::size_t unwritten, PairedRuns &runs)
{
    const fs::path copied = folder / "tree-copy";
    const fs::path filtered = folder / "tree-out";
    fs::remove_all(copied);
    fs::remove_all(filtered);
    fs::create_directories(filtered);
    leaveUnwritten(folder, unwritten);
    const Run copy = timed(inShell("cp -r " + quoted(tree) + " " + quoted(copied) + " && sync -f " + quoted(copied)),
                           "/dev/null");
    leaveUnwritten(folder, unwritten);
    const Run filter = timed({KOVA_CLI_PATH, "-q", "-r", "-o", filtered.string(), tree.string()}, "/dev/null");
    leaveUnwritten(folder, 0);
    runs.add(copy, filter);
}

void benchTree(const Options &options)
{
    fs::create_directories(options.batchFolder);
    const fs::path tree = listingTree(options.batchFolder, options.treeFiles);
    PairedRuns quiet;
    PairedRuns underUnwritten;
    for (std::size_t round = 0; round <= options.runs; ++round) {
        PairedRuns warmUp;
        timeTreeRound(tree, options.batchFolder, 0, round == 0 ? warmUp : quiet);
        timeTreeRound(tree, options.batchFolder, options.dirtyMebibytes, round == 0 ? warmUp : underUnwritten);
    }
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(tree))
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    std::printf("\n%zu CR LF listings of 1 to 500 KiB (%.1f MiB), folder to folder in %s; medians of %zu runs\n\n",
                options.treeFiles, static_cast<double>(bytes) / kMebibyte, options.batchFolder.c_str(), options.runs);
    std::printf("%-34s %-9s %10s %10s %9s %9s\n", "kovafilter-cli -r SRC -o DST", "peer", "peer", "filter", "ratio",
                "(cpu)");
    printPairedRow("tree", "cp+sync", quiet);
    const std::string loaded = "tree, " + std::to_string(options.dirtyMebibytes) + " MiB unwritten by another";
    printPairedRow(loaded.c_str(), "cp+sync", underUnwritten);
    std::printf("\nfilter with / without the unwritten data: %.2f\n",
                median(underUnwritten.filter) / median(quiet.filter));
    for (const char *output : {"tree-copy", "tree-out"})
        fs::remove_all(options.batchFolder / output);
}

// --preview over the listing against grep printing the same lines by number,
// the same keywords ignoring ASCII case, byte by byte as the filter reads
// (in the C locale: in UTF-8 grep takes a Latin-1 listing for a binary file);
// both into a file beside the input (grep stops at the first line found when
// its output is /dev/null).
void benchPreview(const fs::path &input, const fs::path &keywords, std::size_t runs)
{
    const fs::path output = input.string() + ".found";
    PairedRuns preview;
    for (std::size_t round = 0; round <= runs; ++round) {
        const Run grep = timed({"env", "LC_ALL=C", "grep", "-n", "-i", "-F", "-f", keywords.string(), input.string()}, output);
        const Run filter = timed({KOVA_CLI_PATH, "--preview", input.string()}, output);
        if (round > 0)
            preview.add(grep, filter);
    }
    fs::remove(output);
    printPairedRow("--preview", "grep", preview);
}

int bench(const std::string &self, const Options &options)
{
    fs::create_directories(options.folder);
    const fs::path &folder = options.folder;
    const std::size_t listingBytes = options.listingMebibytes * kMebibyte;
    const fs::path crLfListing = listing(folder / "listing-crlf.lst", listingBytes, "\r\n");
    const fs::path lfListing = listing(folder / "listing-lf.lst", listingBytes, "\n");
    const fs::path line = singleLine(folder / "single-line.lst", options.lineMebibytes * kMebibyte);
    const fs::path keywords = keywordFile(folder / "keywords.txt", kova::bench::longKeywordList());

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
    std::printf("\n20000 keywords / default list: %.2f\n\n", manyKeywords.filter / crLf.filter);
    std::printf("%-34s %-9s %10s %10s %9s %9s\n", "kovafilter-cli", "peer", "peer", "filter", "ratio", "(cpu)");
    benchPreview(crLfListing, keywordFile(folder / "default-keywords.txt", kova::defaultKeywords()), options.runs);
    if (options.treeFiles > 0)
        benchTree(options);
    if (options.smallListings > 0)
        benchBatches(options);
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
