#pragma once
// Reads a firmware file in Intel HEX format into segments of bytes, gaps and ends filled with 0xFF,
// and hands the image out in chunks of at most one page.

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

struct HexSegment {
    uint32_t startAddress = 0;        // absolute address of bytes[0]
    uint32_t pageCount = 0;           // bytes.size() / page size, set when the file has been read
    std::vector<uint8_t> bytes;
};

class cIntelHex : public QObject {
    Q_OBJECT
public:
    // Why the last OpenHexFile returned false.
    enum class Error { None, CannotOpen, BadPageSize, DamagedRecord, NoEndRecord };

    explicit cIntelHex(QObject* parent = nullptr);

    // Discards the old image and reads the file. False when the file cannot be opened, a record is
    // damaged or the end-of-file record is missing (LastError says which); the image is then one
    // empty segment. pageSize must be a power of two.
    bool OpenHexFile(const QString& fileName, uint32_t pageSize);
    Error LastError() const { return m_lastError; }
    // Line of the damaged record, counted from 1; 0 for the other errors.
    uint32_t LastErrorLine() const { return m_lastErrorLine; }

    // Next chunk of at most one page, or 0 when everything has been handed out. With nextSegment
    // set the iterator moves on to the following segments. data stays valid until the next read.
    uint32_t GetNextPage(uint32_t& address, const uint8_t*& data, bool nextSegment);

    // Little-endian access to the current segment; false (nothing touched) outside it.
    bool ReadUint32(uint32_t address, uint32_t& value) const;
    bool WriteUint16(uint32_t address, uint16_t value);
    bool WriteUint32(uint32_t address, uint32_t value);
    // XOR of the little-endian words starting at from, from + 4, ... below to.
    bool CalcChecksum(uint32_t from, uint32_t to, uint32_t& value) const;

    // The image as read: one empty segment at address 0 until a file holds data.
    const std::vector<HexSegment>& Segments() const { return m_segments; }
    // Back to one empty segment, so nothing of a refused image can be handed out.
    void Clear();

private:
    bool ParseLine(const char* line, uint32_t length, uint32_t lineNumber);
    void FillToAddress(uint32_t target);
    void FillToWholePages();
    void Append(uint32_t count, uint8_t value);
    bool Span(uint32_t address, uint32_t width, size_t& offset) const;

    std::vector<HexSegment> m_segments;
    uint32_t m_linearBase = 0;
    uint32_t m_segmentBase = 0;
    uint32_t m_currentAddress = 0;
    uint32_t m_pageSize = 0x4000;
    size_t m_currentSegment = 0;
    size_t m_readOffset = 0;
    bool m_dataSeen = false;
    bool m_endSeen = false;
    Error m_lastError = Error::None;
    uint32_t m_lastErrorLine = 0;
};
