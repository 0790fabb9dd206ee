/*
 * Checks a scrambler that masks a text with a stream of keys, together with the hexadecimal coding
 * of its result. Two seeds and a variant number set up two generators; scramble keys the text and
 * its CRC and frames them with two bytes of the clock, and scrambleToText writes that form in
 * hexadecimal behind <CRH>. unscramble also takes the raw form, or Base64 behind <CR6>, and
 * compares the CRC. Reading back uses up the keystream, so it has to begin from the seeds used for
 * scrambling. The clock is fixed to make forms repeatable.
 */
#include "scramble/keystreamscrambler.h"

#include "platform/clock.h"

#include "support/casename.h"
#include "support/expectthrow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace kova {
namespace {

using test::PrintTo;

// The keys of VariantOneTestSeeds and the literal form in ReadsEveryTextFormOfARealForm belong to
// these two seeds; a change here makes both wrong.
constexpr std::int32_t kSeed1 = 1511506921;
constexpr std::int32_t kSeed2 = 745443767;

// Bytes 0 to 255 in a shuffled order, repeated to size.
std::string everyByte(size_t size)
{
    std::string text(size, '\0');
    // 167 is odd, so 256 steps in a row give 256 different values: 13, 180, 91 and so on. A text
    // shorter than 256 bytes holds only some of them.
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 167 + 13) & 0xFF);
    return text;
}

TEST(HexEncoded, WritesTwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(hexEncoded("\x00\xab\xff"s), "00ABFF");
    EXPECT_EQ(hexEncoded(""), "");
    EXPECT_EQ(hexEncoded(std::string(65535, '\x5a')).size(), 131070u);
    EXPECT_THROW(hexEncoded(std::string(65536, '\0')), ValueError);
}

struct HexDecodeCase
{
    const char *name;
    std::string hex;
    size_t capacity;
    std::string written;  // the destination afterwards, filled with '*' beforehand
    std::optional<std::string> error;
};

class HexDecoding : public testing::TestWithParam<HexDecodeCase>
{
};

TEST_P(HexDecoding, WritesTheBytesOrFails)
{
    const HexDecodeCase &c = GetParam();
    std::string destination(c.capacity, '*');
    if (c.error)
        EXPECT_THROW_MSG(hexDecode(c.hex, destination), Exception, *c.error);
    else
        EXPECT_NO_THROW(hexDecode(c.hex, destination));
    // Compared after a failure too, as an error may come once earlier bytes have been written.
    EXPECT_EQ(destination, c.written);
}

const std::string kTooSmall = "Conversion Hexa buffer trop petit";

// A pair is worth 16 times its high digit plus its low one. "0G" gives 0 + 16 = 16, which fits,
// while "G0" gives 256, one more than a byte holds. "abc" reads as "0abc" and so needs 2 bytes;
// with room for 1 it fails before the first is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexDecoding,
    testing::Values(
        HexDecodeCase{"OddCount", "abc", 2, "\x0a\xbc", std::nullopt},  // a "0" in front of an odd count
        HexDecodeCase{"TooSmall", "abc", 1, "*", kTooSmall},             // nothing written
        HexDecodeCase{"UpperAndLowerCase", "00ABff", 4, "\x00\xab\xff*"s, std::nullopt},
        HexDecodeCase{"BlankIsZero", " 1", 1, "\x01", std::nullopt},  // a blank reads as 0
        HexDecodeCase{"GAsLowDigit", "0G", 1, "\x10", std::nullopt},  // "G" reads 16, harmless as a low digit
        // but a byte above 255 as a high one
        HexDecodeCase{"GAsHighDigit", "G0", 1, "*", "Octet hexadécimal invalide : « G0 »"},
        HexDecodeCase{"NegativeDigit", ":0", 1, "*", "Chiffre hexadécimal invalide : « : »"},
        // earlier bytes stay written
        HexDecodeCase{"EarlierBytesKept", "41:0", 2, "A*", "Chiffre hexadécimal invalide : « : »"},
        HexDecodeCase{"Empty", "", 0, "", std::nullopt}),
    test::caseName);

