#pragma once
// The job summary kovafilter-cli prints with --stats: one line per file and
// a total, in French words or as one JSON document for scripts. Failed files
// count in the total as failed; their messages go to standard error apart.

#include "filter/batch.h"
#include "text/textlist.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace kova::cli {

// items and outcomes go pair by pair; keywords index the cuts by keyword.
void writeTextStats(std::ostream &out, const std::vector<BatchItem> &items, const std::vector<FileOutcome> &outcomes,
                    const TextList &keywords);
void writeJsonStats(std::ostream &out, const std::vector<BatchItem> &items, const std::vector<FileOutcome> &outcomes,
                    const TextList &keywords);

// text as a JSON string: quotes, backslashes and control bytes escaped; a
// byte that is not part of valid UTF-8 is taken as Latin-1, so any path or
// keyword gives valid JSON.
std::string jsonString(std::string_view text);

} // namespace kova::cli
