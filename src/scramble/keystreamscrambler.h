#pragma once
// Hexadecimal text, and KeystreamScrambler: a keystream from two multiplicative
// congruential generators (Schrage's step in wrapped 32-bit arithmetic) that
// scrambles a text with its CRC-16 and a 16-bit time value into a form read
// back only with the same seeds, variant and constant tables. A generator
// serves one scrambling or unscrambling after setSeeds: both advance its first
// state. Failures: a ValueError naming the value out of range (a digit, a
// length, a variant), ScrambledValueError for a form that fails its CRC.

#include "text/exceptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kova {

// A scrambled form that does not read back: damaged, or written with other
// seeds or another variant.
class ScrambledValueError : public ValueError
{
public:
    ScrambledValueError() : ValueError("Erreur sur des données cryptées") {}
};

// Two upper-case digits per byte, high digit first; at most 65,535 bytes.
std::string hexEncoded(std::string_view bytes);

// Decodes hex (a "0" is put in front of an odd count of digits) into the first
// bytes of destination. Lenient digits: the value of c is (c and 0x4F), less 55
// above 9, so a blank reads 0 and "G" 16. A negative digit, a byte above 255 or
// more than 65,535 digits raise ValueError, leaving the bytes decoded before.
void hexDecode(std::string_view hex, std::span<char> destination);

class KeystreamScrambler
{
public:
    // Variant 1, both seeds 0.
    KeystreamScrambler();

    // Chooses the constants of both generators from the bit fields of variant
    // (0 to 4095, else ValueError).
    void setVariant(std::uint16_t variant);
    std::uint16_t variant() const { return m_variant; }
    void setSeeds(std::int32_t firstSeed, std::int32_t secondSeed);

    // s := a * (s rem q) - r * (s quo q), plus m once when negative; wraps on
    // overflow exactly as 32-bit two's complement. q must not be 0.
    static void advanceState(std::int32_t &state, std::int32_t q, std::int32_t a, std::int32_t r,
                             std::int32_t m);
    // Steps both generators; the keystream value is their difference.
    std::int32_t nextKey(std::int32_t &firstState, std::int32_t &secondState) const;

    // T high byte, text and its CRC-16 (low byte first) keyed, T low byte.
    std::string scramble(std::string_view text);
    // "<CRH>" and the hexadecimal of scramble(text); texts over 32,763 bytes
    // (the most unscramble reads back) raise ValueError.
    std::string scrambleToText(std::string_view text);
    // Reads a "<CRH>", "<CR6>" or bare scrambled form; empty gives empty.
    std::string unscramble(std::string_view text);

private:
    struct Generator
    {
        std::int32_t q = 0;
        std::int32_t a = 0;
        std::int32_t r = 0;
        std::int32_t m = 0;
    };

    // Adds (sign 1) or subtracts (sign -1) the keystream's low bytes, in place.
    void applyKeystream(std::span<char> bytes, std::int32_t secondState, int sign);

    std::uint16_t m_variant = 0;
    std::int32_t m_firstState = 0;
    std::int32_t m_secondSeed = 0;
    Generator m_generator1;
    Generator m_generator2;
};

} // namespace kova
