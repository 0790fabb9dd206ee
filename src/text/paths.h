#pragma once
// Path rules in two flavours. Windows: separators "\" and ":", joiner "\".
// POSIX: separator and joiner "/". The program uses the native flavour.
//
// Folder part: p is the position of the last separator; the first p
// characters, less the last when it is the joiner, p > 1 and the character
// before it is not a separator. So 'C:\x.lst' gives 'C:\', 'C:\Data\x.lst'
// gives 'C:\Data', '/x.lst' gives '/', and 'x.lst' gives an empty folder part.

#include <string>
#include <string_view>

namespace kova {

struct PathFlavour
{
    std::string_view separators;
    char joiner;
};

inline constexpr PathFlavour kWindowsPaths{"\\:", '\\'};
inline constexpr PathFlavour kPosixPaths{"/", '/'};
inline constexpr PathFlavour kNativePaths = kPosixPaths;

// folder, one joiner, name: whatever the folder ends with.
std::string joinPath(std::string_view folder, std::string_view name,
                     const PathFlavour &flavour = kNativePaths);
// name inside folder: one joiner between them, none added when folder ends
// with one ("/home/u/" and "/home/u" give the same path).
std::string pathInFolder(std::string_view folder, std::string_view name,
                         const PathFlavour &flavour = kNativePaths);
// Everything after the last separator (the whole path when there is none).
std::string filePart(std::string_view path, const PathFlavour &flavour = kNativePaths);
std::string folderPart(std::string_view path, const PathFlavour &flavour = kNativePaths);
// A folder as a file dialog stores it: one trailing joiner dropped, unless the
// value has one character or the joiner follows a drive mark ('C:\' stays).
std::string withoutTrailingJoiner(std::string_view folder,
                                  const PathFlavour &flavour = kNativePaths);

} // namespace kova
