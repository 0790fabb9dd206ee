#include "filter/keywordmatcher.h"

#include "text/bytetext.h"

#include <algorithm>

namespace kova {

namespace {

// Up to this many distinct first bytes, one memchr each beats a byte-by-byte
// table walk.
constexpr std::size_t kMostSearchedFirstBytes = 4;

unsigned char byteIndex(char c)
{
    return static_cast<unsigned char>(c);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

KeywordMatcher::KeywordMatcher(const TextList &keywords)
{
    const std::vector<std::string> &list = keywords.lines();
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (list[index].empty())
            continue;
        std::string upperKeyword = asciiUpper(list[index]);
        const char first = upperKeyword.front();
        m_keywordsByFirstByte[byteIndex(first)].push_back({std::move(upperKeyword), index});
        for (const char lineByte : {first, asciiLower(first)}) {
            if (!m_beginsKeyword[byteIndex(lineByte)]) {
                m_beginsKeyword[byteIndex(lineByte)] = true;
                m_firstBytes.push_back(lineByte);
            }
        }
    }
}

KeywordMatch KeywordMatcher::find(std::string_view line) const
{
    if (m_firstBytes.empty())
        return {};
    if (m_firstBytes.size() == 1)
        return findBySearchingOneFirstByte(line);
    if (m_firstBytes.size() <= kMostSearchedFirstBytes)
        return findBySearchingFirstBytes(line);
    return findByTable(line);
}

// The usual list, whose keywords all begin with one mark such as a backslash.
KeywordMatch KeywordMatcher::findBySearchingOneFirstByte(std::string_view line) const
{
    for (std::size_t candidate = line.find(m_firstBytes.front()); candidate != std::string_view::npos;
         candidate = line.find(m_firstBytes.front(), candidate + 1)) {
        if (const std::size_t keyword = keywordAt(line, candidate); keyword != KeywordMatch::kNoKeyword)
            return {candidate, keyword};
    }
    return {};
}

// Keeps the next occurrence of each first byte, so each is searched for
// once per occurrence.
KeywordMatch KeywordMatcher::findBySearchingFirstBytes(std::string_view line) const
{
    std::array<std::size_t, kMostSearchedFirstBytes> next{};
    const std::size_t count = m_firstBytes.size();
    for (std::size_t i = 0; i < count; ++i)
        next[i] = line.find(m_firstBytes[i]);
    for (;;) {
        const std::size_t candidate = *std::min_element(next.begin(), next.begin() + count);
        if (candidate == std::string_view::npos)
            return {};
        if (const std::size_t keyword = keywordAt(line, candidate); keyword != KeywordMatch::kNoKeyword)
            return {candidate, keyword};
        for (std::size_t i = 0; i < count; ++i) {
            if (next[i] == candidate)
                next[i] = line.find(m_firstBytes[i], candidate + 1);
        }
    }
}

KeywordMatch KeywordMatcher::findByTable(std::string_view line) const
{
    for (std::size_t position = 0; position < line.size(); ++position) {
        if (!m_beginsKeyword[byteIndex(line[position])])
            continue;
        if (const std::size_t keyword = keywordAt(line, position); keyword != KeywordMatch::kNoKeyword)
            return {position, keyword};
    }
    return {};
}

std::size_t KeywordMatcher::keywordAt(std::string_view line, std::size_t position) const
{
    const std::string_view rest = line.substr(position);
    for (const Keyword &keyword : m_keywordsByFirstByte[byteIndex(asciiUpper(rest.front()))]) {
        const std::string &text = keyword.upperCased;
        if (text.size() <= rest.size() &&
            std::equal(text.begin() + 1, text.end(), rest.begin() + 1,
                       [](char k, char l) { return k == asciiUpper(l); }))
            return keyword.index;
    }
    return KeywordMatch::kNoKeyword;
}

} // namespace kova
