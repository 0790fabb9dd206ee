#pragma once
// The destination name field for a source name field: one name, or several
// quoted names (see text/quotednames.h) whose destination names are quoted alike.

#include "jobs/plan.h"

#include <string>

namespace kova::jobs {

std::string destinationNames(const std::string &sourceNames, const NamingRule &naming);

} // namespace kova::jobs
