/*
 * Turns the matcher's result for a line into the number of bytes cut before the keyword.
 */
#include "preview/linecut.h"

#include <utility>

namespace kova::preview {

// The matcher is built from the member, as keywords has been moved from by then.
LineCutter::LineCutter(TextList keywords)
    : m_keywords(std::move(keywords))
    , m_matcher(m_keywords)
{
}

LineCut LineCutter::cutOf(std::string_view line) const
{
    const KeywordMatch match = m_matcher.find(line);
    if (match.keyword == KeywordMatch::kNoKeyword)
        return {};
    return cutAt(0, match);
}

LineCut LineCutter::cutAt(std::size_t lineStart, const KeywordMatch &match) const
{
    // A match at 25 in a line starting at 20 cuts 5 bytes; a match before lineStart would wrap
    // around.
    return {match.start - lineStart, match.keyword, m_keywords.lines()[match.keyword].size()};
}

} // namespace kova::preview
