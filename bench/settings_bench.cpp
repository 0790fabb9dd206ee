// Opens generated settings files over the window's defaults, in four shapes,
// each at three sizes so that the growth with the size shows: one KEYWORD
// section of many entries, many small sections, one long value, and the
// defaults' own section grown long (merged entry by entry with the defaults).
// The files go to KOVA_BENCH_DIR (the system's temporary folder by default).

#include "settings/settingsfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

const kova::TextList kDefaults{"[KOVAFILTER]",         "Path src. File=./",      "Path dest. File=./",
                               "New file ext=.lst",    "Dest name modified=false", "Filter=*.LST;*.TXT;*.ASM",
                               "Exit after job=False", ""};

fs::path benchFolder()
{
    const char *value = std::getenv("KOVA_BENCH_DIR");
    fs::path folder = fs::path(value ? value : fs::temp_directory_path().string()) / "kova-bench-settings";
    fs::create_directories(folder);
    return folder;
}

std::string keywordSection(long entries)
{
    std::string text = "[KOVAFILTER]\r\nExit after job=True\r\n\r\n[KEYWORD]\r\n";
    for (long i = 0; i < entries; ++i)
        text += std::to_string(i) + "=\\MARQUE" + std::to_string(i) + ";\r\n";
    return text;
}

std::string manySections(long sections)
{
    std::string text = "[KOVAFILTER]\r\nExit after job=True\r\n";
    for (long i = 0; i < sections; ++i)
        text += "\r\n[Projet " + std::to_string(i) + "]\r\nDossier=/données/projet " + std::to_string(i)
                + "\r\nExtension=.lst\r\n";
    return text;
}

std::string longValue(long bytes)
{
    std::string value;
    while (static_cast<long>(value.size()) < bytes)
        value += "/données/sous-dossier";
    return "[KOVAFILTER]\r\nPath Find File=" + value + "\r\nExit after job=True\r\n";
}

std::string longDefaultSection(long entries)
{
    std::string text = "[KOVAFILTER]\r\nExit after job=True\r\n";
    for (long i = 0; i < entries; ++i)
        text += "Option " + std::to_string(i) + "=valeur " + std::to_string(i) + "\r\n";
    return text;
}

// The file is written once per shape and size, outside the time.
void openSettings(benchmark::State &state, const std::string &shape, std::function<std::string(long)> content)
{
    const fs::path path = benchFolder() / (shape + "-" + std::to_string(state.range(0)) + ".ini");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content(state.range(0));
    for (auto _ : state) {
        kova::SettingsFile settings;
        settings.defaults().assign(kDefaults);
        benchmark::DoNotOptimize(settings.open(path.string()));
        // Nothing is to be written back when the object goes.
        settings.setModified(false);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    fs::remove(path);
}

void OpenKeywordSection(benchmark::State &state)
{
    openSettings(state, "keywords", keywordSection);
}

void OpenManySections(benchmark::State &state)
{
    openSettings(state, "sections", manySections);
}

void OpenLongValue(benchmark::State &state)
{
    openSettings(state, "value", longValue);
}

void OpenLongDefaultSection(benchmark::State &state)
{
    openSettings(state, "merged", longDefaultSection);
}

BENCHMARK(OpenKeywordSection)->Arg(2'000)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenManySections)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLongValue)->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLongDefaultSection)->Arg(2'000)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
