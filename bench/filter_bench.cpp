// Filters a generated listing and copies the same file with a plain block
// loop and with cat, side by side, so their ratios hold on any machine. The listing's size
// in MiB comes from KOVA_BENCH_MIB (256 by default); its folder from
// KOVA_BENCH_DIR (the system's temporary folder by default).

#include "filter/filterpass.h"
#include "filter/keywordlist.h"
#include "text/exceptions.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::size_t listingMebibytes()
{
    const char *value = std::getenv("KOVA_BENCH_MIB");
    return value ? std::strtoul(value, nullptr, 10) : 256;
}

fs::path benchFolder()
{
    const char *value = std::getenv("KOVA_BENCH_DIR");
    fs::path folder = fs::path(value ? value : fs::temp_directory_path().string()) / "kova-bench-filter";
    fs::create_directories(folder);
    return folder;
}

// One listing line: address, code bytes, label, instruction and comment; one
// line in ten carries a marker, one marker in four in lower case.
std::string listingLine(std::minstd_rand &random, const kova::TextList &keywords, unsigned address)
{
    static const char *const kInstructions[] = {"LD   A,B", "CALL INIT", "JP   NZ,BOUCLE", "PUSH HL", "OUT  (C),A", "NOP"};
    static const char *const kComments[] = {"remise à zéro", "lecture du port", "boucle d'attente", "sauvegarde"};
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%04X %02lX %02lX         ", address & 0xFFFF, random() & 0xFF, random() & 0xFF);
    std::string line = prefix;
    if (random() % 5 == 0)
        line += "ETIQ" + std::to_string(address % 1000) + ":";
    line.resize(30, ' ');
    line += kInstructions[random() % std::size(kInstructions)];
    line.resize(48, ' ');
    line += "; ";
    if (random() % 10 == 0) {
        std::string marker = keywords.at(static_cast<int>(random() % static_cast<unsigned>(keywords.count())));
        if (random() % 4 == 0)
            for (char &c : marker)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        line += marker + " ";
    }
    line += kComments[random() % std::size(kComments)];
    return line + "\r\n";
}

void writeListing(const fs::path &path, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::minstd_rand random(2024);
    std::string chunk;
    unsigned address = 0;
    for (std::size_t written = 0; written < bytes; written += chunk.size()) {
        chunk.clear();
        while (chunk.size() < kova::kBlockSize)
            chunk += listingLine(random, kova::defaultKeywords(), address++);
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
}

// What cat does: read a block, write it, until the end.
void plainCopy(const fs::path &from, const fs::path &to)
{
    kova::platform::InputFile input(from.string());
    std::FILE *output = std::fopen(to.c_str(), "wb");
    std::setvbuf(output, nullptr, _IONBF, 0);
    std::vector<char> block(kova::kBlockSize);
    while (const std::size_t count = input.read(block.data(), block.size()))
        std::fwrite(block.data(), 1, count, output);
    std::fclose(output);
}

// cat itself, which may copy inside the kernel without passing the bytes
// through the program.
void catCopy(const fs::path &from, const fs::path &to)
{
    const std::string command = "cat '" + from.string() + "' > '" + to.string() + "'";
    if (std::system(command.c_str()) != 0)
        throw kova::Exception("cat a échoué");
}

void filterCopy(const fs::path &from, const fs::path &to)
{
    kova::FilterFile(from.parent_path().string(), from.filename().string(), to.parent_path().string(),
                     to.filename().string(), kova::defaultKeywords());
}

// Every run writes a new file: removing the old one, which frees its pages,
// and writing back what earlier runs left dirty are left out of the time.
double secondsToWrite(void (*copy)(const fs::path &, const fs::path &), const fs::path &from, const fs::path &to)
{
    fs::remove(to);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    copy(from, to);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peakResidentKibibytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void FilterVersusCopy(benchmark::State &state)
{
    const fs::path folder = benchFolder();
    const fs::path listing = folder / "listing.lst";
    // A listing left by an earlier run of the same size is used again.
    if (!fs::exists(listing) || fs::file_size(listing) >> 20 != listingMebibytes())
        writeListing(listing, listingMebibytes() << 20);
    const fs::path copied = folder / "plain.copy";
    const fs::path catted = folder / "cat.copy";
    const fs::path filtered = folder / "listing_lst.lst";

    // One round out of the time warms the page cache, and the filter's first
    // run shows its peak memory.
    const long baseline = peakResidentKibibytes();
    secondsToWrite(filterCopy, listing, filtered);
    const long filterPeak = peakResidentKibibytes() - baseline;
    secondsToWrite(plainCopy, listing, copied);
    secondsToWrite(catCopy, listing, catted);

    double copySeconds = 0;
    double catSeconds = 0;
    double filterSeconds = 0;
    for (auto _ : state) {
        copySeconds += secondsToWrite(plainCopy, listing, copied);
        catSeconds += secondsToWrite(catCopy, listing, catted);
        const double seconds = secondsToWrite(filterCopy, listing, filtered);
        filterSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["MiB"] = static_cast<double>(fs::file_size(listing) >> 20);
    state.counters["copy_s"] = copySeconds / runs;
    state.counters["cat_s"] = catSeconds / runs;
    state.counters["filter_s"] = filterSeconds / runs;
    state.counters["ratio"] = filterSeconds / copySeconds;
    state.counters["ratio_cat"] = filterSeconds / catSeconds;
    state.counters["peak_MiB"] = static_cast<double>(filterPeak) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fs::file_size(listing)));
    for (const fs::path &output : {copied, catted, filtered})
        fs::remove(output);
}

BENCHMARK(FilterVersusCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
