#include "scramble/base64.h"

#include "text/exceptions.h"

#include "support/casename.h"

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
    EXPECT_EQ(Base64Decode(GetParam().text), GetParam().bytes);
}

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
                    DecodeCase{"MixedAlphabets", "+_-/AA", "\xfb\xff\xbf\0"s}),
    test::caseName);

struct EncodeCase
{
    const char *name;
    std::string bytes;
    std::string text;
};

class Base64Encoding : public testing::TestWithParam<EncodeCase>
{
};

// The RFC 4648 vectors, and bytes that are no text; each decodes back.
TEST_P(Base64Encoding, WritesTheStandardAlphabetAndDecodesBack)
{
    EXPECT_EQ(base64Encoded(GetParam().bytes), GetParam().text);
    EXPECT_EQ(Base64Decode(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Encoding,
    testing::Values(EncodeCase{"Empty", "", ""}, EncodeCase{"OneByte", "f", "Zg=="},
                    EncodeCase{"TwoBytes", "fo", "Zm8="}, EncodeCase{"WholeGroup", "foo", "Zm9v"},
                    EncodeCase{"GroupAndOne", "foob", "Zm9vYg=="}, EncodeCase{"TwoGroups", "foobar", "Zm9vYmFy"},
                    EncodeCase{"HighAndNulBytes", "\xE9t\xE9\0\xFF"s, "6XTpAP8="}),
    test::caseName);

struct RefusalCase
{
    const char *name;
    std::string text;
};

class Base64Refusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(Base64Refusal, RaisesTheRangeError)
{
    EXPECT_THROW(Base64Decode(GetParam().text), ERangeError);
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64Refusal,
                         testing::Values(RefusalCase{"Blank", "QU JD"}, RefusalCase{"LineEnd", "QUJD\r\n"},
                                         RefusalCase{"OtherSign", "QU*D"}, RefusalCase{"Nul", "QUJ\0"s},
                                         RefusalCase{"Utf8Letter", "\xc3\x89QUJD"}),
                         test::caseName);

} // namespace
} // namespace kova
