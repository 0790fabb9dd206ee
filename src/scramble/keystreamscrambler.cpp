#include "scramble/keystreamscrambler.h"

#include "platform/clock.h"
#include "scramble/base64.h"
#include "scramble/crc.h"
#include "text/bytetext.h"
#include "text/namequoting.h"

#include <array>

namespace kova {

namespace {

// The constants are part of the stored format: a scrambled value can only be
// read back with the tables that wrote it. Never change them.
//
// Moduli: L'Ecuyer's two primes, 2^31 - 1, then the next primes below it.
// Multipliers: L'Ecuyer's 40014 and 40692; 16807, 48271, 69621 and 39373, known
// good for 2^31 - 1, and 41358, a primitive root of it; then Fishman and Moore's
// large ones. Divisors: Schrage's q = m div a for the multiplier of the same
// index and the modulus it is known for; entry 8 serves the variants whose two
// halves are equal. Variant 1, the one Create sets, runs a = 40014 on 2147483563
// (L'Ecuyer's first generator) and on 2147483399, where it is a primitive root
// too, with q = 53668 exact for both. Never chosen: moduli 4 and 5, multipliers
// 8 and 9, divisors 9 and 10.
constexpr std::array<std::int32_t, 11> kDivisors = {
    53668, 52774, 127773, 44488, 30845, 54542, 51924, 34, 53668, 2, 2};
constexpr std::array<std::int32_t, 10> kMultipliers = {
    40014, 40692, 16807, 48271, 69621, 39373, 41358, 62089911, 742938285, 950706376};
constexpr std::array<std::int32_t, 6> kModuli = {
    2147483563, 2147483399, 2147483647, 2147483629, 2147483587, 2147483579};

constexpr std::string_view kHexMarker = "<CRH>";
constexpr std::string_view kBase64Marker = "<CR6>";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr size_t kLargest16Bit = 0xFFFF;  // counts of hex digits and bytes are 16-bit
constexpr size_t kMaxScrambledText = 32763;

// 32-bit two's complement arithmetic that wraps on overflow, without ever
// overflowing a signed type (conversion to a narrower signed type is modular).
std::int32_t wrapped(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

std::int32_t wrappingAdd(std::int32_t x, std::int32_t y)
{
    return wrapped(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y));
}

std::int32_t wrappingSub(std::int32_t x, std::int32_t y)
{
    return wrapped(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(y));
}

std::int32_t wrappingMul(std::int32_t x, std::int32_t y)
{
    return wrapped(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y));
}

// Truncating division; INT32_MIN quo -1 wraps to INT32_MIN and its remainder is 0.
std::int32_t wrappingQuo(std::int32_t x, std::int32_t y)
{
    return y == -1 ? wrappingSub(0, x) : x / y;
}

std::int32_t wrappingRem(std::int32_t x, std::int32_t y)
{
    return y == -1 ? 0 : x % y;
}

unsigned char byteAt(std::string_view bytes, size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

// The value of a digit by the lenient rule: (c and 0x4F), less 55 above 9.
int hexDigitValue(char c)
{
    const int v = static_cast<unsigned char>(c) & 0x4F;
    const int value = v <= 9 ? v : v - 55;
    if (value < 0)
        throw ValueError("Chiffre hexadécimal invalide : " + quotedName(std::string(1, c)));
    return value;
}

// The bytes behind "<CRH>": an odd digit count decodes with a "0" in front and
// loses its last byte.
std::string hexForm(std::string_view digits)
{
    if (digits.empty() || digits.size() > kLargest16Bit)
        throw ValueError("Nombre de chiffres hexadécimaux invalide pour une valeur brouillée : "
                         + std::to_string(digits.size()) + " (de 1 à 65535)");
    std::string form(digits.size() - 1, '\0');
    hexDecode(digits, form);
    form.resize(digits.size() / 2);
    return form;
}

} // namespace

std::string hexEncoded(std::string_view bytes)
{
    if (bytes.size() > kLargest16Bit)
        throw ValueError("Texte trop long pour l'hexadécimal : " + std::to_string(bytes.size())
                         + " octets (65535 au plus)");
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        hex.push_back(kHexDigits[byteAt(bytes, i) >> 4]);
        hex.push_back(kHexDigits[byteAt(bytes, i) & 0x0F]);
    }
    return hex;
}

