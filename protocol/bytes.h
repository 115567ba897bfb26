#pragma once
// Little-endian fields at an offset of a byte buffer: the unit's byte order on the wire, in its
// records and in the backup file, independent of the host's.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Le {

inline uint8_t readU8(const uint8_t* buf, size_t off) { return buf[off]; }
inline int8_t readI8(const uint8_t* buf, size_t off) { return int8_t(buf[off]); }
inline uint16_t readU16(const uint8_t* buf, size_t off)
{
    return uint16_t(buf[off] | (buf[off + 1] << 8));
}
inline uint32_t readU32(const uint8_t* buf, size_t off)
{
    return uint32_t(buf[off]) | (uint32_t(buf[off + 1]) << 8) | (uint32_t(buf[off + 2]) << 16)
           | (uint32_t(buf[off + 3]) << 24);
}
inline float readF32(const uint8_t* buf, size_t off)
{
    const uint32_t bits = readU32(buf, off);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeU8(uint8_t* buf, size_t off, uint8_t value) { buf[off] = value; }
inline void writeI8(uint8_t* buf, size_t off, int8_t value) { buf[off] = uint8_t(value); }
inline void writeU16(uint8_t* buf, size_t off, uint16_t value)
{
    buf[off] = uint8_t(value);
    buf[off + 1] = uint8_t(value >> 8);
}
inline void writeU32(uint8_t* buf, size_t off, uint32_t value)
{
    buf[off] = uint8_t(value);
    buf[off + 1] = uint8_t(value >> 8);
    buf[off + 2] = uint8_t(value >> 16);
    buf[off + 3] = uint8_t(value >> 24);
}
inline void writeF32(uint8_t* buf, size_t off, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeU32(buf, off, bits);
}

} // namespace Le
