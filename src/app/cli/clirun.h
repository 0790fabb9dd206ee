#pragma once
// kovafilter-cli as a function: filters one file, or standard input and
// output, or a batch of files, with the keywords and destination rule the
// options choose. Returns the exit status; writes the help, the version and
// the summary to out (the summary to error when the filtered text goes to
// standard output), and one French line per failure to error. A failure of
// any kind while a file is worked on names that file and leaves nothing
// behind; in a batch the other files go on.

#include "filter/filterpass.h"

#include <ostream>
#include <string>
#include <vector>

namespace kova::cli {

inline constexpr const char *kProgramName = "kovafilter-cli";

enum ExitStatus { kSuccess = 0, kFileFailure = 1, kUsageFailure = 2 };

int runCli(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &error,
           const FilterStage &filterStage = filterLines);

} // namespace kova::cli
