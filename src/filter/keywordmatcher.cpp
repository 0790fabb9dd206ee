#include "filter/keywordmatcher.h"

#include "text/bytetext.h"

#include <algorithm>
#include <deque>

namespace kova {

namespace {

unsigned char byteIndex(char c)
{
    return static_cast<unsigned char>(c);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// No line holds a CR, an LF or a Ctrl-Z.
bool canOccurInALine(const std::string &keyword)
{
    return !keyword.empty() && keyword.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string::npos;
}

} // namespace

KeywordMatcher::KeywordMatcher(const TextList &keywords)
{
    std::vector<Keyword> sorted;
    const std::vector<std::string> &list = keywords.lines();
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (canOccurInALine(list[index]))
            sorted.push_back({asciiUpper(list[index]), index});
    }
    // Byte order as std::string compares, unsigned; of equal texts the first
    // listed comes first and alone stays.
    std::sort(sorted.begin(), sorted.end(), [](const Keyword &a, const Keyword &b) {
        return a.upperCased != b.upperCased ? a.upperCased < b.upperCased : a.index < b.index;
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const Keyword &a, const Keyword &b) { return a.upperCased == b.upperCased; }),
                 sorted.end());
    for (const Keyword &keyword : sorted) {
        const char first = keyword.upperCased.front();
        for (const char textByte : {first, asciiLower(first)}) {
            if (!m_beginsKeyword[byteIndex(textByte)]) {
                m_beginsKeyword[byteIndex(textByte)] = true;
                m_firstBytes.push_back(textByte);
            }
        }
    }
    buildTrie(sorted);
}

// Breadth first, without recursion, so a long keyword needs no deep stack:
// each node takes the sorted keywords that share its bytes and hands each
// group with one next byte in common to a child.
void KeywordMatcher::buildTrie(const std::vector<Keyword> &sorted)
{
    struct Pending
    {
        std::uint32_t cell;
        std::vector<Keyword>::const_iterator first;
        std::vector<Keyword>::const_iterator last;
        std::size_t depth;
        std::size_t keywordOnPath;
    };
    const int classCount = classifyBytes(sorted);
    m_cells.push_back({kNoParent, 0});
    m_firstKeywordOnPath.push_back(KeywordMatch::kNoKeyword);
    std::deque<Pending> pending{{0, sorted.cbegin(), sorted.cend(), 0, KeywordMatch::kNoKeyword}};
    // Single children are placed from here on: any class fits in a free
    // cell at or after it, and the root's cell, which has no parent, is
    // before it.
    std::size_t firstFree = static_cast<std::size_t>(classCount);
    std::vector<std::uint8_t> classes;
    std::vector<Pending> children;
    for (; !pending.empty(); pending.pop_front()) {
        Pending here = pending.front();
        // A keyword that ends here sorts before the longer ones it begins.
        if (here.first != here.last && here.first->upperCased.size() == here.depth)
            here.keywordOnPath = std::min(here.keywordOnPath, (here.first++)->index);
        m_firstKeywordOnPath[here.cell] = here.keywordOnPath;
        classes.clear();
        children.clear();
        while (here.first != here.last) {
            const char next = here.first->upperCased[here.depth];
            const auto groupEnd = std::partition_point(
                here.first, here.last, [&](const Keyword &k) { return k.upperCased[here.depth] == next; });
            classes.push_back(m_classOfByte[byteIndex(next)]);
            children.push_back({0, here.first, groupEnd, here.depth + 1, here.keywordOnPath});
            here.first = groupEnd;
        }
        if (classes.empty())
            continue;
        const std::uint32_t childBase = placeChildren(classes, here.cell, firstFree);
        m_cells[here.cell].childBase = childBase;
        for (std::size_t i = 0; i < children.size(); ++i) {
            children[i].cell = childBase + classes[i];
            pending.push_back(children[i]);
        }
    }
    // Every base is below the size, leaves' 0 included: a step from any
    // node, whatever the byte, stays in the array.
    m_cells.resize(m_cells.size() + static_cast<std::size_t>(classCount), {kNoParent, 0});
}

