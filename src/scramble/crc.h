#pragma once
// Table-driven CRCs without final inversion: CRC-16/KERMIT (reflected CCITT
// polynomial, start 0) and the standard CRC-32 table started from 0. The tables
// are built at compile time. Out-of-range runs raise ValueError.

#include <cstdint>
#include <string_view>

namespace kova {

enum class CrcKind { Crc16, Crc32 };

// The CRC of count characters of width bytes (1, or 2 for 16-bit characters
// low byte first, whose zero high bytes are left out) starting at offset of
// buffer. A CRC-16 stands in the low 16 bits.
std::uint32_t crcOfBuffer(std::string_view buffer, std::uint32_t offset, std::uint32_t count,
                          CrcKind kind, int width);

// CRC-16 of all bytes of text; 0 for the empty text.
std::uint16_t crc16OfText(std::string_view text);

} // namespace kova
