#pragma once
// Table-driven CRCs without final inversion: CRC-16/KERMIT (reflected CCITT
// polynomial, start 0) and the standard CRC-32 table started from 0. The tables
// are built once by initializeCrcTables() at start-up and only read afterwards;
// computing a CRC before that throws. Out-of-range runs raise ERangeError.

#include <array>
#include <cstdint>
#include <string_view>

namespace kova {

enum class CrcKind { Crc16, Crc32 };

void initializeCrcTables();

// The tables themselves: public interface of the unit, which the program
// reaches only through CrcOfBuffer.
const std::array<std::uint16_t, 256> &Crc16Table();
const std::array<std::uint32_t, 256> &Crc32Table();

// The CRC of count characters of width bytes (1, or 2 for 16-bit characters
// low byte first, whose zero high bytes are left out) starting at offset of
// buffer. A CRC-16 stands in the low 16 bits.
std::uint32_t CrcOfBuffer(std::string_view buffer, std::uint32_t offset, std::uint32_t count,
                          CrcKind kind, int width);

// CRC-16 of all bytes of text; 0 for the empty text.
std::uint16_t Crc16Text(std::string_view text);

} // namespace kova
