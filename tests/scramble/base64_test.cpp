/*
 * Checks base64Decoded on both alphabets, with or without padding, and on characters it must
 * refuse. Decoding ends at the first "=", so what follows is neither decoded nor checked, while a
 * foreign character before it raises a ValueError.
 */
#include "scramble/base64.h"

#include "text/exceptions.h"

#include "support/casename.h"
#include "support/expectthrow.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace kova {
namespace {

using test::PrintTo;

struct DecodeCase
{
    const char *name;
    std::string text;
    std::string bytes;
};

class Base64Decoding : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(Base64Decoding, GivesTheBytes)
{
    EXPECT_EQ(base64Decoded(GetParam().text), GetParam().bytes);
}

// "QUI" carries 18 bits, 010000 010100 001000: two whole bytes, 41 and 42 in hexadecimal, and two
// bits left over that are dropped. A lone "Q" has just 6 bits and gives nothing. The suffix s
// keeps the NULs in the expected bytes, where a plain literal would end at the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decoding,
    testing::Values(DecodeCase{"WholeGroup", "QUJD", "ABC"},
                    DecodeCase{"PaddedGroup", "QUI=", "AB"},
                    DecodeCase{"UnpaddedGroup", "QUI", "AB"},  // incomplete groups give their whole bytes
                    DecodeCase{"LoneCharacter", "Q", ""},
                    DecodeCase{"AfterPadding", "QUJD=xyz", "ABC"},  // nothing after "=" is looked at
                    DecodeCase{"PaddingThenJunk", "Q=%%", ""},
                    DecodeCase{"Empty", "", ""},
                    DecodeCase{"PlusAndSlash", "+/+/", "\xfb\xff\xbf"},
                    DecodeCase{"UrlSafe", "-_-_", "\xfb\xff\xbf"},  // URL-safe
                    DecodeCase{"MixedAlphabets", "+_-/AA", "\xfb\xff\xbf\0"s},
                    // RFC 4648's vectors, and bytes that are no text
                    DecodeCase{"RfcOneByte", "Zg==", "f"}, DecodeCase{"RfcTwoBytes", "Zm8=", "fo"},
                    DecodeCase{"RfcGroupAndOne", "Zm9vYg==", "foob"}, DecodeCase{"RfcTwoGroups", "Zm9vYmFy", "foobar"},
                    DecodeCase{"HighAndNulBytes", "6XTpAP8=", "\xE9t\xE9\0\xFF"s}),
    test::caseName);

struct RefusalCase
{
    const char *name;
    std::string text;
};

class Base64Refusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(Base64Refusal, RaisesAValueError)
{
    EXPECT_THROW(base64Decoded(GetParam().text), ValueError);
}

// GoogleTest calls the parametrised suite Cases/Base64Refusal, so this plain TEST can share the
// name without mixing fixtures in one suite.
TEST(Base64Refusal, NamesTheCharacter)
{
    EXPECT_THROW_MSG(base64Decoded("QU*D"), ValueError, "Caractère Base64 invalide : « * »");
}

// Blanks and line ends are not skipped, even after the last whole group, so a caller has to strip
// them first.
INSTANTIATE_TEST_SUITE_P(Cases, Base64Refusal,
                         testing::Values(RefusalCase{"Blank", "QU JD"}, RefusalCase{"LineEnd", "QUJD\r\n"},
                                         RefusalCase{"OtherSign", "QU*D"}, RefusalCase{"Nul", "QUJ\0"s},
                                         RefusalCase{"Utf8Letter", "\xc3\x89QUJD"}),
                         test::caseName);

} // namespace
} // namespace kova
