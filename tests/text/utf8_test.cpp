/*
 * Checks isValidUtf8 against a table of byte strings, from the empty one to sequences at the edges
 * of what UTF-8 allows.
 */
#include "text/utf8.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace kova {
namespace {

using test::PrintTo;

struct Utf8Case
{
    const char *name;
    std::string_view bytes;
    bool valid;
};

// The invalid rows sit close to valid ones: F4 8F BF BF is U+10FFFF and F4 90 80 80 would be one
// above it. ED A0 80 would be the surrogate U+D800, and E0 80 AF spells 2F, which fits in one
// byte.
const Utf8Case kCases[] = {
    {"Empty", "", true},
    {"Ascii", "prog.lst", true},
    {"TwoBytes", "\xC3\xA9t\xC3\xA9", true},
    {"ThreeBytes", "\xE2\x82\xAC", true},
    {"FourBytes", "\xF0\x9F\x98\x80", true},
    {"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
    {"Latin1", "\xE9t\xE9", false},
    {"Surrogate", "\xED\xA0\x80", false},
    {"OverlongThreeBytes", "\xE0\x80\xAF", false},
    {"OverlongTwoBytes", "\xC0\x80", false},
    {"OverlongFourBytes", "\xF0\x80\x80\x80", false},
    {"AboveTheHighestCodePoint", "\xF4\x90\x80\x80", false},
    {"CutShort", "a\xE2\x82", false},
    {"LoneContinuation", "\x80", false},
};

class Utf8 : public testing::TestWithParam<Utf8Case>
{
};

TEST_P(Utf8, TellsWellFormedTextFromOtherBytes)
{
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8, testing::ValuesIn(kCases), test::caseName);

} // namespace
} // namespace kova
