#pragma once
// The job summary kovafilter-cli prints with --stats: one line per file and
// a total, in French words or as one JSON document for scripts. Files that
// failed, were left out or stopped count apart in the total; their messages
// go to standard error.

#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "text/textlist.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace kova::cli {

// The plan's jobs and the summary's outcomes go pair by pair; keywords index
// the cuts by keyword.
void writeTextStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords);
void writeJsonStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords);

// text as a JSON string: quotes, backslashes and control bytes escaped; a
// byte that is not part of valid UTF-8 is taken as Latin-1, so any path or
// keyword gives valid JSON. A path that is not UTF-8 also gets its bytes in
// base64 ("sourceBase64", "destinationBase64").
std::string jsonString(std::string_view text);

} // namespace kova::cli
