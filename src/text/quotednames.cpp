/*
 * Reads a field of double-quoted names into a list and writes such a list back as one field. The
 * parser accepts a text whole or not at all.
 */
#include "text/quotednames.h"

namespace kova {

std::vector<std::string> quotedNames(const std::string &text)
{
    std::vector<std::string> names;
    size_t at = text.find_first_not_of(' ');
    while (at != std::string::npos) {
        const size_t close = text[at] == '"' ? text.find('"', at + 1) : std::string::npos;
        // An unquoted start, a missing closing quote or an empty pair of quotes rejects
        // everything, names already read included.
        if (close == std::string::npos || close == at + 1)
            return {};
        names.push_back(text.substr(at + 1, close - at - 1));
        at = text.find_first_not_of(' ', close + 1);
    }
    return names.size() > 1 ? names : std::vector<std::string>();
}

std::string joinedQuotedNames(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "\"" : " \"") + name + '"';
    return text;
}

} // namespace kova
