#include "reports/summarytext.h"

#include <algorithm>

namespace kova {

std::string groupedNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ' ');
    return digits;
}

std::string countText(std::uint64_t count, const std::string &singular, const std::string &plural)
{
    return groupedNumber(count) + ' ' + (count >= 2 ? plural : singular);
}

std::string summaryText(const FilterResult &result)
{
    return countText(result.lines, "ligne", "lignes") + ", " + countText(result.cut.lines, "coupée", "coupées");
}

} // namespace kova
