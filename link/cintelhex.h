#pragma once
// Reads a firmware file in Intel HEX format into segments of bytes, gaps and ends filled with 0xFF,
// and hands the image out in chunks of at most one page. The records may come in any address
// order; the image is put together by address, so it is what the file's data records say.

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
    enum class Error { None, CannotOpen, BadPageSize, DamagedRecord, NoEndRecord, Overlap, FileTooLarge, ImageTooLarge };

    // A full image of the unit is about 2.6 MB of text; anything far beyond is no firmware file.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    // The unit's flash: an image holding more, fills included, cannot be flashed.
    static constexpr uint32_t MaxImageSize = 0x100000;

    explicit cIntelHex(QObject* parent = nullptr);

    // Discards the old image and reads the file. False when the file cannot be opened (or is no
    // regular file), is far too large, a line is no valid record, a byte is given twice, the data
    // would need more than the flash, or the end-of-file record is missing (LastError says which);
    // the image is then one empty segment. pageSize must be a power of two, at most MaxImageSize.
    bool OpenHexFile(const QString& fileName, uint32_t pageSize);
    Error LastError() const { return m_lastError; }
    // Line of the damaged record, counted from 1; 0 for the other errors.
    uint32_t LastErrorLine() const { return m_lastErrorLine; }
    // First address given twice, for Overlap.
    uint32_t LastErrorAddress() const { return m_lastErrorAddress; }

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
    struct PageStore;
    bool ReadFile(int fd, PageStore& store);
    bool ProcessLine(const char* begin, const char* end, uint32_t lineNumber, PageStore& store);
    bool ParseLine(const char* line, uint32_t length, uint32_t lineNumber, PageStore& store);
    bool Place(uint32_t address, const uint8_t* data, uint32_t count, uint32_t lineNumber, PageStore& store);
    void BuildSegments(PageStore& store);
    void Refuse(Error error, uint32_t lineNumber = 0, uint32_t address = 0);
    void RefuseTooLarge(qint64 fileSize);
    bool Span(uint32_t address, uint32_t width, size_t& offset) const;

    std::vector<HexSegment> m_segments;
    uint32_t m_linearBase = 0;
    uint32_t m_segmentBase = 0;
    uint32_t m_pageSize = 0x4000;
    size_t m_currentSegment = 0;
    size_t m_readOffset = 0;
    bool m_endSeen = false;
    Error m_lastError = Error::None;
    uint32_t m_lastErrorLine = 0;
    uint32_t m_lastErrorAddress = 0;
};
