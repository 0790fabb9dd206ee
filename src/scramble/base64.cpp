/*
 * Decodes Base64 one character at a time, writing a byte as soon as its eight bits are there, so
 * no group of four is gathered.
 */
#include "scramble/base64.h"

#include "text/exceptions.h"
#include "text/namequoting.h"

namespace kova {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned sextetValue(char c)
{
    if (c == '-')
        c = '+';
    else if (c == '_')
        c = '/';
    const size_t position = kAlphabet.find(c);
    if (position == std::string_view::npos)
        throw ValueError("Caractère Base64 invalide : " + quotedName(std::string(1, c)));
    return static_cast<unsigned>(position);
}

} // namespace

std::string base64Decoded(std::string_view text)
{
    std::string result;
    // Room enough for the longest result: three characters left over give two bytes.
    result.reserve(text.size() / 4 * 3 + 2);
    unsigned need = 0;  // bits of the next character that complete a byte: 0, 2, 4 or 6
    unsigned previous = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const unsigned v = sextetValue(c);
        // "TW" is 19 then 22: (22 >> 4) | (19 << 2) is 77, "M". The mask drops bits of previous
        // already written.
        if (need > 0)
            result.push_back(static_cast<char>(((v >> (6 - need)) | (previous << need)) & 0xFF));
        need = (need + 2) & 7;
        previous = v;
    }
    return result;
}

} // namespace kova
