#pragma once
// The job summary kovafilter-cli prints with --stats: one line per file and
// a total, in French words or as one JSON document for scripts. Files that
// failed, were left out or stopped count apart in the total; their messages
// go to standard error. A preview's counts are those of a run that writes
// nothing (no destination, no bytes written), with every keyword told, even
// one never found.

#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "text/textlist.h"

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace kova::cli {

// Of a preview, for each keyword: the lines of all files it was found on
// (see preview::PreviewCounts::foundByKeyword).
using KeywordFinds = std::vector<std::size_t>;

// The plan's jobs and the summary's outcomes go pair by pair; keywords index
// the cuts by keyword. previewFinds: the counts are a preview's.
void writeTextStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, const KeywordFinds *previewFinds = nullptr);
void writeJsonStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, const KeywordFinds *previewFinds = nullptr);

// An issue in the command line's words: the core's, and for a refusal that
// an option lifts, that option.
std::string cliIssueText(const jobs::Issue &issue);

// text as a JSON string: quotes, backslashes and control bytes escaped; a
// byte that is not part of valid UTF-8 is taken as Latin-1, so any path or
// keyword gives valid JSON. A path that is not UTF-8 also gets its bytes in
// base64 ("sourceBase64", "destinationBase64").
std::string jsonString(std::string_view text);

} // namespace kova::cli
