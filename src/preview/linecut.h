#pragma once
// How the filter writes one line, told for a preview: how much of it is cut
// away before the keyword it then starts with, and which keyword that is.
// The same matcher as the filter's decides, so a preview shows what a run
// writes.

#include "filter/keywordmatcher.h"
#include "text/textlist.h"

#include <cstddef>
#include <string_view>

namespace kova::preview {

struct LineCut
{
    // Bytes cut away before the keyword; 0 when the line is written whole.
    std::size_t cutLength = 0;
    // The keyword's place in the list; kNoKeyword when no keyword occurs.
    std::size_t keyword = KeywordMatch::kNoKeyword;
    // The keyword's length, so its bytes in the line follow the cut.
    std::size_t keywordLength = 0;

    bool cut() const { return cutLength > 0; }
    bool matched() const { return keyword != KeywordMatch::kNoKeyword; }
    bool operator==(const LineCut &) const = default;
};

class LineCutter
{
public:
    explicit LineCutter(TextList keywords);

    LineCut cutOf(std::string_view line) const;
    // The cut of the line starting at lineStart where match, found in a
    // text holding it, is the line's leftmost keyword.
    LineCut cutAt(std::size_t lineStart, const KeywordMatch &match) const;
    const TextList &keywords() const { return m_keywords; }
    std::size_t keywordCount() const { return m_keywords.lines().size(); }
    const KeywordMatcher &matcher() const { return m_matcher; }

private:
    TextList m_keywords;
    KeywordMatcher m_matcher;
};

} // namespace kova::preview
