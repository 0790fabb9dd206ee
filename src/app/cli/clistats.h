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

// What the counts come from: a run, a dry run (which reads every source as
// the run would, and writes nothing), or a preview.
enum class CountsOf { Run, DryRun, Preview };

// The plan's jobs and the summary's outcomes go pair by pair; keywords index
// the cuts by keyword. previewFinds: of a preview.
void writeTextStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, CountsOf countsOf = CountsOf::Run,
                    const KeywordFinds *previewFinds = nullptr);
// The JSON document, of schema version kJsonStatsVersion (see the manual
// page): every problem with its stable "code" beside its French text, and
// every name or keyword that is not UTF-8 with its bytes in base64 beside it
// ("sourceBase64", "keywordBase64"…).
void writeJsonStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, CountsOf countsOf = CountsOf::Run,
                    const KeywordFinds *previewFinds = nullptr);

inline constexpr int kJsonStatsVersion = 1;

// text as a JSON string: quotes, backslashes and control bytes escaped; a
// byte that is not part of well-formed UTF-8 is taken as Latin-1, so any
// path or keyword gives a string a strict reader takes.
std::string jsonString(std::string_view text);

} // namespace kova::cli