TEST(HexDecode, RefusesMoreThan65535Digits)
{
    // Either count of digits makes 32768 bytes, well within 40000, so it is the limit on digits
    // that refuses the second call and not a lack of room.
    std::string destination(40000, '\0');
    EXPECT_NO_THROW(hexDecode(std::string(65535, '0'), destination));
    EXPECT_THROW(hexDecode(std::string(65536, '0'), destination), ValueError);
}

struct AdvanceCase
{
    const char *name;
    std::int32_t state;
    // Schrage's method finds a * s mod m without an overflowing product, from m = a * q + r: the
    // next state is a * (s mod q) - r * (s / q), plus m if that is negative. With q = 127773, a =
    // 16807 and r = 2836, m is 2147483647.
    std::int32_t q, a, r, m;
    std::int32_t next;
};

class AdvanceState : public testing::TestWithParam<AdvanceCase>
{
};

TEST_P(AdvanceState, TakesOneWrappedSchrageStep)
{
    const AdvanceCase &c = GetParam();
    std::int32_t state = c.state;
    KeystreamScrambler::advanceState(state, c.q, c.a, c.r, c.m);
    EXPECT_EQ(state, c.next);
}

// In MinimalStandardLast, 2147483646 divided by 127773 gives 16807, remainder 2835, and 16807 *
// 2835 - 2836 * 16807 = -16807; adding m gives 2147466840. The last two rows divide INT32_MIN by
// -1. The wrapped quotient times 3 wraps to INT32_MIN again, and taken from 0 it stays negative,
// so 100 is added; times 4 it wraps to 0, and a result of 0 gets no m.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvanceState,
    testing::Values(
        // Within Schrage's bounds the step is a * s mod m.
        AdvanceCase{"MinimalStandardFirst", 1, 127773, 16807, 2836, 2147483647, 16807},
        AdvanceCase{"MinimalStandardLast", 2147483646, 127773, 16807, 2836, 2147483647, 2147483647 - 16807},
        AdvanceCase{"LecuyerFirst", 1, 53668, 40014, 12211, 2147483563, 40014},
        AdvanceCase{"LecuyerMiddle", 123456789, 53668, 40014, 12211, 2147483563,
                    static_cast<std::int32_t>(123456789LL * 40014 % 2147483563)},
        // Outside them the wrapped 32-bit results define the step.
        AdvanceCase{"WrappedMaximum", 2147483647, 53668, 40014, 12211, 2147483563, 3361176},
        AdvanceCase{"WrappedNegative", -12345, 53668, 40014, 12211, 2147483563, 1653510733},
        AdvanceCase{"WrappedMinimumLargeMultiplier", INT32_MIN, 34, 62089911, 36426655, 2147483629, 947419252},
        AdvanceCase{"WrappedMaximumLargeMultiplier", INT32_MAX, 34, 62089911, 36426655, 2147483629, 1137974466},
        AdvanceCase{"QuotientWraps", INT32_MIN, -1, 7, 3, 100, -2147483548},  // quotient wraps to INT32_MIN
        AdvanceCase{"QuotientWrapsToZero", INT32_MIN, -1, 7, 4, 100, 0}),
    test::caseName);

TEST(AdvanceState, RefusesADivisorOfZero)
{
    std::int32_t state = 5;
    EXPECT_THROW(KeystreamScrambler::advanceState(state, 0, 1, 1, 1), ProgrammingError);
}

struct KeystreamCase
{
    const char *name;
    std::uint16_t variant;
    std::int32_t first;
    std::int32_t second;
    std::vector<std::int32_t> keys;
};

class Keystream : public testing::TestWithParam<KeystreamCase>
{
};

