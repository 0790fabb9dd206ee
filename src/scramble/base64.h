#pragma once
// Base64 (RFC 4648). Decoding accepts the standard and the URL-safe alphabet,
// even mixed. The first "=" ends the input; an incomplete last group yields its
// whole bytes only. Any other character, white space included, raises
// ERangeError. Encoding writes the standard alphabet with "=" padding.

#include <string>
#include <string_view>

namespace kova {

std::string Base64Decode(std::string_view text);
std::string base64Encoded(std::string_view bytes);

} // namespace kova
