#pragma once
// The text the benchmarks filter: listing lines of one shape, their markers
// taken from the default keywords, and a long keyword list.

#include "filter/keywordlist.h"
#include "text/textlist.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kova::bench {

// 20 000 keywords: see longKeywordList.
inline constexpr std::size_t kLongListLength = 20000;

// A default marker, one in four in lower case.
inline std::string marker(std::minstd_rand &random)
{
    const std::vector<std::string> &defaults = defaultKeywords().lines();
    std::string text = defaults[random() % defaults.size()];
    if (random() % 4 == 0)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// One listing line, without its line end: address, code bytes, label,
// instruction and comment; one line in ten carries a marker.
inline std::string listingLine(std::minstd_rand &random, unsigned address)
{
    static const char *const kInstructions[] = {"LD   A,B", "CALL INIT",  "JP   NZ,BOUCLE",
                                                "PUSH HL",  "OUT  (C),A", "NOP"};
    static const char *const kComments[] = {"remise \xE0 z\xE9ro", "lecture du port", "boucle d'attente", "sauvegarde"};
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%04X %02lX %02lX         ", address & 0xFFFF, random() & 0xFF,
                  random() & 0xFF);
    std::string line = prefix;
    if (random() % 5 == 0)
        line += "ETIQ" + std::to_string(address % 1000) + ":";
    line.resize(30, ' ');
    line += kInstructions[random() % std::size(kInstructions)];
    line.resize(48, ' ');
    line += "; ";
    if (random() % 10 == 0)
        line += marker(random) + " ";
    return line + kComments[random() % std::size(kComments)];
}

// "\K26;" and on, then the default keywords, kLongListLength in all: every
// marker of a listing is a candidate for all of them, so a matcher that
// tried the keywords one by one would try them all at every marker.
inline TextList longKeywordList()
{
    TextList keywords;
    const std::vector<std::string> &defaults = defaultKeywords().lines();
    for (std::size_t i = defaults.size(); i < kLongListLength; ++i)
        keywords.append("\\K" + std::to_string(i) + ";");
    for (const std::string &keyword : defaults)
        keywords.append(keyword);
    return keywords;
}

} // namespace kova::bench
