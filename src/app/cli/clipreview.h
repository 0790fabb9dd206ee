#pragma once
// kovafilter-cli --preview: each job of a plan read as a run reads it, with
// the same refusals and the same counts, its cut lines told as they come;
// nothing is written anywhere. Standard input ("-") is read once, as a
// stream.

#include "app/cli/clistats.h"
#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "preview/linecut.h"

#include <optional>
#include <ostream>

namespace kova::cli {

// Where and how the cut lines are told.
struct CutLinesShown
{
    std::ostream &out;
    bool coloured = false;
    // Each line starts with its source's name.
    bool sourcesNamed = false;
};

struct PreviewOutcome
{
    // One outcome per job, as a run gives them; nothing is written.
    jobs::RunSummary summary;
    KeywordFinds finds;
};

// lines: none for the counts alone. standardInputName: how messages name
// standard input.
PreviewOutcome previewPlan(const jobs::Plan &plan, const preview::LineCutter &cutter,
                           const std::optional<CutLinesShown> &lines, const std::string &standardInputName);

} // namespace kova::cli