void hexDecode(std::string_view hex, std::span<char> destination)
{
    if (hex.size() > kLargest16Bit)
        throw ValueError("Hexadécimal trop long : " + std::to_string(hex.size()) + " chiffres (65535 au plus)");
    std::string padded;
    padded.reserve(hex.size() + 1);
    if (hex.size() % 2 == 1)
        padded.push_back('0');
    padded.append(hex);
    const size_t count = padded.size() / 2;
    if (count > destination.size())
        throw ValueError("Conversion Hexa buffer trop petit");
    for (size_t i = 0; i < count; ++i) {
        const int high = hexDigitValue(padded[2 * i]);
        const int low = hexDigitValue(padded[2 * i + 1]);
        const int value = (high * 16) | low;
        if (value > 255)
            throw ValueError("Octet hexadécimal invalide : " + quotedName(padded.substr(2 * i, 2)));
        destination[i] = static_cast<char>(value);
    }
}

KeystreamScrambler::KeystreamScrambler()
{
    setVariant(1);
}

void KeystreamScrambler::setVariant(std::uint16_t variant)
{
    const unsigned high = variant >> 4;
    if (high > 255)
        throw ValueError("Variante de brouillage invalide : " + std::to_string(variant) + " (de 0 à 4095)");
    const unsigned low = variant & 15u;

    m_generator1.m = kModuli[high & 3];
    m_generator1.a = kMultipliers[(high >> 2) & 7];
    m_generator1.q = kDivisors[high >> 5];
    m_generator2.m = kModuli[low & 3];
    m_generator2.a = kMultipliers[low >> 2];
    m_generator2.q = kDivisors[low == high ? 8 : 0];
    for (Generator *g : {&m_generator1, &m_generator2})
        g->r = wrappingSub(g->m, wrappingMul(g->q, g->a));
    m_variant = variant;
}

void KeystreamScrambler::setSeeds(std::int32_t firstSeed, std::int32_t secondSeed)
{
    m_firstState = firstSeed;
    m_secondSeed = secondSeed;
}

void KeystreamScrambler::advanceState(std::int32_t &state, std::int32_t q, std::int32_t a, std::int32_t r,
                           std::int32_t m)
{
    if (q == 0)
        throw ProgrammingError("advanceState with a divisor of zero");
    state = wrappingSub(wrappingMul(a, wrappingRem(state, q)), wrappingMul(r, wrappingQuo(state, q)));
    if (state < 0)
        state = wrappingAdd(state, m);
}

std::int32_t KeystreamScrambler::nextKey(std::int32_t &firstState, std::int32_t &secondState) const
{
    const Generator &g1 = m_generator1;
    const Generator &g2 = m_generator2;
    advanceState(firstState, g1.q, g1.a, g1.r, g1.m);
    advanceState(secondState, g2.q, g2.a, g2.r, g2.m);
    return wrappingSub(firstState, secondState);
}

void KeystreamScrambler::applyKeystream(std::span<char> bytes, std::int32_t secondState, int sign)
{
    for (char &b : bytes) {
        const int key = nextKey(m_firstState, secondState) & 0xFF;
        b = static_cast<char>((static_cast<unsigned char>(b) + sign * key) & 0xFF);
    }
}

std::string KeystreamScrambler::scramble(std::string_view text)
{
    const std::uint32_t time = platform::currentClock().tickCount() & 0xFFFF;
    const std::uint16_t crc = crc16OfText(text);
    std::string work(text);
    work.push_back(static_cast<char>(crc & 0xFF));
    work.push_back(static_cast<char>(crc >> 8));
    applyKeystream(work, wrappingAdd(static_cast<std::int32_t>(time), m_secondSeed), 1);
    return static_cast<char>(time >> 8) + work + static_cast<char>(time & 0xFF);
}

std::string KeystreamScrambler::scrambleToText(std::string_view text)
{
    if (text.size() > kMaxScrambledText)
        throw ValueError("Texte trop long pour être brouillé : " + std::to_string(text.size())
                         + " octets (32763 au plus)");
    return std::string(kHexMarker) + hexEncoded(scramble(text));
}

std::string KeystreamScrambler::unscramble(std::string_view text)
{
    if (text.empty())
        return {};
    std::string form(text);
    if (startsWith(form, kHexMarker))
        form = hexForm(std::string_view(form).substr(kHexMarker.size()));
    if (startsWith(form, kBase64Marker))
        form = base64Decoded(std::string_view(form).substr(kBase64Marker.size()));
    if (form.size() < 4)
        throw ValueError("Valeur brouillée trop courte : " + std::to_string(form.size())
                         + " octet(s) au lieu de 4 au moins");

    const int time = byteAt(form, 0) * 256 + byteAt(form, form.size() - 1);
    std::string plain = form.substr(1, form.size() - 2);
    applyKeystream(plain, wrappingAdd(time, m_secondSeed), -1);
    const size_t textSize = plain.size() - 2;
    const unsigned storedCrc = byteAt(plain, textSize) | (byteAt(plain, textSize + 1) << 8);
    plain.resize(textSize);
    if (crc16OfText(plain) != storedCrc)
        throw ScrambledValueError();
    return plain;
}

} // namespace kova
