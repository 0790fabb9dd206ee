#pragma once
// The main window's fields as a job reads them, and the plan they ask for.

#include "jobs/plan.h"

#include <string>

namespace kova::ui {

struct JobFields
{
    std::string sourceFolder;
    // One name, or several quoted (see text/quotednames.h).
    std::string sourceName;
    std::string destinationFolder;
    // Of one source; several get their derived names.
    std::string destinationName;
    // The destination keeps the source's name: replacing the source is meant.
    bool keepName = false;
    std::string extension;
};

// Several quoted source names make one job of them all, into the
// destination folder; the destination name field is then only shown.
jobs::PlanRequest planRequestOf(const JobFields &fields);

} // namespace kova::ui
