#pragma once
// kovafilter-cli as a function: filters one file, or standard input and
// output, with the keyword list the options choose. Returns the exit status;
// writes the help to out and a one-line French message to error on failure.
// A failure of any kind while a file is worked on names that file, and leaves
// nothing behind.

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
