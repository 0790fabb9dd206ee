#include "text/bytetext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace kova {
namespace {

using test::PrintTo;

TEST(AsciiUpper, ChangesOnlyAsciiLetters)
{
    EXPECT_EQ(asciiUpper("\\rout: init 1\xe9\0z"s), "\\ROUT: INIT 1\xe9\0Z"s);
}

TEST(TrimControls, RemovesCodesZeroToThirtyTwoAtBothEnds)
{
    EXPECT_EQ(trimControls("\0\t  v w \r\n"s), "v w");
    EXPECT_EQ(trimControls(" \x01 "), "");
    EXPECT_EQ(trimControls("\xa0x\xa0"), "\xa0x\xa0");
}

struct CaseFoldCase
{
    const char *name;
    std::string a;
    std::string b;
    bool same;
};

class SameTextIgnoringCase : public testing::TestWithParam<CaseFoldCase>
{
};

TEST_P(SameTextIgnoringCase, ComparesWithTheLocale)
{
    EXPECT_EQ(sameTextIgnoringCase(GetParam().a, GetParam().b), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameTextIgnoringCase,
    testing::Values(CaseFoldCase{"AsciiLetters", "KeyWord", "kEYwORD", true},
                    CaseFoldCase{"TrailingBlank", "Key ", "Key", false},
                    CaseFoldCase{"Utf8Accent", "\xc3\x89" "cole", "\xc3\xa9" "COLE", true},  // École, éCOLE
                    CaseFoldCase{"AccentIsNoPlainLetter", "\xc3\xa9", "e", false},
                    // Bytes that are no valid text in the locale never match other bytes.
                    CaseFoldCase{"InvalidBytesDiffer", "\xe9t\xe9", "\xe8t\xe8", false},
                    CaseFoldCase{"InvalidBytesSame", "\xe9t\xe9", "\xe9T\xe9", true},
                    // A lead byte cut off at the end is invalid, not an empty text.
                    CaseFoldCase{"CutOffLeadByteIsNoEmptyText", "\xeb", "", false},
                    CaseFoldCase{"BothEmpty", "", "", true}),
    test::caseName);

// Texts that compare equal ignoring case share a hash, and only they do
// here: every way of comparing, valid text or not, ASCII or not.
TEST(CaseFoldHash, IsSharedExactlyByTextsEqualIgnoringCase)
{
    const std::vector<std::string> texts{
        "",          "KeyWord",         "kEYwORD",     "keyword ",   "Key",
        "k",         "K",               "\xe2\x84\xaa" /* Kelvin sign */, "s", "\xc5\xbf" /* long s */,
        "\xc3\x89" "cole", "\xc3\xa9" "COLE",   "\xc3\xa9",     "e",          "\xe9t\xe9",
        "\xe9T\xe9",   "\xe8t\xe8",  "\xeb",         "[KEYWORD]",   "[keyword]",  "[KEYWORD ]"};
    for (const std::string &a : texts) {
        for (const std::string &b : texts)
            EXPECT_EQ(caseFoldHash(a) == caseFoldHash(b), sameTextIgnoringCase(a, b)) << a << " / " << b;
    }
}

} // namespace
} // namespace kova
