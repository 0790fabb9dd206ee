#pragma once
// The last net of every program entry. Whatever leaves a program's body is
// caught here, so the stack unwinds and every destructor runs (an uncommitted
// file writer removes its temporary file) where an uncaught exception would
// abort and leave it behind.

#include <functional>
#include <ostream>
#include <string_view>

namespace kova::app {

inline constexpr int kFailureStatus = 1;

// One line on error: "program : message".
void reportError(std::ostream &error, std::string_view program, std::string_view message);

// body's exit status; kFailureStatus when an exception left it, whose French
// message went to error first.
int runProgramEntry(std::string_view program, std::ostream &error, const std::function<int()> &body);

} // namespace kova::app
