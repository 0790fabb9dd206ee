#pragma once
// kovafilter-cli as a function: plans and runs the jobs that the options and
// operands ask for, one file or many, on the job engine. Returns the exit
// status; writes the help, the version and the summary to out (the summary to
// error when the filtered text goes to standard output), and one French line
// per failure to error. A failure of any kind while a file is worked on names
// that file and leaves nothing behind; the other files go on. SIGINT, SIGTERM
// and SIGHUP stop the run cleanly (see SignalStop).

#include "filter/filterpass.h"

#include <ostream>
#include <string>
#include <vector>

namespace kova::cli {

inline constexpr const char *kProgramName = "kovafilter-cli";

// 0: every file done, warnings included; 1: a file failed or was refused;
// 2: wrong usage, nothing done; kSignalBase + N: stopped by signal N.
enum ExitStatus { kSuccess = 0, kFileFailure = 1, kUsageFailure = 2, kSignalBase = 128 };

int runCli(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &error,
           const FilterStage &filterStage = filterLines);

} // namespace kova::cli
