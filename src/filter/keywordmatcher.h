#pragma once
// Where a line starts: at the leftmost occurrence of any keyword, compared
// with ASCII letters upper-cased (other bytes, accented letters included,
// must be equal); at 0 when no keyword occurs. Empty keywords never occur.
// Candidates are found by their first byte, so a line is scanned once or a
// few times whatever the number of keywords.

#include "text/textlist.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

class KeywordMatcher
{
public:
    explicit KeywordMatcher(const TextList &keywords);

    std::size_t lineStart(std::string_view line) const;

private:
    std::size_t lineStartBySearchingOneFirstByte(std::string_view line) const;
    std::size_t lineStartBySearchingFirstBytes(std::string_view line) const;
    std::size_t lineStartByTable(std::string_view line) const;
    bool keywordAt(std::string_view line, std::size_t position) const;

    // Upper-cased keywords, grouped by their first byte.
    std::array<std::vector<std::string>, 256> m_keywordsByFirstByte;
    // The line bytes that can begin a keyword: both cases of a letter.
    std::vector<char> m_firstBytes;
    std::array<bool, 256> m_beginsKeyword{};
};

} // namespace kova
