#pragma once
// Writes Intel HEX text from bytes, for the tests and the benchmark: every file they read is
// made here from a known image.

#include <QByteArray>
#include <cstdint>

namespace hexwriter {

// One record line without its line end; checksum as the format defines it.
inline QByteArray record(uint8_t type, uint16_t offset, const QByteArray& data)
{
    QByteArray bytes;
    bytes.append(char(data.size()));
    bytes.append(char(offset >> 8));
    bytes.append(char(offset));
    bytes.append(char(type));
    bytes.append(data);
    uint8_t sum = 0;
    for (char c : bytes)
        sum = uint8_t(sum + uint8_t(c));
    bytes.append(char(uint8_t(-sum)));
    return ':' + bytes.toHex().toUpper();
}

inline QByteArray be16(uint16_t v) { return QByteArray() + char(v >> 8) + char(v); }
inline QByteArray be32(uint32_t v) { return be16(uint16_t(v >> 16)) + be16(uint16_t(v)); }

// The bytes at address as data records of perLine bytes, with an 04 record wherever the upper
// half of the address changes (and first), then 05 with the entry and 01.
inline QByteArray imageToHex(uint32_t address, const QByteArray& bytes, int perLine = 16,
                             uint32_t entry = 0x08000189, const QByteArray& eol = "\n")
{
    QByteArray out;
    out.reserve(bytes.size() * 2 + bytes.size() / perLine * 16 + 64);
    bool first = true;
    uint32_t upper = 0;
    for (int i = 0; i < bytes.size();) {
        const uint32_t a = address + uint32_t(i);
        if (first || (a >> 16) != upper) {
            upper = a >> 16;
            out += record(0x04, 0, be16(uint16_t(upper))) + eol;
            first = false;
        }
        // A record never runs across a 64 KiB boundary.
        const int room = int(0x10000 - (a & 0xFFFF));
        const int n = qMin(qMin(perLine, room), bytes.size() - i);
        out += record(0x00, uint16_t(a), bytes.mid(i, n)) + eol;
        i += n;
    }
    out += record(0x05, 0, be32(entry)) + eol;
    out += record(0x01, 0, QByteArray()) + eol;
    return out;
}

// A firmware-like application image of size bytes: the vector table (stack, reset handler) and
// reproducible bytes behind it, with no byte 0xFF so no chunk is blank.
inline QByteArray firmware(uint32_t resetHandler = 0x08000189, int size = 0xE0000)
{
    QByteArray image(size, '\0');
    uint32_t x = 0x2545F491u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        image[i] = char(x % 255); // 0..254
    }
    const uint32_t words[2] = {0x20030000u, resetHandler};
    for (int w = 0; w < 2; ++w)
        for (int b = 0; b < 4; ++b)
            image[4 * w + b] = char(words[w] >> (8 * b));
    return image;
}

} // namespace hexwriter
