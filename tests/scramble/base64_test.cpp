#include "scramble/base64.h"

#include "text/exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace kova {
namespace {

struct DecodeCase
{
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
    testing::Values(DecodeCase{"QUJD", "ABC"},
                    DecodeCase{"QUI=", "AB"},
                    DecodeCase{"QUI", "AB"},  // incomplete groups give their whole bytes
                    DecodeCase{"Q", ""},
                    DecodeCase{"QUJD=xyz", "ABC"},  // nothing after "=" is looked at
                    DecodeCase{"Q=%%", ""},
                    DecodeCase{"", ""},
                    DecodeCase{"+/+/", "\xfb\xff\xbf"},
                    DecodeCase{"-_-_", "\xfb\xff\xbf"},  // URL-safe
                    DecodeCase{"+_-/AA", "\xfb\xff\xbf\0"s}));

class Base64Refusal : public testing::TestWithParam<std::string>
{
};

TEST_P(Base64Refusal, RaisesTheRangeError)
{
    EXPECT_THROW(Base64Decode(GetParam()), ERangeError);
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64Refusal,
                         testing::Values("QU JD", "QUJD\r\n", "QU*D", "QUJ\0"s, "\xc3\x89QUJD"));

} // namespace
} // namespace kova
