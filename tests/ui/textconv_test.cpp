// Texts cross into QString and back byte for byte: valid UTF-8 as Qt reads
// it, any other byte as the lone surrogate U+DC80 + byte.
#include "ui/textconv.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace kova::ui {
namespace {

using test::PrintTo;

struct ConversionCase
{
    const char *name;
    std::string bytes;
    std::u16string text;
};

class Conversions : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(Conversions, DecodeAndEncodeBack)
{
    const QString expected = QString::fromStdU16String(GetParam().text);
    EXPECT_EQ(toQString(GetParam().bytes), expected);
    EXPECT_EQ(toBytes(expected), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Conversions,
    testing::Values(ConversionCase{"Ascii", "prog.lst", u"prog.lst"},
                    ConversionCase{"Utf8Accent", "caf\xC3\xA9.lst", u"café.lst"},
                    ConversionCase{"LatinOneByte", "caf\xE9.lst", u"caf\xDCE9.lst"},
                    ConversionCase{"FourByteCharacter", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    ConversionCase{"EscapeAfterAPair", "\xF0\x9F\x98\x80\xFF", u"\U0001F600\xDCFF"},
                    ConversionCase{"PairEndingInTheEscapeRange", "\xF0\x90\x82\x80", u"\U00010080"},
                    ConversionCase{"Overlong", "\xC0\xAF", u"\xDCC0\xDCAF"},
                    ConversionCase{"EncodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                    ConversionCase{"AboveTheLastCharacter", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
                    ConversionCase{"CutSequence", "a\xE2\x82", u"a\xDCE2\xDC82"},
                    ConversionCase{"LoneContinuation", "\x80z", u"\xDC80z"},
                    ConversionCase{"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const testing::TestParamInfo<ConversionCase> &row) { return std::string(row.param.name); });

// The text Qt reads from bytes, when they are valid UTF-8 (Qt reads them back).
std::optional<QString> qtReading(const std::string &bytes)
{
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (text.toUtf8().toStdString() != bytes)
        return std::nullopt;
    return text;
}

void expectKeptWhole(const std::string &bytes)
{
    const QString text = toQString(bytes);
    EXPECT_EQ(toBytes(text), bytes);
    if (const std::optional<QString> qtText = qtReading(bytes)) {
        EXPECT_EQ(text, *qtText);
    }
}

// Every text of two bytes, and of three from the leads whose second byte has
// narrower bounds, comes back whole; valid ones read as Qt reads them.
TEST(Conversion, KeepsEveryShortTextWhole)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second)
            expectKeptWhole({static_cast<char>(first), static_cast<char>(second)});
    }
    for (const int lead : {0xE0, 0xED, 0xF0, 0xF4}) {
        for (int second = 0; second < 256; ++second) {
            for (int third = 0x7F; third <= 0xC0; ++third)
                expectKeptWhole({static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)});
        }
    }
}

} // namespace
} // namespace kova::ui
