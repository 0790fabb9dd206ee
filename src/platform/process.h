#pragma once
// What the running process was started with, asked of the system. The program
// entries hand these on to the units that need them.

#include <string>
#include <vector>

namespace kova::platform {

// The parameters as the system split them, the program's path left out.
std::vector<std::string> parametersOf(int argc, char **argv);
// The running executable's path; empty when the system cannot tell.
std::string executablePath();

} // namespace kova::platform
