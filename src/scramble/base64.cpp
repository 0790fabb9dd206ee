#include "scramble/base64.h"

#include "text/exceptions.h"

#include <algorithm>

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
        throw ERangeError();
    return static_cast<unsigned>(position);
}

} // namespace

std::string Base64Decode(std::string_view text)
{
    std::string result;
    result.reserve(text.size() / 4 * 3 + 2);
    unsigned need = 0;  // bits of the next character that complete a byte: 0, 2, 4 or 6
    unsigned previous = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const unsigned v = sextetValue(c);
        if (need > 0)
            result.push_back(static_cast<char>(((v >> (6 - need)) | (previous << need)) & 0xFF));
        need = (need + 2) & 7;
        previous = v;
    }
    return result;
}

std::string base64Encoded(std::string_view bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - at);
        unsigned group = 0;
        for (size_t i = 0; i < 3; ++i)
            group = (group << 8) | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        for (size_t i = 0; i < 4; ++i)
            text += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
    }
    return text;
}

} // namespace kova