// The variant's bit fields pick the constant table entries of both generators.
TEST_P(Keystream, FollowsTheVariantsConstants)
{
    const KeystreamCase &c = GetParam();
    KeystreamScrambler generator;
    generator.setVariant(c.variant);
    std::int32_t first = c.first;
    std::int32_t second = c.second;
    std::vector<std::int32_t> keys;
    for (size_t i = 0; i < c.keys.size(); ++i)
        keys.push_back(generator.nextKey(first, second));
    EXPECT_EQ(keys, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Keystream,
    testing::Values(KeystreamCase{"EqualGenerators", 0, 1, 1, {0, 0, 0}},  // two equal generators
                    KeystreamCase{"VariantOneTestSeeds", 1, kSeed1, kSeed2, {68388098, 581824382, -1898273390}},
                    KeystreamCase{"Variant17", 17, 123456789, -5, {-1359145983, 149715913, -746140428}},
                    KeystreamCase{"Variant9A5Extremes", 0x9A5, INT32_MIN, INT32_MAX, {2137491233, 1364198156, -422488031}},
                    KeystreamCase{"Variant4095", 4095, -1, INT32_MAX, {2084681742, 1279537789, 1628664930}}),
    test::caseName);

TEST(KeystreamScrambler, CreatesVariantOneAndRefusesVariantsAbove4095)
{
    KeystreamScrambler generator;
    EXPECT_EQ(generator.variant(), 1);
    EXPECT_NO_THROW(generator.setVariant(4095));
    // 4095 is the largest value of 12 bits. Refusing 4096 must leave the variant set before it in
    // place, which the last check reads back.
    EXPECT_THROW(generator.setVariant(4096), ValueError);
    EXPECT_EQ(generator.variant(), 4095);
}

// A generator with the test seeds and a fixed tick count.
class Scrambling : public testing::Test
{
protected:
    // Each call makes a new generator at its first key, so that scrambling and reading back start
    // level.
    static KeystreamScrambler seeded(std::int32_t first = kSeed1, std::int32_t second = kSeed2)
    {
        KeystreamScrambler generator;
        generator.setSeeds(first, second);
        return generator;
    }

    static std::string roundTrip(const std::string &text)
    {
        const std::string form = seeded().scrambleToText(text);
        return seeded().unscramble(form);
    }

    // Declared before the ScopedClock that uses it: members are built in this order and destroyed
    // in reverse, so the clock outlives its use. Its ticks modulo 65536 are 0x1234.
    platform::FixedClock m_clock{0x0005'1234};
    platform::ScopedClock m_useClock{m_clock};
};

TEST_F(Scrambling, FramesTheKeyedTextAndCrcWithTheTime)
{
    const std::string form = seeded().scramble("abc");
    // One byte of time in front, three of text, two of CRC and one of time behind.
    ASSERT_EQ(form.size(), 3u + 4u);
    EXPECT_EQ(form.front(), '\x12');  // ticks modulo 65536
    EXPECT_EQ(form.back(), '\x34');
    EXPECT_EQ(seeded().scramble("abc"), form);
    EXPECT_NE(seeded(kSeed1, kSeed2 + 1).scramble("abc"), form);
    EXPECT_NE(seeded(kSeed1 + 1, kSeed2).scramble("abc"), form);

    platform::FixedClock later(0x1235);
    platform::ScopedClock useLater(later);
    // Leaves out the two time bytes; the five between them must differ as well, so the time takes
    // part in the keying.
    EXPECT_NE(seeded().scramble("abc").substr(1, 5), form.substr(1, 5));
}

TEST_F(Scrambling, TextFormIsUpperCaseHexOfTheForm)
{
    const std::string text = everyByte(40);
    const std::string form = seeded().scrambleToText(text);
    // 5 characters of marker, and 2 digits for each byte of the text and of the 4 around it: 5 + 2
    // * (40 + 4) = 93.
    EXPECT_EQ(form.size(), 2 * text.size() + 13);
    EXPECT_EQ(form, "<CRH>" + hexEncoded(seeded().scramble(text)));
    EXPECT_EQ(form.substr(5, 2), "12");
    EXPECT_EQ(form.substr(form.size() - 2), "34");
    EXPECT_EQ(seeded().scrambleToText("").size(), 13u);
}

struct RoundTripCase
{
    const char *name;
    std::string text;
};

class RoundTrip : public Scrambling, public testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(RoundTrip, GivesTheTextBack)
{
    EXPECT_EQ(roundTrip(GetParam().text), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         testing::Values(RoundTripCase{"Empty", ""s}, RoundTripCase{"Nul", "\0"s},
                                         RoundTripCase{"HighByte", "\xff"s},
                                         RoundTripCase{"EveryByte", everyByte(300)},
                                         RoundTripCase{"LongestText", everyByte(32763)},
                                         RoundTripCase{"HexMarkerAndDigits", "<CRH>41424344"s},
                                         RoundTripCase{"Base64MarkerAndDigits", "<CR6>QUJD"s},
                                         RoundTripCase{"HexMarkerOnly", "<CRH>"s},
                                         // A marker further in is scrambled like any text.
                                         RoundTripCase{"MarkerFurtherIn", "x<CRH>41"s},
                                         RoundTripCase{"SentenceWithMarker", "mot de passe <CR6>QUJD"s}),
                         test::caseName);

TEST_F(Scrambling, MarkersInsideATextAreNoPassThrough)
{
    const std::string text = "x<CRH>41";
    EXPECT_EQ(seeded().scramble(text).size(), text.size() + 4);
    EXPECT_NE(seeded().scrambleToText(text), "<CRH>" + hexEncoded(text));
}

TEST_F(Scrambling, RefusesTextsTooLongToReadBack)
{
    // 32763 + 4 bytes make 65534 digits, within the 65535 that can be read back; one more byte of
    // text makes 65536.
    EXPECT_NO_THROW(seeded().scrambleToText(std::string(32763, 'x')));
    EXPECT_THROW(seeded().scrambleToText(std::string(32764, 'x')), ValueError);
}

// Positions 1 to n + 2 of the form carry keyed text and CRC; the keystream does
// not depend on them, so any change reaches the CRC comparison.
TEST_F(Scrambling, AnyChangedScrambledByteFailsTheCrc)
{
    for (const std::string &text : {"abc"s, ""s, everyByte(300)}) {
        const std::string form = seeded().scramble(text);
        for (size_t position = 1; position + 1 < form.size(); ++position) {
            // Added modulo 256, where 0xFF counts as -1; none of the three is 0, so the byte does
            // change.
            for (const int delta : {1, 0x80, 0xFF}) {
                std::string damaged = form;
                damaged[position] = static_cast<char>(damaged[position] + delta);
                EXPECT_THROW(seeded().unscramble(damaged), ScrambledValueError)
                    << "position " << position << " delta " << delta;
            }
        }
    }
}

TEST_F(Scrambling, OtherSeedsOrVariantOrAUsedGeneratorFailTheCrc)
{
    const std::string form = seeded().scrambleToText("secret");
    EXPECT_THROW(seeded(kSeed1 + 1, kSeed2).unscramble(form), ScrambledValueError);
    EXPECT_THROW(seeded(kSeed1, kSeed2 - 1).unscramble(form), ScrambledValueError);

    KeystreamScrambler otherVariant = seeded();
    otherVariant.setVariant(2);
    EXPECT_THROW(otherVariant.unscramble(form), ScrambledValueError);

    KeystreamScrambler used = seeded();
    EXPECT_EQ(used.unscramble(form), "secret");
    // The first reading moved this generator on, so the same form fails until the seeds are set
    // again.
    EXPECT_THROW(used.unscramble(form), ScrambledValueError);
    used.setSeeds(kSeed1, kSeed2);
    EXPECT_EQ(used.unscramble(form), "secret");
}

TEST_F(Scrambling, CrcErrorCarriesItsMessage)
{
    // Five bytes, one more than the shortest form, so it is the CRC and not the length that fails.
    EXPECT_THROW_MSG(seeded().unscramble("\x12\x00\x00\x00\x34"s), Exception, "Erreur sur des données cryptées");
}

struct RefusalCase
{
    const char *name;
    std::string form;
    std::string message;
};

class UnscrambleRefusal : public Scrambling, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(UnscrambleRefusal, NamesTheFault)
{
    EXPECT_THROW_MSG(seeded().unscramble(GetParam().form), Exception, GetParam().message);
}

// The length is judged in bytes, after decoding: "123" reads as 01 23 and loses its last byte,
// leaving 1. The two markers alone fail in different ways, the hexadecimal one on its count of
// digits and the Base64 one on its length in bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnscrambleRefusal,
    testing::Values(RefusalCase{"HexMarkerOnly", "<CRH>",
                                "Nombre de chiffres hexadécimaux invalide pour une valeur brouillée : 0 (de 1 à 65535)"},
                    RefusalCase{"OneDigit", "<CRH>1", kTooSmall},
                    RefusalCase{"TwoDigits", "<CRH>12", "Valeur brouillée trop courte : 1 octet(s) au lieu de 4 au moins"},
                    RefusalCase{"ThreeDigits", "<CRH>123", "Valeur brouillée trop courte : 1 octet(s) au lieu de 4 au moins"},
                    RefusalCase{"SixDigits", "<CRH>123456", "Valeur brouillée trop courte : 3 octet(s) au lieu de 4 au moins"},
                    // 7 digits keep 3 bytes
                    RefusalCase{"SevenDigits", "<CRH>1234567", "Valeur brouillée trop courte : 3 octet(s) au lieu de 4 au moins"},
                    RefusalCase{"TooManyDigits", "<CRH>" + std::string(65536, '0'),
                                "Nombre de chiffres hexadécimaux invalide pour une valeur brouillée : 65536 (de 1 à 65535)"},
                    RefusalCase{"Base64MarkerOnly", "<CR6>", "Valeur brouillée trop courte : 0 octet(s) au lieu de 4 au moins"},
                    RefusalCase{"Base64Form", "<CR6>QUJD", "Valeur brouillée trop courte : 3 octet(s) au lieu de 4 au moins"},
                    RefusalCase{"NoMarker", "abc", "Valeur brouillée trop courte : 3 octet(s) au lieu de 4 au moins"}),
    test::caseName);

TEST_F(Scrambling, EmptyFormGivesTheEmptyText)
{
    // An empty form is exempt from the minimum of 4 bytes, though scrambling an empty text gives
    // those 4 bytes and not an empty form.
    EXPECT_EQ(seeded().unscramble(""), "");
}

TEST_F(Scrambling, ReadsEveryTextFormOfARealForm)
{
    const std::string form = seeded().scramble("abc");
    // Fatal, since the literals in the loop spell out this one form and would not match another.
    ASSERT_EQ(hexEncoded(form), "128B0E943FFC34");  // Base64 "EosOlD/8NA=="
    // Base64 is accepted in both alphabets and without its padding. The last form is wrapped
    // twice, Base64 with its marker written again in hexadecimal, so unscramble must look for a
    // marker once more after decoding the digits.
    for (const std::string &stored :
         {form, "<CRH>128B0E943FFC34"s, "<CRH>128b0e943ffc34"s, "<CR6>EosOlD/8NA=="s,
          "<CR6>EosOlD_8NA=="s, "<CR6>EosOlD/8NA"s, "<CRH>" + hexEncoded("<CR6>EosOlD_8NA==")})
        EXPECT_EQ(seeded().unscramble(stored), "abc") << stored;
}

// An odd count of digits decodes with a "0" in front and drops the last byte.
TEST_F(Scrambling, ReadsOddDigitCountsShiftedByAZero)
{
    // The high time byte 05 makes the hexadecimal form begin with 0, the digit taken off below.
    platform::FixedClock early(0x0534);
    platform::ScopedClock useEarly(early);
    const std::string earlyHex = hexEncoded(seeded().scramble("abc"));
    ASSERT_EQ(earlyHex.front(), '0');
    // 14 digits less the leading 0 plus "99" make 15. The 0 put in front restores the form, and
    // the byte 99 is the eighth, the one dropped.
    EXPECT_EQ(seeded().unscramble("<CRH>" + earlyHex.substr(1) + "99"), "abc");
}

} // namespace
} // namespace kova
