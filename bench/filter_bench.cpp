// Filters a generated listing and copies the same file with a plain block
// loop, side by side, so their ratio holds on any machine. The listing's size
// in MiB comes from KOVA_BENCH_MIB (256 by default); its folder from
// KOVA_BENCH_DIR (the system's temporary folder by default).

#include "filter/filterpass.h"
#include "filter/keywordlist.h"
#include "text/exceptions.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
            chunk += listingLine(random, kova::DefaultKeywords(), address++);
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
}

// What cat does: read a block, write it, until the end.
void plainCopy(const fs::path &from, const fs::path &to)
{
    fs::remove(to);
    kova::InputFile input(from.string());
    std::FILE *output = std::fopen(to.c_str(), "wb");
    std::setvbuf(output, nullptr, _IONBF, 0);
    std::vector<char> block(kova::kBlockSize);
    while (const std::size_t count = input.read(block.data(), block.size()))
        std::fwrite(block.data(), 1, count, output);
    std::fclose(output);
}

double secondsOf(const auto &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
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
    const std::size_t bytes = listingMebibytes() << 20;
    if (!fs::exists(listing) || fs::file_size(listing) < bytes)
        writeListing(listing, bytes);
    plainCopy(listing, folder / "warm.copy");

    const long baseline = peakResidentKibibytes();
    double copySeconds = 0;
    double filterSeconds = 0;
    for (auto _ : state) {
        copySeconds += secondsOf([&] { plainCopy(listing, folder / "plain.copy"); });
        const double seconds = secondsOf([&] {
            kova::FilterFile(folder.string(), "listing.lst", folder.string(), "listing_lst.lst", kova::DefaultKeywords());
        });
        filterSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["MiB"] = static_cast<double>(fs::file_size(listing) >> 20);
    state.counters["copy_s"] = copySeconds / runs;
    state.counters["filter_s"] = filterSeconds / runs;
    state.counters["ratio"] = filterSeconds / copySeconds;
    state.counters["peak_MiB"] = static_cast<double>(peakResidentKibibytes() - baseline) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fs::file_size(listing)));
    for (const char *name : {"warm.copy", "plain.copy", "listing_lst.lst"})
        fs::remove(folder / name);
}

BENCHMARK(FilterVersusCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
