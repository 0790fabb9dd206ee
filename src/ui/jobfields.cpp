/*
 * Builds the plan request from the texts of the window's fields, with one source or several
 * depending on what quotedNames() finds in the source name.
 */
#include "ui/jobfields.h"

#include "text/paths.h"
#include "text/quotednames.h"

#include <vector>

namespace kova::ui {

jobs::PlanRequest planRequestOf(const JobFields &fields)
{
    jobs::PlanRequest request;
    request.naming = {fields.keepName, fields.extension};
    request.replacingSourceMeant = fields.keepName;
    const std::vector<std::string> names = quotedNames(fields.sourceName);
    // No quoted names: the field is taken whole as one name, and only here does destinationName
    // count.
    if (names.empty()) {
        request.sources = {pathInFolder(fields.sourceFolder, fields.sourceName)};
        request.destination = jobs::DestinationKind::NamedFile;
        request.target = pathInFolder(fields.destinationFolder, fields.destinationName);
        return request;
    }
    for (const std::string &name : names)
        request.sources.push_back(pathInFolder(fields.sourceFolder, name));
    // Without a folder, destination and target keep the defaults of PlanRequest.
    if (fields.destinationFolder.empty())
        return request;
    request.destination = jobs::DestinationKind::InFolder;
    request.target = fields.destinationFolder;
    return request;
}

} // namespace kova::ui
