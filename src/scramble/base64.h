#pragma once
// Base64 (RFC 4648) decoding for the scrambled "<CR6>" form, lenient: the
// standard and the URL-safe alphabet are both read, even mixed. The
// first "=" ends the input; an incomplete last group yields its whole bytes
// only. Any other character, white space included, raises a ValueError naming
// it. (The JSON reports encode with QByteArray::toBase64.)

#include <string>
#include <string_view>

namespace kova {

std::string base64Decoded(std::string_view text);

} // namespace kova
