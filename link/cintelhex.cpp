#include "link/cintelhex.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Value of a hex digit, -1 for any other byte: one look-up per character, no QString work.
constexpr std::array<int8_t, 256> makeHexTable()
{
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        if (c >= '0' && c <= '9')
            t[c] = int8_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            t[c] = int8_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            t[c] = int8_t(c - 'a' + 10);
        else
            t[c] = -1;
    }
    return t;
}
constexpr std::array<int8_t, 256> HexValue = makeHexTable();

inline int hexDigit(char c) { return HexValue[uint8_t(c)]; }

// ':' + byte count, offset, type and checksum: the shortest record has 11 characters.
constexpr uint32_t MinRecordLength = 11;
constexpr uint32_t MaxRecordBytes = 1 + 2 + 1 + 255 + 1;

enum RecordType : uint8_t {
    Data = 0x00,
    EndOfFile = 0x01,
    ExtendedSegmentAddress = 0x02,
    ExtendedLinearAddress = 0x04,
    StartLinearAddress = 0x05,
};

inline uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

cIntelHex::cIntelHex(QObject* parent)
    : QObject(parent)
{
    Clear();
}

void cIntelHex::Clear()
{
    m_segments.assign(1, HexSegment{});
    m_linearBase = 0;
    m_segmentBase = 0;
    m_currentAddress = 0;
    m_currentSegment = 0;
    m_readOffset = 0;
    m_dataSeen = false;
    m_endSeen = false;
}

bool cIntelHex::OpenHexFile(const QString& fileName, uint32_t pageSize)
{
    Clear();
    m_lastError = Error::None;
    m_lastErrorLine = 0;
    if (pageSize == 0 || (pageSize & (pageSize - 1)) != 0) {
        // The fill and segment rules only hold for a power of two.
        qDebug("IntelHex-> page size %u is no power of two", pageSize);
        m_lastError = Error::BadPageSize;
        return false;
    }
    m_pageSize = pageSize;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("IntelHex-> Can't open hex file");
        m_lastError = Error::CannotOpen;
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();

    const char* p = text.constData();
    const char* const end = p + text.size();
    // A text stream would drop a UTF-8 byte order mark; so do we.
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    // Two hex digits per byte: the data can't outgrow half the file, fills aside.
    m_segments.front().bytes.reserve(size_t(text.size()) / 2);

    uint32_t lineNumber = 0;
    while (p < end) {
        ++lineNumber;
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = newline ? newline : end;
        const char* const next = newline ? newline + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        if (lineEnd > p && *p == ':' && !ParseLine(p, uint32_t(lineEnd - p), lineNumber)) {
            Clear();
            m_lastError = Error::DamagedRecord;
            m_lastErrorLine = lineNumber;
            return false;
        }
        p = next;
    }

    if (!m_endSeen) {
        // Most likely a file cut short: refuse rather than flash half an image.
        qDebug("IntelHex-> no end-of-file record");
        Clear();
        m_lastError = Error::NoEndRecord;
        return false;
    }

    for (HexSegment& segment : m_segments)
        segment.pageCount = uint32_t(segment.bytes.size() / m_pageSize);
    return true;
}

bool cIntelHex::ParseLine(const char* line, uint32_t length, uint32_t lineNumber)
{
    if (length < MinRecordLength) {
        qDebug("IntelHex-> line %u: record too short", lineNumber);
        return false;
    }
    if ((length - 1) % 2 != 0) {
        qDebug("IntelHex-> line %u: odd number of hex digits", lineNumber);
        return false;
    }

    uint8_t record[MaxRecordBytes];
    const uint32_t digitPairs = (length - 1) / 2;
    // Decode the byte count first, so a long line is never decoded past the buffer.
    const uint32_t decodeCount = std::min(digitPairs, MaxRecordBytes);
    uint8_t sum = 0;
    for (uint32_t i = 0; i < decodeCount; ++i) {
        const char* pair = line + 1 + 2 * i;
        const int hi = hexDigit(pair[0]);
        const int lo = hexDigit(pair[1]);
        if ((hi | lo) < 0) {
            qDebug("IntelHex-> line %u: invalid character at column %u", lineNumber,
                   unsigned(pair - line) + (hi < 0 ? 1 : 2));
            return false;
        }
        record[i] = uint8_t(hi << 4 | lo);
        sum = uint8_t(sum + record[i]);
    }

    const uint32_t count = record[0];
    if (digitPairs != count + 5) {
        qDebug("IntelHex-> line %u: byte count %u does not match the record length", lineNumber, count);
        return false;
    }
    if (sum != 0) {
        qDebug("IntelHex-> line %u: record checksum mismatch", lineNumber);
        return false;
    }

    const uint32_t offset = uint32_t(record[1]) << 8 | record[2];
    const uint8_t type = record[3];
    const uint8_t* const data = record + 4;

    switch (type) {
    case Data: {
        const uint32_t target = m_linearBase + m_segmentBase + offset;
        if (!m_dataSeen) {
            m_dataSeen = true;
            m_currentAddress = target;
            m_segments.front().startAddress = target;
        }
        FillToAddress(target);
        std::vector<uint8_t>& bytes = m_segments.back().bytes;
        bytes.insert(bytes.end(), data, data + count);
        m_currentAddress += count;
        break;
    }
    case EndOfFile:
        m_endSeen = true;
        FillToWholePages();
        break;
    case ExtendedSegmentAddress:
    case ExtendedLinearAddress: {
        // Their value is the two data bytes; any other count would misplace everything after it.
        if (count != 2) {
            qDebug("IntelHex-> line %u: address record with byte count %u", lineNumber, count);
            return false;
        }
        const uint32_t value = uint32_t(data[0]) << 8 | data[1];
        if (type == ExtendedSegmentAddress)
            m_segmentBase = value * 16;
        else
            m_linearBase = value << 16;
        break;
    }
    case StartLinearAddress:
        FillToWholePages();
        break;
    default:
        // 03 (start segment address) and unknown types carry nothing for the flash.
        break;
    }
    return true;
}

