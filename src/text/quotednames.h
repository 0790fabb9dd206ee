#pragma once
// In the source name field, several names stand each in double quotes,
// separated by blanks ("a.lst" "b.lst"), as Qt's file dialog writes them.

#include <string>
#include <vector>

namespace kova {

// The names of a field holding at least two quoted names; empty for any
// other text, which names one file.
std::vector<std::string> quotedNames(const std::string &text);
// names, each in double quotes, separated by one blank.
std::string joinedQuotedNames(const std::vector<std::string> &names);

} // namespace kova
