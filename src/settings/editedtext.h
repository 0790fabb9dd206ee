#pragma once
// Files people write with an editor (keyword lists, settings) as the program
// reads them: one byte a character, lines ended by CR, LF or both. A UTF-8
// byte order mark that editors put first is skipped. Text that cannot be read
// so without losing part of it is refused with a FileError (Read) naming the
// file and saying why: UTF-16 or UTF-32 (marked or not) and any NUL byte, at
// which the lines would otherwise end without a word.

#include <string>
#include <string_view>

namespace kova {

// The text of content, read from path (named in the error).
std::string editedText(const std::string &path, std::string_view content);
// The text of the whole file at path; its read errors pass unchanged.
std::string readEditedText(const std::string &path);

} // namespace kova
