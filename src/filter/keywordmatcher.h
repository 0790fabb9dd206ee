#pragma once
// Where a line starts: at the leftmost occurrence of any keyword, compared
// with ASCII letters upper-cased (other bytes, accented letters included,
// must be equal); at 0 when no keyword occurs. Empty keywords never occur,
// nor do keywords holding a CR, an LF or a Ctrl-Z, which no line holds.
// Candidates are found by their first byte, so a text is scanned once
// whatever the number of keywords; at a candidate, one walk down a trie of
// the keywords finds all those that start there, one table look-up a byte,
// so a long list costs a few steps more, not one comparison per keyword.

#include "text/textlist.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

private:
    friend class KeywordSearch;

    struct Keyword
    {
        std::string upperCased;
        std::size_t index;
    };

    // A trie of the keywords in two arrays, each node a cell: the children
    // of a node are at its childBase plus the class of their byte, and the
    // cell there is its child only when its parent says so. The children of
    // all nodes are laid over one another in one array, as compact as a
    // list of children, yet a step costs one look-up.
    struct Cell
    {
        std::uint32_t parent;
        std::uint32_t childBase;
    };
    static constexpr std::uint32_t kNoParent = UINT32_MAX;

    // Of a text byte, upper-cased: 1 and up when a keyword holds it; 0 when
    // none does.
    using ByteClasses = std::array<std::uint8_t, 256>;

    void buildTrie(const std::vector<Keyword> &sorted);
    // Fills m_classOfByte; the number of classes, 0 included.
    int classifyBytes(const std::vector<Keyword> &sorted);
    // The cell from which children of these classes, in increasing order,
    // all fall on free cells, which it takes for parent.
    std::uint32_t placeChildren(const std::vector<std::uint8_t> &classes, std::uint32_t parent,
                                std::size_t &firstFree);
    // The first listed keyword found at position, or kNoKeyword.
    std::size_t keywordAt(std::string_view text, std::size_t position) const;

    ByteClasses m_classOfByte{};
    std::vector<Cell> m_cells;
    // Of each node, the first listed keyword ending on the way to it: where
    // a walk stops, all those were found.
    std::vector<std::size_t> m_firstKeywordOnPath;
    // The text bytes that can begin a keyword: both cases of a letter.
    std::vector<char> m_firstBytes;
    std::array<bool, 256> m_beginsKeyword{};
};

// Finds the keywords of a text of many lines one after the other, each byte
// looked at once: the text is searched from places that never go back.
class KeywordSearch
{
public:
    static constexpr std::size_t kNotFound = std::string_view::npos;

    KeywordSearch(const KeywordMatcher &matcher, std::string_view text);

    // The leftmost keyword at or after from (no less than the last from
    // given); its start is kNotFound when there is none.
    KeywordMatch next(std::size_t from);

private:
    // Up to this many distinct first bytes, one memchr each beats a
    // byte-by-byte table walk.
    static constexpr std::size_t kMostSearchedFirstBytes = 4;

    std::size_t nextCandidate(std::size_t from);
    std::size_t nextCandidateBySearching(std::size_t from);
    std::size_t nextCandidateByTable(std::size_t from) const;

    const KeywordMatcher &m_matcher;
    std::string_view m_text;
    // Of each first byte searched, its next place found so far.
    std::array<std::size_t, kMostSearchedFirstBytes> m_nextFirstByte{};
};

} // namespace kova
