#pragma once
// 8-bit texts are std::string: any byte, NUL included, with their length.
// Positions that the program reports count from 1; these helpers use 0-based
// std::string positions internally.

#include <cstdint>
#include <string>
#include <string_view>

namespace kova {

// a to z become A to Z; every other byte is unchanged. Inline: the keyword
// matcher calls it for every byte it compares.
inline char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string asciiUpper(std::string_view text);

// Codes 0 to 32: the blanks that trimming removes.
inline bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Removes the leading and trailing bytes of codes 0 to 32.
std::string trimControls(std::string_view text);

bool startsWith(std::string_view text, std::string_view prefix);

// Compares with the user's locale, ignoring case (accented capitals included).
bool sameTextIgnoringCase(std::string_view a, std::string_view b);
// A hash for finding texts that compare equal ignoring case: texts that
// sameTextIgnoringCase finds equal always have the same hash.
std::uint64_t caseFoldHash(std::string_view text);

} // namespace kova
