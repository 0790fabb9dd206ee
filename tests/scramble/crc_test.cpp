/*
 * Checks two CRCs, of 16 and 32 bits, over a run of characters inside a buffer. crcOfBuffer takes
 * an offset, a count of characters, the kind of CRC and the width of a character in bytes, 1 or 2;
 * crc16OfText gives the 16-bit CRC of a whole text. Known values fix the algorithms, and the other
 * tests compare runs with those values or with one another.
 */
#include "scramble/crc.h"

#include "text/exceptions.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace kova {
namespace {

using test::PrintTo;

class CrcTest : public testing::Test
{
};

struct CheckValueCase
{
    const char *name;
    std::string bytes;
    CrcKind kind;
    std::uint32_t crc;
};

class CrcCheckValue : public CrcTest, public testing::WithParamInterface<CheckValueCase>
{
};

TEST_P(CrcCheckValue, MatchesTheCatalogue)
{
    const CheckValueCase &c = GetParam();
    EXPECT_EQ(crcOfBuffer(c.bytes, 0, static_cast<std::uint32_t>(c.bytes.size()), c.kind, 1), c.crc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrcCheckValue,
    testing::Values(CheckValueCase{"Crc16Check", "123456789", CrcKind::Crc16, 0x2189},
                    CheckValueCase{"Crc16Abc", "abc", CrcKind::Crc16, 0x58E9},
                    CheckValueCase{"Crc16Empty", "", CrcKind::Crc16, 0},
                    // The standard table, started from 0 and not inverted.
                    CheckValueCase{"Crc32Check", "123456789", CrcKind::Crc32, 0x2DFD2D88},
                    CheckValueCase{"Crc32Empty", "", CrcKind::Crc32, 0},
                    // Starting from 0, leading zero bytes leave the CRC at 0.
                    CheckValueCase{"Crc32LeadingZeros", "\0\0\0"s, CrcKind::Crc32, 0}),
    test::caseName);

TEST_F(CrcTest, TextCrcIsTheSixteenBitCrcOfEveryByte)
{
    EXPECT_EQ(crc16OfText("123456789"), 0x2189);
    EXPECT_EQ(crc16OfText(""), 0);
    // The NUL counts like another byte; a text taken as a C string would end after "ab".
    EXPECT_NE(crc16OfText("ab\0c"s), crc16OfText("abc"));
}

TEST_F(CrcTest, OffsetAndCountChooseTheRun)
{
    // Skips "xx" and stops before "yy", so the result is the known value of "123456789".
    EXPECT_EQ(crcOfBuffer("xx123456789yy", 2, 9, CrcKind::Crc16, 1), 0x2189u);
    EXPECT_EQ(crcOfBuffer("xx123456789yy", 2, 9, CrcKind::Crc32, 1), 0x2DFD2D88u);
    // A run of no characters gives the starting value, 0.
    EXPECT_EQ(crcOfBuffer("abc", 1, 0, CrcKind::Crc16, 1), 0u);
    EXPECT_EQ(crcOfBuffer("abc", 1, 0, CrcKind::Crc32, 2), 0u);
}

struct WideCase
{
    const char *name;
    std::string wide;  // 16-bit characters, low byte first
    std::string narrow;
};

class CrcWideCharacters : public CrcTest, public testing::WithParamInterface<WideCase>
{
};

// A zero high byte is left out, a zero low byte counts.
TEST_P(CrcWideCharacters, MatchTheirEightBitForm)
{
    const WideCase &c = GetParam();
    // The count is in characters, half the bytes when they are wide: the four bytes of the first
    // row make a run of 2.
    const auto characters = static_cast<std::uint32_t>(c.wide.size() / 2);
    const auto bytes = static_cast<std::uint32_t>(c.narrow.size());
    for (const CrcKind kind : {CrcKind::Crc16, CrcKind::Crc32})
        EXPECT_EQ(crcOfBuffer(c.wide, 0, characters, kind, 2), crcOfBuffer(c.narrow, 0, bytes, kind, 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, CrcWideCharacters,
                         testing::Values(WideCase{"AsciiPairs", "A\0B\0"s, "AB"},
                                         WideCase{"ZeroLowByteCounts", "\0\0A\0"s, "\0A"s},
                                         WideCase{"HighLatinBytes", "\xe9\0\xff\0"s, "\xe9\xff"},
                                         WideCase{"NonZeroHighByte", "A\x01"s, "A\x01"s}),
                         test::caseName);

TEST_F(CrcTest, RefusesRunsOutsideTheBufferAndOtherWidths)
{
    // 1 + 3 passes the end of three bytes, and so do 2 wide characters, which need 4. An offset of
    // 4 is refused even for an empty run. The count 0xFFFFFFFF at two bytes each no longer fits in
    // 32 bits, and must be refused all the same. Width 4 fails although the buffer holds 4 bytes.
    EXPECT_THROW(crcOfBuffer("abc", 1, 3, CrcKind::Crc16, 1), ValueError);
    EXPECT_THROW(crcOfBuffer("abc", 0, 2, CrcKind::Crc32, 2), ValueError);
    EXPECT_THROW(crcOfBuffer("abc", 4, 0, CrcKind::Crc16, 1), ValueError);
    EXPECT_THROW(crcOfBuffer("abc", 0, 0xFFFFFFFFu, CrcKind::Crc16, 2), ValueError);
    EXPECT_THROW(crcOfBuffer("abcd", 0, 1, CrcKind::Crc16, 4), ValueError);
}

} // namespace
} // namespace kova
