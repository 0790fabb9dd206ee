/*
 * Builds the French phrases from the bottom up: a number is grouped, then joined to its word, then
 * to other phrases.
 */
#include "reports/summarytext.h"

#include <algorithm>

namespace kova {

std::string groupedNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Works from the right, so an insertion leaves the places still to visit unmoved: "1234567"
    // gets a blank at 4, then at 1.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ' ');
    return digits;
}

std::string countText(std::uint64_t count, const std::string &singular, const std::string &plural)
{
    return groupedNumber(count) + ' ' + (count >= 2 ? plural : singular);
}

std::string cutLinesText(std::uint64_t lines)
{
    return countText(lines, "coupée", "coupées");
}

std::string summaryText(const FilterResult &result)
{
    return countText(result.lines, "ligne", "lignes") + ", " + cutLinesText(result.cut.lines);
}

std::string keywordUseText(std::uint64_t cut, std::uint64_t found)
{
    if (found == 0)
        return "jamais retenu";
    std::string text = cutLinesText(cut);
    // The test also keeps the unsigned difference from wrapping.
    if (found > cut)
        text += ", " + groupedNumber(found - cut) + " en début de ligne";
    return text;
}

} // namespace kova
