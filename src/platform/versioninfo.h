#pragma once
// Version strings of the program, fixed by the build from the CMake project.

#include <string>

namespace kova {

enum class TInfo {
    CompanyName,
    FileDescription,
    FileVersion,
    InternalName,
    LegalCopyright,
    OriginalFilename,
    ProductName,
    ProductVersion,
    Comments,
};

// The string of that name; the empty text for a name the program leaves empty.
std::string VersionInfoText(TInfo name);

// The file version recorded at start-up by initializeVersionText().
const std::string &VersionText();
void initializeVersionText();

} // namespace kova
