#pragma once
// A stable word for each problem a run meets, beside its French text, so
// that a script tests what happened without reading prose ("missing",
// "binary", "link-refused"…). The words never change once published: a new
// problem gets a new word.

#include "jobs/outcome.h"

#include <string_view>

namespace kova {

std::string_view issueCode(const jobs::Issue &issue);

} // namespace kova