void cIntelHex::Append(uint32_t count, uint8_t value)
{
    std::vector<uint8_t>& bytes = m_segments.back().bytes;
    bytes.resize(bytes.size() + count, value);
    m_currentAddress += count;
}

void cIntelHex::FillToAddress(uint32_t target)
{
    // Unsigned 32-bit throughout: a target below the current address gives a huge difference.
    if (m_currentAddress == target)
        return;
    const uint32_t mask = m_pageSize - 1;
    const uint32_t pageEnd = (m_currentAddress + mask) & ~mask;
    const uint32_t stop = std::min(target, pageEnd);
    if (m_currentAddress < stop)
        Append(stop - m_currentAddress, 0xFF);

    if (target - m_currentAddress < m_pageSize) {
        Append(target - m_currentAddress, 0xFF);
        return;
    }

    HexSegment segment;
    segment.startAddress = target & ~mask;
    m_segments.push_back(std::move(segment));
    m_currentAddress = target & ~mask;
    Append(target - m_currentAddress, 0xFF);
}

void cIntelHex::FillToWholePages()
{
    const uint32_t rest = uint32_t(m_segments.back().bytes.size() % m_pageSize);
    if (rest != 0)
        Append(m_pageSize - rest, 0xFF);
}

uint32_t cIntelHex::GetNextPage(uint32_t& address, const uint8_t*& data, bool nextSegment)
{
    size_t left = m_segments[m_currentSegment].bytes.size() - m_readOffset;
    // Skip empty segments too (a zero-length data record can open one), so nothing behind them
    // is lost to an early end.
    while (left == 0 && nextSegment && m_currentSegment + 1 < m_segments.size()) {
        ++m_currentSegment;
        m_readOffset = 0;
        left = m_segments[m_currentSegment].bytes.size();
    }
    const HexSegment& segment = m_segments[m_currentSegment];
    address = segment.startAddress + uint32_t(m_readOffset);
    data = segment.bytes.data() + m_readOffset;
    const uint32_t length = uint32_t(std::min<size_t>(left, m_pageSize));
    m_readOffset += length;
    return length;
}

bool cIntelHex::Span(uint32_t address, uint32_t width, size_t& offset) const
{
    const HexSegment& segment = m_segments[m_currentSegment];
    const int64_t o = int64_t(address) - int64_t(segment.startAddress);
    if (o < 0 || o + width > int64_t(segment.bytes.size()))
        return false;
    offset = size_t(o);
    return true;
}

bool cIntelHex::ReadUint32(uint32_t address, uint32_t& value) const
{
    size_t o = 0;
    if (!Span(address, 4, o))
        return false;
    value = readLe32(m_segments[m_currentSegment].bytes.data() + o);
    return true;
}

bool cIntelHex::WriteUint16(uint32_t address, uint16_t value)
{
    size_t o = 0;
    if (!Span(address, 2, o))
        return false;
    uint8_t* p = m_segments[m_currentSegment].bytes.data() + o;
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    return true;
}

bool cIntelHex::WriteUint32(uint32_t address, uint32_t value)
{
    size_t o = 0;
    if (!Span(address, 4, o))
        return false;
    uint8_t* p = m_segments[m_currentSegment].bytes.data() + o;
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
    return true;
}

bool cIntelHex::CalcChecksum(uint32_t from, uint32_t to, uint32_t& value) const
{
    const HexSegment& segment = m_segments[m_currentSegment];
    const int64_t first = int64_t(from) - int64_t(segment.startAddress);
    const int64_t last = int64_t(to) - int64_t(segment.startAddress);
    const int64_t size = int64_t(segment.bytes.size());
    if (first < 0 || first >= last || last > size)
        return false;
    // The word that starts just below "to" must still lie inside the segment.
    const int64_t words = (last - first + 3) / 4;
    if (first + 4 * words > size)
        return false;
    const uint8_t* p = segment.bytes.data() + first;
    uint32_t sum = 0;
    for (int64_t i = 0; i < words; ++i, p += 4)
        sum ^= readLe32(p);
    value = sum;
    return true;
}
