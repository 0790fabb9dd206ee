#pragma once
// The filter pass: copies a source text file line by line into a destination;
// a line holding a keyword starts at the leftmost keyword found (ASCII case
// ignored), everything before it is cut away. Lines end at LF or CR LF; a lone
// CR is dropped; a Ctrl-Z ends its line's text (first on a line, it ends the
// input); every written line ends with CR LF; other bytes pass unchanged.
//
// The destination is replaced atomically through a temporary file in its
// folder (see AtomicFileWriter; a device or pipe is written straight, see
// OutputFile); the source is never removed. On any failure, a line too long
// included, the source and an existing destination stay untouched, no
// temporary file is left, and an EStreamError naming the file and the
// system's reason is thrown.

#include "filter/keywordmatcher.h"
#include "filter/linesink.h"
#include "filter/linesource.h"
#include "text/textlist.h"

#include <string>

namespace kova {

// Filters every line of source into sink (at least one line, so an empty
// input gives one empty line) and flushes the sink.
void filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink);

void FilterFile(const std::string &sourceFolder, const std::string &sourceName,
                const std::string &destinationFolder, const std::string &destinationName,
                const TextList &keywords);

} // namespace kova
