#pragma once
// Passes over a whole source that show what a run would do without writing
// anything: every line with its cut, or the counts alone.

#include "filter/filterpass.h"
#include "preview/linecut.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kova::preview {

// Told each line as a run would read it (line end and CRs dropped, up to a
// Ctrl-Z), numbered from 1, with its cut.
using LineVisit = std::function<void(std::uint64_t number, std::string_view line, const LineCut &cut)>;

// What a preview counts.
struct PreviewCounts
{
    // As a run counts; bytesWritten stays 0.
    FilterResult pass;
    // For each keyword, the lines it was found on, cut or not (first on a
    // line it cuts nothing), so that a keyword found only there is told
    // apart from one never found.
    std::vector<std::size_t> foundByKeyword;
};

// Adds what one more source counted to total.
void addCounts(PreviewCounts &total, const PreviewCounts &counts);

// Tells every line of source (at least one, as a run writes) and counts.
PreviewCounts visitLines(BlockReader source, const LineCutter &cutter, const LineVisit &visit);

// The counts alone; progress, told after every block read, may stop the
// pass by throwing.
PreviewCounts countCuts(BlockReader source, const LineCutter &cutter, const ProgressReport &progress = {});

} // namespace kova::preview