// Classes in byte order, so that the children of a node, made in byte order,
// have increasing classes.
int KeywordMatcher::classifyBytes(const std::vector<Keyword> &sorted)
{
    std::array<bool, 256> held{};
    for (const Keyword &keyword : sorted) {
        for (const char c : keyword.upperCased)
            held[byteIndex(c)] = true;
    }
    // At most 256 bytes less 26 lower-case letters and the line ends: the
    // classes fit in a byte.
    ByteClasses classOfUpperCased{};
    int classCount = 1;
    for (std::size_t byte = 0; byte < held.size(); ++byte) {
        if (held[byte])
            classOfUpperCased[byte] = static_cast<std::uint8_t>(classCount++);
    }
    for (std::size_t byte = 0; byte < held.size(); ++byte)
        m_classOfByte[byte] = classOfUpperCased[byteIndex(asciiUpper(static_cast<char>(byte)))];
    return classCount;
}

// A single child, as most nodes have, takes the first free cell, and so
// fills the holes the others leave; several children go past the last cell,
// where they all fit without a search.
std::uint32_t KeywordMatcher::placeChildren(const std::vector<std::uint8_t> &classes, std::uint32_t parent,
                                            std::size_t &firstFree)
{
    const auto isFree = [&](std::size_t cell) {
        return cell >= m_cells.size() || m_cells[cell].parent == kNoParent;
    };
    while (!isFree(firstFree))
        ++firstFree;
    const std::size_t base = classes.size() == 1
                                 ? firstFree - classes.front()
                                 : std::max(m_cells.size(), std::size_t{classes.front()}) - classes.front();
    m_cells.resize(std::max(m_cells.size(), base + classes.back() + 1), {kNoParent, 0});
    m_firstKeywordOnPath.resize(m_cells.size(), KeywordMatch::kNoKeyword);
    for (const std::uint8_t c : classes)
        m_cells[base + c].parent = parent;
    return static_cast<std::uint32_t>(base);
}

KeywordMatch KeywordMatcher::find(std::string_view line) const
{
    const KeywordMatch match = KeywordSearch(*this, line).next(0);
    return match.keyword == KeywordMatch::kNoKeyword ? KeywordMatch{} : match;
}

std::size_t KeywordMatcher::keywordAt(std::string_view text, std::size_t position) const
{
    std::uint32_t node = 0;
    for (; position < text.size(); ++position) {
        const std::uint32_t next = m_cells[node].childBase + m_classOfByte[byteIndex(text[position])];
        if (m_cells[next].parent != node)
            break;
        node = next;
    }
    return m_firstKeywordOnPath[node];
}

KeywordSearch::KeywordSearch(const KeywordMatcher &matcher, std::string_view text)
    : m_matcher(matcher)
    , m_text(text)
{
    if (matcher.m_firstBytes.size() > kMostSearchedFirstBytes)
        return;
    for (std::size_t i = 0; i < matcher.m_firstBytes.size(); ++i)
        m_nextFirstByte[i] = text.find(matcher.m_firstBytes[i]);
}

KeywordMatch KeywordSearch::next(std::size_t from)
{
    for (std::size_t candidate = nextCandidate(from); candidate != kNotFound;
         candidate = nextCandidate(candidate + 1)) {
        if (const std::size_t keyword = m_matcher.keywordAt(m_text, candidate); keyword != KeywordMatch::kNoKeyword)
            return {candidate, keyword};
    }
    return {kNotFound, KeywordMatch::kNoKeyword};
}

std::size_t KeywordSearch::nextCandidate(std::size_t from)
{
    if (m_matcher.m_firstBytes.size() > kMostSearchedFirstBytes)
        return nextCandidateByTable(from);
    return nextCandidateBySearching(from);
}

// Searches again only for the first bytes last found before from.
std::size_t KeywordSearch::nextCandidateBySearching(std::size_t from)
{
    std::size_t nearest = kNotFound;
    for (std::size_t i = 0; i < m_matcher.m_firstBytes.size(); ++i) {
        if (m_nextFirstByte[i] < from)
            m_nextFirstByte[i] = m_text.find(m_matcher.m_firstBytes[i], from);
        nearest = std::min(nearest, m_nextFirstByte[i]);
    }
    return nearest;
}

std::size_t KeywordSearch::nextCandidateByTable(std::size_t from) const
{
    for (std::size_t position = from; position < m_text.size(); ++position) {
        if (m_matcher.m_beginsKeyword[byteIndex(m_text[position])])
            return position;
    }
    return kNotFound;
}

} // namespace kova
