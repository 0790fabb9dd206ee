/*
 * Computes both CRCs a byte at a time from tables with one entry per byte value. crc16OfText goes
 * through crcOfBuffer, which checks the width and the range before its first read, then runs one
 * loop for both kinds. No state is kept between calls.
 */
#include "scramble/crc.h"

#include "text/exceptions.h"

#include <array>
#include <string>

namespace kova {

namespace {

template <typename Word>
constexpr std::array<Word, 256> reflectedTable(Word polynomial)
{
    std::array<Word, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        Word x = static_cast<Word>(i);
        // The lowest bit leaves first. For 128, seven shifts bring the set bit down to 1 and the
        // eighth replaces it with the polynomial.
        for (int bit = 0; bit < 8; ++bit)
            x = (x & 1) ? static_cast<Word>((x >> 1) ^ polynomial) : static_cast<Word>(x >> 1);
        table[i] = x;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrc16Table = reflectedTable<std::uint16_t>(0x8408);
constexpr std::array<std::uint32_t, 256> kCrc32Table = reflectedTable<std::uint32_t>(0xEDB88320u);

// Entry 128 is the reflected polynomial itself: a wrong one or a wrong bit
// order fails the build.
static_assert(kCrc16Table[128] == 0x8408 && kCrc16Table[1] == 0x1189);
static_assert(kCrc32Table[128] == 0xEDB88320u && kCrc32Table[255] == 0x2D02EF8Du);

} // namespace

std::uint32_t crcOfBuffer(std::string_view buffer, std::uint32_t offset, std::uint32_t count,
                          CrcKind kind, int width)
{
    if (width != 1 && width != 2)
        throw ValueError("Largeur de caractère invalide pour un CRC : " + std::to_string(width) + " (1 ou 2)");
    // Counted in 64 bits: a count of 0x80000000 with width 2 would wrap to 0 in 32 bits and pass
    // the range test.
    const std::uint64_t length = std::uint64_t{count} * static_cast<unsigned>(width);
    if (offset + length > buffer.size())
        throw ValueError("Zone hors du tampon pour un CRC : " + std::to_string(length) + " octets depuis l'octet "
                         + std::to_string(offset) + " d'un tampon de " + std::to_string(buffer.size()));
    std::uint32_t crc = 0;
    for (std::uint64_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(buffer[offset + i]);
        // i counts from the start of the run, so the high byte is the odd one even when offset is
        // odd.
        if (width == 2 && i % 2 == 1 && b == 0)
            continue;
        if (kind == CrcKind::Crc16)
            crc = kCrc16Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
        else
            crc = kCrc32Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

std::uint16_t crc16OfText(std::string_view text)
{
    // A longer size would be cut by the cast to 32 bits below, and only part of the text would
    // count.
    if (text.size() > UINT32_MAX)
        throw ValueError("Texte trop long pour un CRC-16 : " + std::to_string(text.size()) + " octets");
    return static_cast<std::uint16_t>(
        crcOfBuffer(text, 0, static_cast<std::uint32_t>(text.size()), CrcKind::Crc16, 1));
}

} // namespace kova
