#pragma once
// The French words for what a run met: each issue of a plan, a walk or a job
// as one line that names its files. The window and the command line word
// issues alike; the window's status line has shorter words for a few (see
// the window).

#include "jobs/outcome.h"

#include <string>

namespace kova {

std::string issueText(const jobs::Issue &issue);

// A path as messages quote it: « path », control bytes escaped (see
// text/namequoting.h).
std::string quoted(const std::string &path);

// The warning for a source whose input ended at a Ctrl-Z with bytes after it.
std::string bytesAfterEndText(const std::string &source, std::uint64_t bytes);

// The warning for a destination replaced without some of the extended
// attributes (ACLs, security label) of the file it replaced.
std::string attributesNotKeptText(const std::string &destination, const platform::AttributesNotKept &notKept);

// The note for a destination replaced although a stop was asked: too late.
std::string replacedDespiteStopText(const std::string &destination);

} // namespace kova
