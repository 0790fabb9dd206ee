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

// std::popcount calls a library function where the processor is not known
// to count bits; this stays inline, without a branch.
std::size_t bitCount(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<std::size_t>((bits * 0x0101010101010101) >> 56);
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
    buildTrie(std::move(sorted));
}

// Breadth first, without recursion, so a long keyword needs no deep stack:
// each node takes the sorted keywords that share its bytes and hands each
// group with one next byte in common to a child; the children of a node
// are thus made one after the other, in byte order.
void KeywordMatcher::buildTrie(std::vector<Keyword> sorted)
{
    struct Pending
    {
        std::size_t node;
        std::vector<Keyword>::const_iterator first;
        std::vector<Keyword>::const_iterator last;
        std::size_t depth;
    };
    std::deque<Pending> pending{{0, sorted.cbegin(), sorted.cend(), 0}};
    m_nodes.emplace_back();
    for (; !pending.empty(); pending.pop_front()) {
        const std::size_t node = pending.front().node;
        const std::size_t depth = pending.front().depth;
        auto first = pending.front().first;
        const auto last = pending.front().last;
        // A keyword that ends here sorts before the longer ones it begins.
        if (first != last && first->upperCased.size() == depth)
            m_nodes[node].keyword = (first++)->index;
        std::size_t child = m_nodes.size();
        while (first != last) {
            const char next = first->upperCased[depth];
            const auto groupEnd =
                std::partition_point(first, last, [&](const Keyword &k) { return k.upperCased[depth] == next; });
            m_nodes[node].nextBytes[byteIndex(next) / 64] |= std::uint64_t{1} << (byteIndex(next) % 64);
            pending.push_back({m_nodes.size(), first, groupEnd, depth + 1});
            m_nodes.emplace_back();
            first = groupEnd;
        }
        for (std::size_t word = 0; word < 4; ++word) {
            m_nodes[node].firstChildOfWord[word] = child;
            child += bitCount(m_nodes[node].nextBytes[word]);
        }
    }
}

KeywordMatch KeywordMatcher::find(std::string_view line) const
{
    const KeywordMatch match = KeywordSearch(*this, line).next(0);
    return match.keyword == KeywordMatch::kNoKeyword ? KeywordMatch{} : match;
}

std::size_t KeywordMatcher::keywordAt(std::string_view text, std::size_t position) const
{
    std::size_t found = KeywordMatch::kNoKeyword;
    for (std::size_t node = 0;; ++position) {
        const TrieNode &here = m_nodes[node];
        found = std::min(found, here.keyword);
        if (position == text.size())
            return found;
        const unsigned char next = byteIndex(asciiUpper(text[position]));
        const std::size_t word = next / 64;
        const std::uint64_t below = (std::uint64_t{1} << (next % 64)) - 1;
        if (!(here.nextBytes[word] >> (next % 64) & 1))
            return found;
        // After the children of the same word for the next bytes before this
        // one; most nodes of a keyword list have a single child.
        const std::uint64_t before = here.nextBytes[word] & below;
        node = here.firstChildOfWord[word] + (before != 0 ? bitCount(before) : 0);
    }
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
