#pragma once
// Version strings of the running executable, read from the version block that
// the build writes into the executable file (the layout of a Windows version
// resource: a translation list and one string table per translation key such
// as "100C04E4"). Strings are looked up under the first translation only.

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

// The string of that name from the executable's version block, read afresh
// at every call; the empty text when anything fails.
std::string VersionInfoText(TInfo name);

// The file version recorded at start-up by InitializeVersionText().
const std::string &VersionText();
void InitializeVersionText();

} // namespace kova
