#pragma once
// The last net of every program entry. Whatever leaves a program's body is
// caught here, so the stack unwinds and every destructor runs (an uncommitted
// file writer removes its temporary file) where an uncaught exception would
// abort and leave it behind. Also the questions a command line may ask
// instead of work.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kova::app {

inline constexpr int kFailureStatus = 1;
// A command line the program cannot take, as GNU tools end on one.
inline constexpr int kUsageStatus = 2;

// One line on error: "program : message".
void reportError(std::ostream &error, std::string_view program, std::string_view message);

// body's exit status; kFailureStatus when an exception left it, whose French
// message went to error first.
int runProgramEntry(std::string_view program, std::ostream &error, const std::function<int()> &body);

// Output that could not be written is an error, as for GNU tools: flushes
// standard output and standard error and, when a write to either failed (a
// full disk, a closed pipe or descriptor), says so on standard error (when it
// still can), with the system's reason for the first failed write, whatever
// the output (help, version, plan, summary), and turns a success status into
// kFailureStatus.
int withStandardStreamsChecked(std::string_view program, int status);

enum class InformationRequest { None, Help, Version };

// The first of "--help" (or "-h") and "--version" among the parameters; a
// path is never written so.
InformationRequest informationRequest(const std::vector<std::string> &parameters);

// The first parameter written as an option ("-x", "--x") that is neither
// "--help", "-h" nor "--version"; nothing when there is none. "-" alone is
// no option. A file whose name starts with "-" is named "./-name".
std::optional<std::string> unknownOption(const std::vector<std::string> &parameters);

} // namespace kova::app
