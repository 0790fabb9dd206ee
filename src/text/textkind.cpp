#include "text/textkind.h"

namespace kova {

namespace {

constexpr std::string_view kPaddingBytes{"\0\r\n\x1a ", 5};

bool startsWith(std::string_view text, std::string_view mark)
{
    return text.substr(0, mark.size()) == mark;
}

} // namespace

TextKind textKindOf(std::string_view head)
{
    using namespace std::string_view_literals;
    // UTF-32's little-endian mark begins with UTF-16's: look at it first.
    if (startsWith(head, "\xFF\xFE\0\0"sv) || startsWith(head, "\0\0\xFE\xFF"sv))
        return TextKind::Utf32;
    if (startsWith(head, "\xFF\xFE"sv) || startsWith(head, "\xFE\xFF"sv))
        return TextKind::Utf16;
    const std::size_t firstNul = head.find('\0');
    if (firstNul == std::string_view::npos)
        return TextKind::EightBit;
    const bool onlyPaddingFollows = head.find_first_not_of(kPaddingBytes, firstNul) == std::string_view::npos;
    return onlyPaddingFollows ? TextKind::EightBit : TextKind::Binary;
}

} // namespace kova
