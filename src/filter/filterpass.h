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
// temporary file is left, and an EStreamError naming the file and the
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

namespace kova {

// What a pass did.
struct FilterResult
{
    // Every line read is written once.
    std::size_t lines = 0;
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesWritten = 0;
};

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
// input gives one empty line) and flushes the sink.
void filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink);

// The pass over the lines, which tests replace by a failing one.
using FilterStage = std::function<void(LineSource &, const KeywordMatcher &, LineSink &)>;

// The whole pass from source to destination, the files opened first and the
// destination put in place last.
FilterResult filterText(const FilterEnd &source, const FilterEnd &destination, const TextList &keywords,
                        const FilterStage &stage = filterLines);

FilterResult FilterFile(const std::string &sourceFolder, const std::string &sourceName,
                        const std::string &destinationFolder, const std::string &destinationName,
                        const TextList &keywords);

// What the user is told when the source to filter is no file.
inline constexpr const char *kMissingSourceText = "Fichier source inexistant";

// The source to filter is missing, or a folder.
class EMissingSource : public Exception
{
public:
    explicit EMissingSource(const std::string &path);
};

} // namespace kova
