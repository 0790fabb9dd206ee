/*
 * Feeds short byte strings to textKindOf and checks the kind it reports, from the head alone and
 * then from a head with a separate text. Two tables hold the cases, and each row runs as a test of
 * its own. The plain tests at the end check how a byte order mark is spelled out in hex and which
 * bytes count as something other than padding. The order of checks matters to the expected kinds,
 * since one mark can begin with another and a mark can hold NUL bytes.
 */
#include "text/textkind.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kova {
namespace {

using test::PrintTo;

using namespace std::string_literals;

struct KindCase
{
    const char *name;
    // Held as std::string so that it can carry NUL bytes. A literal with NUL bytes needs the s
    // suffix, because conversion from a plain literal stops at the first one.
    std::string head;
    TextKind kind;
};

// FF FE 00 00 is UTF-32 although its first two bytes are the UTF-16 mark, and 00 00 FE FF must not
// pass for binary because of its NULs. A high surrogate as the last unit (D8 3D) is accepted as
// cut off by the sample, but D8 00 followed by 00 61 is not. NULs followed by nothing but padding
// keep a text eight-bit; one x after them makes it binary. Some literals are in two parts because
// a hex escape would swallow a following a, b or A.
const KindCase kKinds[] = {
    {"PlainListing", "0000 3E 00  LD A,0\r\n0002 C9  RET\r\n", TextKind::EightBit},
    {"Empty", "", TextKind::EightBit},
    {"EightBitAccents", "caf\xE9 \xFF\xFF\r\n", TextKind::EightBit},
    {"Utf8MarkIsEightBit", "\xEF\xBB\xBF"s + "abc\r\n", TextKind::EightBit},
    {"Utf16LittleEndian", "\xFF\xFE"s + "a\0b\0"s, TextKind::Utf16},
    {"Utf16BigEndian", "\xFE\xFF\0a\0b"s, TextKind::Utf16},
    {"Utf16LittleEndianMarkAlone", "\xFF\xFE", TextKind::Utf16},
    {"Utf16SurrogatePair", "\xFF\xFE"s + "\x3D\xD8\x00\xDE"s, TextKind::Utf16},
    {"Utf16SurrogateCutByTheSample", "\xFE\xFF\0a\xD8\x3D"s, TextKind::Utf16},
    {"Utf16MarkBeforeAnOddLength", "\xFF\xFE"s + "ABC\r\n", TextKind::MarkWithoutWideText},
    {"Utf16MarkBeforeControlCharacters", "\xFF\xFE\x10\0\x01\0"s, TextKind::MarkWithoutWideText},
    {"Utf16MarkBeforeALoneLowSurrogate", "\xFE\xFF\xDC\0"s, TextKind::MarkWithoutWideText},
    {"Utf16MarkBeforeAnUnpairedHighSurrogate", "\xFE\xFF\xD8\0\0a"s, TextKind::MarkWithoutWideText},
    {"Utf16MarkBeforeEightBitLines", "\xFF\xFE" "LD A,0\r\nRETI\r\n", TextKind::MarkWithoutWideText},
    {"Utf16MarkBeforeNoncharacters", "\xFF\xFE\xFF\xFF"s, TextKind::MarkWithoutWideText},
    {"Utf32LittleEndian", "\xFF\xFE\0\0a\0\0\0"s, TextKind::Utf32},
    {"Utf32BigEndian", "\0\0\xFE\xFF\0\0\0a"s, TextKind::Utf32},
    {"NulInTheMiddle", "LD A,0\0\x12\r\nRET\r\n"s, TextKind::Binary},
    {"NulFirst", "\0\x01\x02 tokenized"s, TextKind::Binary},
    {"TextAfterPadding", "RET\r\n\0\0\0\0x"s, TextKind::Binary},
    {"NulPaddingAfterLastLine", "RET\r\n\0\0\0\0"s, TextKind::EightBit},
    {"MixedPaddingAfterLastLine", "RET\r\n\0\r\n\x1a   \0\0\x1a"s, TextKind::EightBit},
    {"PaddingOnly", "\0\0\0\0"s, TextKind::EightBit},
};

class TextKindOf : public testing::TestWithParam<KindCase>
{
};

TEST_P(TextKindOf, TellsWhatTheHeadHolds)
{
    EXPECT_EQ(textKindOf(GetParam().head), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextKindOf, testing::ValuesIn(kKinds), test::caseName);

// The walk gives the text the filter reads apart from the head: the marks are
// the head's, NUL bytes count in the text only.
struct TextPartCase
{
    const char *name;
    std::string head;
    std::string text;
    TextKind kind;
};

// In the first row the head has a NUL with X behind it, but the text stops before it, so the
// answer is EightBit. In the last row the text is empty and the mark in the head still decides.
const TextPartCase kTextParts[] = {
    {"NulAfterTheTextIsNoBinary", "A\r\n\x1A\0X"s, "A\n", TextKind::EightBit},
    {"NulInTheTextIsBinary", "A\0X\r\n"s, "A\0X\n"s, TextKind::Binary},
    {"MarkOfTheHead", "\xFF\xFE" "a\0"s, "", TextKind::Utf16},
};

class TextKindOfTheText : public testing::TestWithParam<TextPartCase>
{
};

TEST_P(TextKindOfTheText, LooksForMarksInTheHeadAndNulBytesInTheText)
{
    EXPECT_EQ(textKindOf(GetParam().head, GetParam().text), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextKindOfTheText, testing::ValuesIn(kTextParts), test::caseName);

TEST(ByteOrderMarkText, NamesTheMarkBytes)
{
    // The literal is split because \xFE followed by AB would be read as one long hex escape.
    EXPECT_EQ(byteOrderMarkText("\xFF\xFE" "AB"), "FF FE");
    EXPECT_EQ(byteOrderMarkText("\xFE\xFF"), "FE FF");
    // The four-byte mark is named whole, not as the FF FE it starts with.
    EXPECT_EQ(byteOrderMarkText("\xFF\xFE\0\0"s), "FF FE 00 00");
    EXPECT_EQ(byteOrderMarkText("AB"), "");
}

TEST(NotPaddingCount, CountsWhatIsNotNulCrLfCtrlZOrBlank)
{
    EXPECT_EQ(notPaddingCount("\0\r\n\x1A "s), 0u);
    // Seven letters and digits, the tab and the FF byte make 9; the blanks and line feeds are left
    // out. A tab is thus not padding.
    EXPECT_EQ(notPaddingCount(" B\nL3 lost\n\t\xFF"), 9u);
}

} // namespace
} // namespace kova
