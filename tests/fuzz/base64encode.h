/*
 * Shifts bytes into a bit accumulator and emits one character for each six bits, with the alphabet
 * and the padding left to the caller so that one routine serves both variants.
 */
#pragma once
// A plain Base64 encoder (RFC 4648) for harnesses that read Base64 back; the
// program itself only decodes.

#include <string>
#include <string_view>

namespace kova::fuzz {

inline constexpr std::string_view kStandardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr std::string_view kUrlSafeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

inline std::string base64Encode(std::string_view bytes, std::string_view alphabet = kStandardAlphabet,
                                bool padded = true)
{
    std::string text;
    unsigned bits = 0;
    int bitCount = 0;
    for (const char c : bytes) {
        // Old bits are never cleared: they shift off the top of the unsigned value, and the mask
        // with 63 ignores those still there.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        bitCount += 8;
        while (bitCount >= 6) {
            bitCount -= 6;
            text += alphabet[(bits >> bitCount) & 63];
        }
    }
    // Leftover bits are filled with zeros on the right: "M" (0x4D) gives "T", leaves the bits 01,
    // which become 010000, and ends as "TQ==".
    if (bitCount > 0)
        text += alphabet[(bits << (6 - bitCount)) & 63];
    while (padded && text.size() % 4 != 0)
        text += '=';
    return text;
}

} // namespace kova::fuzz
