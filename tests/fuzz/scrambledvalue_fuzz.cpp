// The settings store's scrambler. Any stored text, bare or behind either
// marker, reads back or fails with the program's own errors. Any value up to
// the longest one that reads back is written as "<CRH>" and upper-case digits,
// and reads back from that text, from its "<CR6>" Base64 form and from the
// bare scrambled form; the form with one keyed byte changed is refused.

#include "base64encode.h"
#include "fuzzinput.h"
#include "scramble/keystreamscrambler.h"
#include "settings/settingsscrambler.h"
#include "text/exceptions.h"

#include <optional>

namespace {

using namespace kova;
using namespace kova::fuzz;

constexpr std::size_t kLongestReadableValue = 32763;
constexpr std::string_view kHexMarker = "<CRH>";
constexpr std::string_view kBase64Marker = "<CR6>";

void checkReadingAnyText(const SettingsScrambler &scrambler, std::string_view text)
{
    for (const std::string_view marker : {std::string_view(), kHexMarker, kBase64Marker}) {
        try {
            scrambler.unscramble(std::string(marker) + std::string(text));
        } catch (const Exception &) {
            // A damaged value is refused with a message; anything else escapes.
        }
    }
}

std::optional<int> upperDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// The scrambled form behind "<CRH>", checking that only upper-case digit pairs follow it.
std::string scrambledForm(std::string_view stored)
{
    expect(stored.substr(0, kHexMarker.size()) == kHexMarker, "the written text begins with <CRH>");
    const std::string_view digits = stored.substr(kHexMarker.size());
    expect(digits.size() % 2 == 0, "two digits per byte");
    std::string form;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const auto high = upperDigitValue(digits[i]);
        const auto low = upperDigitValue(digits[i + 1]);
        expect(high && low, "only upper-case digits follow <CRH>");
        form += static_cast<char>(*high * 16 + *low);
    }
    return form;
}

// Changing one keyed byte (neither time byte) is always caught by the CRC-16.
void checkDamageIsRefused(const SettingsScrambler &scrambler, std::string form)
{
    const std::size_t keyedBytes = form.size() - 2;
    const std::size_t position = 1 + form.size() % keyedBytes;
    form[position] = static_cast<char>(form[position] ^ (1 << form.size() % 8));
    try {
        scrambler.unscramble(std::string(kBase64Marker) + base64Encode(form));
    } catch (const ScrambledValueError &) {
        return;
    }
    fail("a damaged form is refused");
}

void checkValueReadsBack(const SettingsScrambler &scrambler, const std::string &value)
{
    const std::string stored = scrambler.scramble(value);
    expect(scrambler.isScrambled(stored), "the written text counts as scrambled");
    expectEqual(scrambler.unscramble(stored), value, "the <CRH> text reads back");
    const std::string form = scrambledForm(stored);
    expect(form.size() == value.size() + 4, "the form holds the value, its CRC and two time bytes");
    expectEqual(scrambler.unscramble(std::string(kBase64Marker) + base64Encode(form)), value,
                "the <CR6> form reads back");
    const bool formLooksMarked = form.starts_with(kHexMarker) || form.starts_with(kBase64Marker);
    if (!formLooksMarked)
        expectEqual(scrambler.unscramble(form), value, "the bare form reads back");
    checkDamageIsRefused(scrambler, form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const SettingsScrambler scrambler(builtInSeedPair());
    const std::string text(reinterpret_cast<const char *>(data), size);
    checkReadingAnyText(scrambler, text);
    if (text.size() <= kLongestReadableValue)
        checkValueReadsBack(scrambler, text);
    return 0;
}
