#pragma once
// Base64 decoding that accepts the standard and the URL-safe alphabet, even
// mixed. The first "=" ends the input; an incomplete last group yields its whole
// bytes only. Any other character, white space included, raises ERangeError.

#include <string>
#include <string_view>

namespace kova {

std::string Base64Decode(std::string_view text);

} // namespace kova
