#pragma once
// CRC-8 over the polynomial 0x31 (x^8 + x^5 + x^4 + 1), start value 0xFF, most significant bit
// first, nothing reflected and no final XOR: the check byte that ends each record in a settings
// backup file.

#include <array>
#include <cstdint>

namespace Crc8Detail {

constexpr std::array<uint8_t, 256> makeTable()
{
    std::array<uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? (crc << 1) ^ 0x31 : crc << 1;
        table[i] = uint8_t(crc);
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> Table = makeTable();

} // namespace Crc8Detail

inline uint8_t CalcCrc8(const uint8_t* data, unsigned length)
{
    uint8_t crc = 0xFF;
    for (unsigned i = 0; i < length; ++i)
        crc = Crc8Detail::Table[crc ^ data[i]];
    return crc;
}
