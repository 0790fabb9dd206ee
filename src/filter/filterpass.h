#pragma once
// The filter pass: copies a source text file line by line into a destination;
// a line holding a keyword starts at the leftmost keyword found (ASCII case
// ignored), everything before it is cut away. Lines end at LF or CR LF; a lone
// CR is dropped; a Ctrl-Z ends its line's text (first on a line, it ends the
// input); every written line ends with CR LF; other bytes pass unchanged.
//
// A destination file is replaced atomically through a temporary file in its
// folder (see AtomicFileWriter; a device or pipe is written straight, see
// OutputFile); the source is never removed. On any failure, a line too long
// included, the source and an existing destination stay untouched, no
// temporary file is left, and a FileError naming the file and the
// system's reason is thrown.

#include "filter/keywordmatcher.h"
#include "filter/linesink.h"
#include "filter/linesource.h"
#include "text/exceptions.h"
#include "text/textlist.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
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

// A stream already open, such as standard input or output: the pass uses it
// and leaves it open; errors call it name.
struct OpenStream
{
    int descriptor;
    std::string name;
};

// One end of a pass: a file by its path, or an open stream.
using FilterEnd = std::variant<std::string, OpenStream>;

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

// The whole pass from source to destination, the files opened first and the
// destination put in place last.
FilterResult filterText(const FilterEnd &source, const FilterEnd &destination, const TextList &keywords,
                        const ProgressReport &progress = {}, const FilterStage &stage = filterLines);

// Public interface of the pass by folder and name; the program itself calls
// filterText.
FilterResult FilterFile(const std::string &sourceFolder, const std::string &sourceName,
                        const std::string &destinationFolder, const std::string &destinationName,
                        const TextList &keywords);

// Thrown through a pass to stop it on demand; like any failure, it leaves
// the destination as it was. Its message is for developers only: the
// front ends word a stop their own way.
class PassStopped : public Exception
{
public:
    PassStopped();
};

} // namespace kova
