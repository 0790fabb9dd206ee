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
    for (const std::string &keyword : keywords.lines()) {
        if (keyword.empty())
            continue;
        std::string upperKeyword = asciiUpper(keyword);
        const char first = upperKeyword.front();
        m_keywordsByFirstByte[byteIndex(first)].push_back(std::move(upperKeyword));
        for (const char lineByte : {first, asciiLower(first)}) {
            if (!m_beginsKeyword[byteIndex(lineByte)]) {
                m_beginsKeyword[byteIndex(lineByte)] = true;
                m_firstBytes.push_back(lineByte);
            }
        }
    }
}

std::size_t KeywordMatcher::lineStart(std::string_view line) const
{
    if (m_firstBytes.empty())
        return 0;
    if (m_firstBytes.size() == 1)
        return lineStartBySearchingOneFirstByte(line);
    if (m_firstBytes.size() <= kMostSearchedFirstBytes)
        return lineStartBySearchingFirstBytes(line);
    return lineStartByTable(line);
}

// The usual list, whose keywords all begin with one mark such as a backslash.
std::size_t KeywordMatcher::lineStartBySearchingOneFirstByte(std::string_view line) const
{
    for (std::size_t candidate = line.find(m_firstBytes.front()); candidate != std::string_view::npos;
         candidate = line.find(m_firstBytes.front(), candidate + 1)) {
        if (keywordAt(line, candidate))
            return candidate;
    }
    return 0;
}

// Keeps the next occurrence of each first byte, so each is searched for
// once per occurrence.
std::size_t KeywordMatcher::lineStartBySearchingFirstBytes(std::string_view line) const
{
    std::array<std::size_t, kMostSearchedFirstBytes> next{};
    const std::size_t count = m_firstBytes.size();
    for (std::size_t i = 0; i < count; ++i)
        next[i] = line.find(m_firstBytes[i]);
    for (;;) {
        const std::size_t candidate = *std::min_element(next.begin(), next.begin() + count);
        if (candidate == std::string_view::npos)
            return 0;
        if (keywordAt(line, candidate))
            return candidate;
        for (std::size_t i = 0; i < count; ++i) {
            if (next[i] == candidate)
                next[i] = line.find(m_firstBytes[i], candidate + 1);
        }
    }
}

std::size_t KeywordMatcher::lineStartByTable(std::string_view line) const
{
    for (std::size_t position = 0; position < line.size(); ++position) {
        if (m_beginsKeyword[byteIndex(line[position])] && keywordAt(line, position))
            return position;
    }
    return 0;
}

bool KeywordMatcher::keywordAt(std::string_view line, std::size_t position) const
{
    const std::string_view rest = line.substr(position);
    for (const std::string &keyword : m_keywordsByFirstByte[byteIndex(asciiUpper(rest.front()))]) {
        if (keyword.size() <= rest.size()
            && std::equal(keyword.begin() + 1, keyword.end(), rest.begin() + 1,
                          [](char k, char l) { return k == asciiUpper(l); }))
            return true;
    }
    return false;
}

} // namespace kova
