#pragma once
// What a run did, in the French words every front end shows alike
// ("1 204 lignes, 87 coupées").

#include "filter/filterpass.h"

#include <cstdint>
#include <string>

namespace kova {

// The number with its thousands set apart by blanks: "1 204".
std::string groupedNumber(std::uint64_t number);

// The count with its word, in the plural from 2 on, as French says it:
// "0 ligne", "1 204 lignes".
std::string countText(std::uint64_t count, const std::string &singular, const std::string &plural);

// The lines cut: "87 coupées".
std::string cutLinesText(std::uint64_t lines);

// "1 204 lignes, 87 coupées".
std::string summaryText(const FilterResult &result);

// What a keyword did in a preview: the lines it cut, and those it starts
// (found first on the line, it cuts nothing): "87 coupées, 3 en début de
// ligne". found counts both. A keyword that no line starts at, cut or not,
// is "jamais retenu": the text lacks it, or another keyword always comes
// first or at the same place before it in the list.
std::string keywordUseText(std::uint64_t cut, std::uint64_t found);

} // namespace kova
