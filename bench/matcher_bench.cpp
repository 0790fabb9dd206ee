// KeywordSearch alone, in memory, as the filter pass drives it: from each
// keyword found on to the next line. Two texts: a listing whose line in ten
// holds a marker (bytes/s is the figure to compare with a copy), and markers
// alone, one after the other, where the time is mostly that of the walks
// down the keywords ("marker" is the time per keyword found). Each with the
// default list and with 20 000 keywords of the same first byte.

#include "listingtext.h"

#include "filter/keywordlist.h"
#include "filter/keywordmatcher.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr std::size_t kTextBytes = std::size_t{8} << 20;

using kova::bench::listingLine;
using kova::bench::marker;

const kova::TextList &keywordList(std::int64_t longList)
{
    static const kova::TextList longList_ = kova::bench::longKeywordList();
    return longList ? longList_ : kova::defaultKeywords();
}

const std::string &listing()
{
    static const std::string text = [] {
        std::minstd_rand random(2024);
        std::string lines;
        for (unsigned address = 0; lines.size() < kTextBytes; ++address)
            lines += listingLine(random, address) + "\r\n";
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
