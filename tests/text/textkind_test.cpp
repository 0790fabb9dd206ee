#include "text/textkind.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kova {
namespace {

using namespace std::string_literals;

struct KindCase
{
    const char *name;
    std::string head;
    TextKind kind;
};

void PrintTo(const KindCase &c, std::ostream *out)
{
    *out << c.name;
}

const KindCase kKinds[] = {
    {"PlainListing", "0000 3E 00  LD A,0\r\n0002 C9  RET\r\n", TextKind::EightBit},
    {"Empty", "", TextKind::EightBit},
    {"EightBitAccents", "caf\xE9 \xFF\xFF\r\n", TextKind::EightBit},
    {"Utf8MarkIsEightBit", "\xEF\xBB\xBF"s + "abc\r\n", TextKind::EightBit},
    {"Utf16LittleEndian", "\xFF\xFE"s + "a\0b\0"s, TextKind::Utf16},
    {"Utf16BigEndian", "\xFE\xFF\0a\0b"s, TextKind::Utf16},
    {"Utf16LittleEndianMarkAlone", "\xFF\xFE", TextKind::Utf16},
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

} // namespace
} // namespace kova
