/*
 * Splits a field into its quoted names, derives each one separately and joins the results again.
 */
#include "jobs/destinationnames.h"

#include "text/quotednames.h"

#include <vector>

namespace kova::jobs {

std::string destinationNames(const std::string &sourceNames, const NamingRule &naming)
{
    std::vector<std::string> names = quotedNames(sourceNames);
    // With no quoted names found, the whole field is one name: by default "a.txt" gives
    // "a_txt.lst".
    if (names.empty())
        return derivedName(sourceNames, naming);
    for (std::string &name : names)
        name = derivedName(name, naming);
    return joinedQuotedNames(names);
}

} // namespace kova::jobs
