#pragma once
// The filter pass: copies a source text file line by line into a destination;
// a line holding a keyword starts at the leftmost keyword found (ASCII case
// ignored), everything before it is cut away. Lines end at LF or CR LF; a lone
// CR is dropped; a Ctrl-Z ends its line's text (first on a line, it ends the
// input); every written line ends with CR LF; other bytes pass unchanged.
// The pass reads and writes blocks only: which files they come from and go
// to, and when a destination is put in place, is its caller's business.

#include "filter/keywordmatcher.h"
#include "filter/linesink.h"
#include "filter/linesource.h"
#include "text/exceptions.h"
#include "text/textlist.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kova {

// The lines a pass cut: those where a keyword was found after the line's
// start, so text before it went away.
struct CutCounts
{
    std::size_t lines = 0;
    // By the keyword the line now starts with (see KeywordMatch), one count
    // for each keyword of the list given to the pass.
    std::vector<std::size_t> byKeyword;
};

// What a pass did.
struct FilterResult
{
    // Every line read is written once.
    std::size_t lines = 0;
    // Up to the Ctrl-Z that ended the input, when one did.
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesWritten = 0;
    CutCounts cut;
    // After the Ctrl-Z that ended the input: read, never written.
    std::uint64_t bytesAfterEnd = 0;
    // Of those, the bytes that are not padding: text the end of the input
    // dropped.
    std::uint64_t notPaddingAfterEnd = 0;
};

// Adds what one more pass did to total; the cuts by keyword add up keyword
// by keyword.
void addResult(FilterResult &total, const FilterResult &result);

// Told the bytes read so far after every block a pass reads; it may stop the
// pass by throwing, such as PassStopped.
using ProgressReport = std::function<void(std::uint64_t bytesRead)>;

// The same reader, telling progress the bytes read so far after each read;
// progress must outlive it.
BlockReader reportingProgress(BlockReader reader, const ProgressReport &progress);

// Filters every line of source into sink (at least one line, so an empty
// input gives one empty line), flushes the sink and tells what it cut;
// keywordCount is the length of the matcher's list.
CutCounts filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink, std::size_t keywordCount);

// The pass over the lines, which tests replace by a failing one.
using FilterStage = std::function<CutCounts(LineSource &, const KeywordMatcher &, LineSink &, std::size_t)>;

// The whole pass from a reader to a writer, every byte written when it
// returns; progress is told after every block read.
FilterResult filterBlocks(BlockReader source, BlockWriter destination, const TextList &keywords,
                          const ProgressReport &progress = {}, const FilterStage &stage = filterLines);
// The same with a matcher made once for many passes, which share it: it is
// only read; keywordCount is the length of its list.
FilterResult filterBlocks(BlockReader source, BlockWriter destination, const KeywordMatcher &matcher,
                          std::size_t keywordCount, const ProgressReport &progress = {},
                          const FilterStage &stage = filterLines);

// Thrown through a pass to stop it on demand; like any failure, it leaves
// what the caller writes into uncommitted. Its message is for developers
// only: the front ends word a stop their own way.
class PassStopped : public Exception
{
public:
    PassStopped();
};

} // namespace kova
