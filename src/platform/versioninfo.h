#pragma once
// Version strings of the program, fixed by the build from the CMake project.

#include <string>

namespace kova {

enum class VersionField {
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
std::string versionString(VersionField name);

// "(C) 2026 Atelier des outils KOVA": the release's year and the company, for
// a place whose caption already says "Copyright".
std::string copyrightNotice();

// "Copyright (C) 2026 Atelier des outils KOVA".
std::string copyrightText();

// What a program's --version prints, as GNU programs print it: its name, the
// product and the version on the first line, then the copyright of the
// release's year, the licence, the lack of warranty and the authors.
std::string versionAnswer(const std::string &program);

// The file version, as the windows show it.
std::string versionText();

} // namespace kova
