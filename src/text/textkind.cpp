#include "text/textkind.h"

#include <algorithm>
#include <cstdio>

namespace kova {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kPaddingBytes{"\0\r\n\x1a ", 5};
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE"sv;
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF"sv;
// UTF-32's little-endian mark begins with UTF-16's: it is looked at first.
constexpr std::string_view kUtf32LittleEndianMark = "\xFF\xFE\0\0"sv;
constexpr std::string_view kUtf32BigEndianMark = "\0\0\xFE\xFF"sv;

bool startsWith(std::string_view text, std::string_view mark)
{
    return text.substr(0, mark.size()) == mark;
}

bool isUtf32Marked(std::string_view head)
{
    return startsWith(head, kUtf32LittleEndianMark) || startsWith(head, kUtf32BigEndianMark);
}

bool isUtf16Marked(std::string_view head)
{
    return startsWith(head, kUtf16LittleEndianMark) || startsWith(head, kUtf16BigEndianMark);
}

// A character no text holds: NUL, a control character other than those of
// line layout, Ctrl-Z and escape, or a noncharacter.
bool isNoTextCharacter(unsigned unit)
{
    constexpr std::string_view kLayoutControls = "\t\n\v\f\r\x1a\x1b"sv;
    if (unit < 0x20)
        return kLayoutControls.find(static_cast<char>(unit)) == std::string_view::npos;
    return unit == 0xFFFE || unit == 0xFFFF;
}

// The code units after the mark, in the mark's byte order: each a text
// character, every surrogate paired (one cut by the end of the sample
// counts as paired), and the line ends among them, when there are LF bytes:
// 8-bit text after the bytes of a mark pairs its LF with another byte.
bool isUtf16Text(std::string_view head)
{
    if (head.size() % 2 != 0)
        return false;
    const bool littleEndian = startsWith(head, kUtf16LittleEndianMark);
    const auto unitAt = [&](std::size_t at) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(head[i])); };
        return littleEndian ? byte(at) | byte(at + 1) << 8 : byte(at) << 8 | byte(at + 1);
    };
    const auto isHigh = [](unsigned unit) { return unit >= 0xD800 && unit < 0xDC00; };
    const auto isLow = [](unsigned unit) { return unit >= 0xDC00 && unit < 0xE000; };
    bool lineFeedUnit = false;
    for (std::size_t at = 2; at < head.size(); at += 2) {
        const unsigned unit = unitAt(at);
        if (isNoTextCharacter(unit) || isLow(unit))
            return false;
        lineFeedUnit = lineFeedUnit || unit == '\n';
        if (!isHigh(unit))
            continue;
        at += 2;
        if (at < head.size() && !isLow(unitAt(at)))
            return false;
    }
    return lineFeedUnit || head.find('\n') == std::string_view::npos;
}

} // namespace

TextKind textKindOf(std::string_view head)
{
    return textKindOf(head, head);
}

TextKind textKindOf(std::string_view head, std::string_view text)
{
    if (isUtf32Marked(head))
        return TextKind::Utf32;
    if (isUtf16Marked(head))
        return isUtf16Text(head) ? TextKind::Utf16 : TextKind::MarkWithoutWideText;
    const std::size_t firstNul = text.find('\0');
    if (firstNul == std::string_view::npos)
        return TextKind::EightBit;
    const bool onlyPaddingFollows = text.find_first_not_of(kPaddingBytes, firstNul) == std::string_view::npos;
    return onlyPaddingFollows ? TextKind::EightBit : TextKind::Binary;
}

std::string byteOrderMarkText(std::string_view head)
{
    std::string_view mark;
    for (const std::string_view known :
         {kUtf32LittleEndianMark, kUtf32BigEndianMark, kUtf16LittleEndianMark, kUtf16BigEndianMark}) {
        if (startsWith(head, known)) {
            mark = known;
            break;
        }
    }
    std::string text;
    for (const char byte : mark) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(byte));
        if (!text.empty())
            text += ' ';
        text += hex;
    }
    return text;
}

std::uint64_t notPaddingCount(std::string_view bytes)
{
    // Compared one by one rather than looked up in kPaddingBytes: the tail
    // after a Ctrl-Z may be most of a large file.
    return static_cast<std::uint64_t>(std::count_if(bytes.begin(), bytes.end(), [](char byte) {
        return byte != '\0' && byte != '\r' && byte != '\n' && byte != '\x1a' && byte != ' ';
    }));
}

} // namespace kova
