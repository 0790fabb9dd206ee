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

// Where a line starts, and by which keyword: its place in the list given to
// the matcher. Of keywords found at the same place, the first listed counts.
struct KeywordMatch
{
    static constexpr std::size_t kNoKeyword = static_cast<std::size_t>(-1);

    std::size_t start = 0;
    std::size_t keyword = kNoKeyword;
};

class KeywordMatcher
{
public:
    explicit KeywordMatcher(const TextList &keywords);

    KeywordMatch find(std::string_view line) const;
    std::size_t lineStart(std::string_view line) const { return find(line).start; }

private:
    struct Keyword
    {
        std::string upperCased;
        std::size_t index;
    };

    KeywordMatch findBySearchingOneFirstByte(std::string_view line) const;
    KeywordMatch findBySearchingFirstBytes(std::string_view line) const;
    KeywordMatch findByTable(std::string_view line) const;
    // The keyword found at position, or kNoKeyword.
    std::size_t keywordAt(std::string_view line, std::size_t position) const;

    // Upper-cased keywords, grouped by their first byte, in list order.
    std::array<std::vector<Keyword>, 256> m_keywordsByFirstByte;
    // The line bytes that can begin a keyword: both cases of a letter.
    std::vector<char> m_firstBytes;
    std::array<bool, 256> m_beginsKeyword{};
};

} // namespace kova
