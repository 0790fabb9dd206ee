// KeywordSearch alone, in memory, as the filter pass drives it: from each
// keyword found on to the next line. Two texts: a listing whose line in ten
// holds a marker (bytes/s is the figure to compare with a copy), and markers
// alone, one after the other, where the time is mostly that of the walks
// down the keywords ("marker" is the time per keyword found). Each with the
// default list and with 20 000 keywords of the same first byte.

#include "filter/keywordlist.h"
#include "filter/keywordmatcher.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace {

constexpr std::size_t kTextBytes = std::size_t{8} << 20;
constexpr int kLongListLength = 20000;

// "\K26;" and on, then the default keywords: every marker of the text is a
// candidate for all of them.
kova::TextList longKeywordList()
{
    kova::TextList keywords;
    const std::vector<std::string> &defaults = kova::defaultKeywords().lines();
    for (int i = static_cast<int>(defaults.size()); i < kLongListLength; ++i)
        keywords.append("\\K" + std::to_string(i) + ";");
    for (const std::string &keyword : defaults)
        keywords.append(keyword);
    return keywords;
}

const kova::TextList &keywordList(std::int64_t longList)
{
    static const kova::TextList longList_ = longKeywordList();
    return longList ? longList_ : kova::defaultKeywords();
}

// A default marker, one in four in lower case.
std::string marker(std::minstd_rand &random)
{
    const std::vector<std::string> &defaults = kova::defaultKeywords().lines();
    std::string text = defaults[random() % defaults.size()];
    if (random() % 4 == 0)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// Address, code bytes, instruction, comment; a marker in one line of ten.
std::string listingLine(std::minstd_rand &random, unsigned address)
{
    static const char *const kInstructions[] = {"LD   A,B", "CALL INIT", "JP   NZ,BOUCLE", "PUSH HL", "NOP"};
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%04X %02lX %02lX         ", address & 0xFFFF, random() & 0xFF,
                  random() & 0xFF);
    std::string line = prefix;
    line += kInstructions[random() % std::size(kInstructions)];
    line.resize(48, ' ');
    line += "; ";
    if (random() % 10 == 0)
        line += marker(random) + " ";
    return line + "remise \xE0 z\xE9ro\r\n";
}

const std::string &listing()
{
    static const std::string text = [] {
        std::minstd_rand random(2024);
        std::string lines;
        for (unsigned address = 0; lines.size() < kTextBytes; ++address)
            lines += listingLine(random, address);
        return lines;
    }();
    return text;
}

const std::string &markersOnly()
{
    static const std::string text = [] {
        std::minstd_rand random(2024);
        std::string lines;
        while (lines.size() < kTextBytes)
            lines += marker(random) + "\n";
        return lines;
    }();
    return text;
}

void searchAll(benchmark::State &state, const std::string &text)
{
    const kova::KeywordMatcher matcher(keywordList(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        kova::KeywordSearch search(matcher, text);
        found = 0;
        for (kova::KeywordMatch match = search.next(0); match.start != kova::KeywordSearch::kNotFound;
             match = search.next(text.find('\n', match.start) + 1))
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["marker"] = benchmark::Counter(static_cast<double>(found * state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Listing(benchmark::State &state)
{
    searchAll(state, listing());
}

void BM_MarkersOnly(benchmark::State &state)
{
    searchAll(state, markersOnly());
}

} // namespace

BENCHMARK(BM_Listing)->ArgName("longList")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkersOnly)->ArgName("longList")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
