// hexDecode of any text into a destination a little too small, exact or a
// little too large, checked against the usual reading of hexadecimal digits;
// and hexEncoded of any bytes read back, in upper and in lower case.

#include "fuzzinput.h"
#include "scramble/keystreamscrambler.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using namespace kova;
using namespace kova::fuzz;

// Fills the destination before decoding, so that a write shows as a changed byte.
constexpr char kUntouched = '\x5A';
// Above this many characters, a value error is accepted even for usual digits.
constexpr std::size_t kLongestHexText = 0xFFFF;

// Rounds up, because an odd first digit makes a byte of its own: 3 digits give 2 bytes.
std::size_t decodedCount(std::size_t digits)
{
    return (digits + 1) / 2;
}

std::optional<int> usualDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

// The bytes of a text made of usual digits only, an odd count read with a "0" in front.
std::optional<std::string> usualDecode(std::string_view hex)
{
    // "ABC" becomes "0ABC" and gives 0A BC. The even length also keeps padded[i + 1] in range
    // below.
    std::string padded = hex.size() % 2 == 1 ? "0" : "";
    padded += hex;
    std::string bytes;
    for (std::size_t i = 0; i < padded.size(); i += 2) {
        const auto high = usualDigitValue(padded[i]);
        const auto low = usualDigitValue(padded[i + 1]);
        if (!high || !low)
            return std::nullopt;
        bytes += static_cast<char>(*high * 16 + *low);
    }
    return bytes;
}

// A first index past the end is brought back to the end, which leaves an empty range and gives
// true.
bool untouchedFrom(const std::vector<char> &destination, std::size_t first)
{
    return std::all_of(destination.begin() + static_cast<std::ptrdiff_t>(std::min(first, destination.size())),
                       destination.end(), [](char c) { return c == kUntouched; });
}

// Accepts one of three outcomes: the size error, another value error, or success. Text with other
// characters may be refused or decoded, since the model has no answer for it; the size and bounds
// checks still apply.
void checkDecodingAnyText(std::string_view hex, std::size_t capacity)
{
    const std::size_t count = decodedCount(hex.size());
    const std::optional<std::string> usual = usualDecode(hex);
    std::vector<char> destination(capacity, kUntouched);
    try {
        hexDecode(hex, destination);
    } catch (const ValueError &error) {
        // Only the message tells the size error from other value errors, so this text must stay
        // identical to the one hexDecode raises.
        if (error.message() == "Conversion Hexa buffer trop petit") {
            expect(count > capacity, "the size error only when the bytes do not fit");
            expect(untouchedFrom(destination, 0), "the size error writes nothing");
            return;
        }
        expect(!usual || hex.size() > kLongestHexText, "usual digits decode without a value error");
        return;
    }
    expect(count <= capacity, "bytes that do not fit raise the size error");
    expect(untouchedFrom(destination, count), "nothing is written past the decoded bytes");
    if (usual)
        expectEqual(std::string_view(destination.data(), count), *usual, "usual digits decode as anyone reads them");
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The destination has exactly the size of the original bytes, and no exception is caught here, so
// a refusal of either spelling also ends the run.
void checkEncodingReadsBack(std::string_view bytes)
{
    const std::string hex = hexEncoded(bytes);
    expect(hex.size() == 2 * bytes.size(), "two digits per byte");
    expect(std::all_of(hex.begin(), hex.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }),
           "only upper-case digits");
    for (const std::string &digits : {hex, lowerCase(hex)}) {
        std::vector<char> destination(bytes.size());
        hexDecode(digits, destination);
        expectEqual(std::string_view(destination.data(), destination.size()), bytes, "encoded bytes decode back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    // From two bytes too small to two bytes too large.
    const int capacityOffset = input.takeByte() % 5 - 2;
    const std::string_view text = input.rest();
    // The sum is signed so that it can go below zero before being raised to 0: 5 digits need 3
    // bytes and get a capacity of 1 to 5, while an empty text gets 0 to 2.
    const std::size_t capacity = static_cast<std::size_t>(
        std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(decodedCount(text.size())) + capacityOffset));
    checkDecodingAnyText(text, capacity);
    // The same input now serves as raw bytes to encode, whatever characters it holds.
    if (text.size() <= kLongestHexText)
        checkEncodingReadsBack(text);
    return 0;
}
