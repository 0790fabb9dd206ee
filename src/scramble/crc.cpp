#include "scramble/crc.h"

#include "text/exceptions.h"

namespace kova {

namespace {

struct CrcTables
{
    bool built = false;
    std::array<std::uint16_t, 256> crc16{};
    std::array<std::uint32_t, 256> crc32{};
};

CrcTables g_tables;

template <typename Word>
std::array<Word, 256> reflectedTable(Word polynomial)
{
    std::array<Word, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        Word x = static_cast<Word>(i);
        for (int bit = 0; bit < 8; ++bit)
            x = (x & 1) ? static_cast<Word>((x >> 1) ^ polynomial) : static_cast<Word>(x >> 1);
        table[i] = x;
    }
    return table;
}

const CrcTables &builtTables()
{
    if (!g_tables.built)
        throw ProgrammingError("CRC tables used before initializeCrcTables");
    return g_tables;
}

} // namespace

void initializeCrcTables()
{
    if (g_tables.built)
        return;
    g_tables.crc16 = reflectedTable<std::uint16_t>(0x8408);
    g_tables.crc32 = reflectedTable<std::uint32_t>(0xEDB88320u);
    g_tables.built = true;
}

const std::array<std::uint16_t, 256> &Crc16Table()
{
    return builtTables().crc16;
}

const std::array<std::uint32_t, 256> &Crc32Table()
{
    return builtTables().crc32;
}

std::uint32_t CrcOfBuffer(std::string_view buffer, std::uint32_t offset, std::uint32_t count,
                          CrcKind kind, int width)
{
    if (width != 1 && width != 2)
        throw ERangeError();
    const std::uint64_t length = std::uint64_t{count} * static_cast<unsigned>(width);
    if (offset + length > buffer.size())
        throw ERangeError();
    const CrcTables &tables = builtTables();
    std::uint32_t crc = 0;
    for (std::uint64_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(buffer[offset + i]);
        if (width == 2 && i % 2 == 1 && b == 0)
            continue;
        if (kind == CrcKind::Crc16)
            crc = tables.crc16[(crc ^ b) & 0xFF] ^ (crc >> 8);
        else
            crc = tables.crc32[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

std::uint16_t Crc16Text(std::string_view text)
{
    if (text.size() > UINT32_MAX)
        throw ERangeError();
    return static_cast<std::uint16_t>(
        CrcOfBuffer(text, 0, static_cast<std::uint32_t>(text.size()), CrcKind::Crc16, 1));
}

} // namespace kova
