#pragma once
// Passes over a whole source that show what a run would do without writing
// anything: every line with its cut, or the counts alone.

#include "filter/filterpass.h"
#include "preview/linecut.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace kova::preview {

// Told each line as a run would read it (line end and CRs dropped, up to a
// Ctrl-Z), numbered from 1, with its cut.
using LineVisit = std::function<void(std::uint64_t number, std::string_view line, const LineCut &cut)>;

// Tells every line of source (at least one, as a run writes) and gives the
// counts a run would give; bytesWritten stays 0.
FilterResult visitLines(BlockReader source, const LineCutter &cutter, const LineVisit &visit);

// The counts alone, by the filter's own pass with its output dropped: as
// fast as a run, less its writes. progress may stop it by throwing.
FilterResult countCuts(BlockReader source, const LineCutter &cutter, const ProgressReport &progress = {});

} // namespace kova::preview
