// base64Decoded of any text against a bit-by-bit model of the rule (both
// alphabets, the first "=" ends the text, an incomplete last group gives its
// whole bytes, any other character is a value error); and any bytes, encoded
// in either alphabet with or without padding, read back.

#include "base64encode.h"
#include "fuzzinput.h"
#include "scramble/base64.h"
#include "text/exceptions.h"

#include <optional>

namespace {

using namespace kova;
using namespace kova::fuzz;

std::optional<unsigned> sextet(char c)
{
    for (const std::string_view alphabet : {kStandardAlphabet, kUrlSafeAlphabet}) {
        const std::size_t position = alphabet.find(c);
        if (position != std::string_view::npos)
            return static_cast<unsigned>(position);
    }
    return std::nullopt;
}

// Six bits per character into an accumulator; a byte out whenever eight are in.
std::optional<std::string> modelDecode(std::string_view text)
{
    text = text.substr(0, text.find('='));
    std::string bytes;
    unsigned bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        const std::optional<unsigned> value = sextet(c);
        if (!value)
            return std::nullopt;
        bits = ((bits << 6) | *value) & 0xFFFF;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    return bytes;
}

void checkAgainstModel(std::string_view text)
{
    const std::optional<std::string> expected = modelDecode(text);
    try {
        const std::string decoded = base64Decoded(text);
        expect(expected.has_value(), "a character outside both alphabets is refused");
        expectEqual(decoded, *expected, "decoded bytes equal the model's");
    } catch (const ValueError &) {
        expect(!expected, "a text of both alphabets is accepted");
    }
}

void checkEncodingReadsBack(std::string_view bytes)
{
    for (const std::string_view alphabet : {kStandardAlphabet, kUrlSafeAlphabet}) {
        for (const bool padded : {true, false})
            expectEqual(base64Decoded(base64Encode(bytes, alphabet, padded)), bytes, "encoded bytes decode back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    checkAgainstModel(bytes);
    checkEncodingReadsBack(bytes);
    return 0;
}
