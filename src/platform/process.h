#pragma once
// What the running process was started with, asked of the system. The program
// entries hand these on to the units that need them.

#include <cstddef>
#include <string>
#include <vector>

namespace kova::platform {

// The parameters as the system split them, the program's path left out.
std::vector<std::string> parametersOf(int argc, char **argv);
// The running executable's path; empty when the system cannot tell.
std::string executablePath();

// Takes each standard descriptor (0, 1, 2) the process was started without
// with /dev/null opened the other way round (write-only for 0, read-only for
// 1 and 2): no file the program opens, nor its signal watcher, can then land
// on one and be read or written as standard input or output, and using the
// closed stream still fails with "bad file descriptor". Call it first thing.
void reserveClosedStandardDescriptors();

// Raises the soft limit on open descriptors to the hard one, as servers do
// at start: a run over many files may then keep as many open as the account
// is allowed, not the few a shell's default soft limit gives.
void raiseDescriptorLimit();

// How many more descriptors the process may open now: its soft limit less
// those open (at most the largest size_t without a limit).
std::size_t descriptorsLeft();

// Whether a system error number says that the process, or the whole system,
// has no descriptor left to open a file with.
bool meansNoDescriptorLeft(int errorNumber);

} // namespace kova::platform
