#include "link/cintelhex.h"

#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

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

// White space around a record; '\n' ends the line before it gets here.
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// ':' + byte count, offset, type and checksum: the shortest record has 11 characters.
constexpr uint32_t MinRecordLength = 11;
constexpr char DosEndOfFile = '\x1a';
constexpr uint32_t MaxRecordBytes = 1 + 2 + 1 + 255 + 1;

// The file is read in pieces of this size; a line longer than that is no record.
constexpr size_t ReadBufferSize = 64 * 1024;

// Where the record type's two digits stand: after ':', the byte count and the offset.
constexpr uint32_t TypeColumn = 1 + 2 + 4;

enum RecordType : uint8_t {
    Data = 0x00,
    EndOfFile = 0x01,
    ExtendedSegmentAddress = 0x02,
    StartSegmentAddress = 0x03,
    ExtendedLinearAddress = 0x04,
    StartLinearAddress = 0x05,
};

inline uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Marks the bits [from, from + n) as given. Returns the first of them that already was, or -1.
int64_t markGiven(std::vector<uint64_t>& bits, size_t from, size_t n)
{
    const size_t end = from + n;
    for (size_t i = from; i < end;) {
        const size_t word = i >> 6;
        const unsigned bit = unsigned(i & 63);
        const size_t span = std::min<size_t>(64 - bit, end - i);
        const uint64_t mask = (span == 64 ? ~uint64_t(0) : (uint64_t(1) << span) - 1) << bit;
        if (const uint64_t hit = bits[word] & mask)
            return int64_t(word * 64 + unsigned(__builtin_ctzll(hit)));
        bits[word] |= mask;
        i += span;
    }
    return -1;
}

} // namespace

// The data records as they are read, page by page in the order the pages are first met, so a
// file may give its records in any order. Bounded: a page more than the flash holds is refused.
struct cIntelHex::PageStore {
    static constexpr uint32_t NoSlot = 0xFFFFFFFF;

    // Room for what a file of this size can hold (two digits a byte), so the pages are not
    // moved as they come; never more than the flash.
    PageStore(uint32_t size, qint64 fileSize)
        : pageSize(size)
        , shift(uint32_t(__builtin_ctz(size)))
    {
        const uint64_t room = std::min<uint64_t>(MaxImageSize, uint64_t(fileSize) / 2 + 2 * uint64_t(size));
        bytes.reserve(size_t(room));
        given.reserve(size_t(room / 64 + 1));
    }

    // The slot of a page, opened on first use; NoSlot when the image would outgrow the flash.
    uint32_t slotFor(uint32_t page)
    {
        if (page == lastPage && lastSlot != NoSlot)
            return lastSlot;
        uint32_t slot;
        const auto it = slotOf.find(page);
        if (it != slotOf.end()) {
            slot = it->second;
        } else {
            if (uint64_t(pageOf.size() + 1) * pageSize > MaxImageSize)
                return NoSlot;
            slot = uint32_t(pageOf.size());
            pageOf.push_back(page);
            slotOf.emplace(page, slot);
            bytes.resize(bytes.size() + pageSize, 0xFF);
            given.resize((bytes.size() + 63) / 64, 0);
        }
        lastPage = page;
        lastSlot = slot;
        return slot;
    }

    const uint32_t pageSize;
    const uint32_t shift;
    std::vector<uint8_t> bytes;   // pageSize per slot; 0xFF where the file gives nothing
    std::vector<uint64_t> given;  // one bit per byte of bytes: the file gave it
    std::vector<uint32_t> pageOf; // page number (address >> shift) of each slot
    std::unordered_map<uint32_t, uint32_t> slotOf;
    uint32_t lastPage = 0;
    uint32_t lastSlot = NoSlot;
    bool any = false;
    uint32_t lowest = 0;          // lowest address given
    uint64_t highestEnd = 0;      // just behind the highest address given
};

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
    m_currentSegment = 0;
    m_readOffset = 0;
    m_endSeen = false;
}

void cIntelHex::Refuse(Error error, uint32_t lineNumber, uint32_t address)
{
    m_lastError = error;
    m_lastErrorLine = lineNumber;
    m_lastErrorAddress = address;
}

void cIntelHex::RefuseTooLarge(qint64 fileSize)
{
    qDebug("IntelHex-> file of %lld bytes is larger than a firmware file can be (%lld)",
           static_cast<long long>(fileSize), static_cast<long long>(MaxFileSize));
    Refuse(Error::FileTooLarge);
}

bool cIntelHex::OpenHexFile(const QString& fileName, uint32_t pageSize)
{
    Clear();
    Refuse(Error::None);
    if (pageSize == 0 || (pageSize & (pageSize - 1)) != 0 || pageSize > MaxImageSize) {
        // The fill and segment rules only hold for a power of two.
        qDebug("IntelHex-> page size %u is no power of two up to %u", pageSize, MaxImageSize);
        Refuse(Error::BadPageSize);
        return false;
    }
    m_pageSize = pageSize;

    // Only a regular file is opened: a FIFO would hold the program in open(), a device never end.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info {};
    int fd = -1;
    if (!path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (info.st_size > MaxFileSize) {
            RefuseTooLarge(info.st_size);
            return false;
        }
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The name may have been given to something else in between.
        if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        qDebug("IntelHex-> Can't open hex file");
        Refuse(Error::CannotOpen);
        return false;
    }

    PageStore store(pageSize, info.st_size);
    const bool read = ReadFile(fd, store);
    ::close(fd);
    if (!read) {
        Clear();
        return false;
    }
    if (!m_endSeen) {
        // Most likely a file cut short: refuse rather than flash half an image.
        qDebug("IntelHex-> no end-of-file record");
        Clear();
        Refuse(Error::NoEndRecord);
        return false;
    }

    BuildSegments(store);
    for (HexSegment& segment : m_segments)
        segment.pageCount = uint32_t(segment.bytes.size() / m_pageSize);
    return true;
}

bool cIntelHex::ReadFile(int fd, PageStore& store)
{
    // Read in pieces: the text is never held whole, so the memory is the image's and no more.
    const std::unique_ptr<char[]> buffer(new char[ReadBufferSize]);
    size_t begin = 0; // first byte of the line not yet taken
    size_t have = 0;
    qint64 total = 0;
    bool end = false;
    uint32_t lineNumber = 0;
    for (;;) {
        const char* const from = buffer.get() + begin;
        if (const char* newline = static_cast<const char*>(std::memchr(from, '\n', have - begin))) {
            if (!ProcessLine(from, newline, ++lineNumber, store))
                return false;
            begin = size_t(newline + 1 - buffer.get());
            continue;
        }
        if (end)
            return begin == have || ProcessLine(from, buffer.get() + have, ++lineNumber, store);

        // Keep the unfinished line and read on behind it.
        if (begin > 0) {
            std::memmove(buffer.get(), from, have - begin);
            have -= begin;
            begin = 0;
        }
        if (have == ReadBufferSize) {
            // Longer than any record: only white space in front of one may be dropped.
            size_t blank = 0;
            while (blank < have && isBlank(buffer[blank]))
                ++blank;
            if (blank == 0) {
                qDebug("IntelHex-> line %u: too long for a record", lineNumber + 1);
                Refuse(Error::DamagedRecord, lineNumber + 1);
                return false;
            }
            std::memmove(buffer.get(), buffer.get() + blank, have - blank);
            have -= blank;
        }
        const ssize_t n = ::read(fd, buffer.get() + have, ReadBufferSize - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            qDebug("IntelHex-> Can't open hex file");
            Refuse(Error::CannotOpen);
            return false;
        }
        end = n == 0;
        have += size_t(n);
        total += n;
        if (total > MaxFileSize) {
            // It has grown since it was measured.
            RefuseTooLarge(total);
            return false;
        }
    }
}

bool cIntelHex::ProcessLine(const char* begin, const char* end, uint32_t lineNumber, PageStore& store)
{
    // A text editor may have put a UTF-8 byte order mark in front.
    if (lineNumber == 1 && end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
        begin += 3;
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    // Old DOS tools close the file with Ctrl-Z behind the end record, on its line or the next;
    // anywhere else it is what it always was.
    const char* ctrlZ = end;
    while (ctrlZ > begin && ctrlZ[-1] == DosEndOfFile)
        --ctrlZ;
    if (ctrlZ != end) {
        const char* before = ctrlZ;
        while (before > begin && isBlank(before[-1]))
            --before;
        // The record before it checked whole as usual; here only that it is the end record's type.
        const bool endRecord = uint32_t(before - begin) == MinRecordLength && begin[0] == ':'
                               && std::memcmp(begin + TypeColumn, "01", 2) == 0;
        if (before == begin ? m_endSeen : endRecord)
            end = before;
    }
    if (begin == end)
        return true;
    if (*begin != ':') {
        // Skipping it would leave a hole of 0xFF where its data belongs.
        qDebug("IntelHex-> line %u: not a record", lineNumber);
        Refuse(Error::DamagedRecord, lineNumber);
        return false;
    }
    return ParseLine(begin, uint32_t(end - begin), lineNumber, store);
}

bool cIntelHex::ParseLine(const char* line, uint32_t length, uint32_t lineNumber, PageStore& store)
{
    if (length < MinRecordLength) {
        qDebug("IntelHex-> line %u: record too short", lineNumber);
        Refuse(Error::DamagedRecord, lineNumber);
        return false;
    }
    if ((length - 1) % 2 != 0) {
        qDebug("IntelHex-> line %u: odd number of hex digits", lineNumber);
        Refuse(Error::DamagedRecord, lineNumber);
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
            Refuse(Error::DamagedRecord, lineNumber);
            return false;
        }
        record[i] = uint8_t(hi << 4 | lo);
        sum = uint8_t(sum + record[i]);
    }

    const uint32_t count = record[0];
    if (digitPairs != count + 5) {
        qDebug("IntelHex-> line %u: byte count %u does not match the record length", lineNumber, count);
        Refuse(Error::DamagedRecord, lineNumber);
        return false;
    }
    if (sum != 0) {
        qDebug("IntelHex-> line %u: record checksum mismatch", lineNumber);
        Refuse(Error::DamagedRecord, lineNumber);
        return false;
    }

    const uint32_t offset = uint32_t(record[1]) << 8 | record[2];
    const uint8_t type = record[3];
    const uint8_t* const data = record + 4;

    switch (type) {
    case Data:
        return Place(m_linearBase + m_segmentBase + offset, data, count, lineNumber, store);
    case EndOfFile:
        // Lines behind it are still read: two files joined keep the first one's end record.
        m_endSeen = true;
        break;
    case ExtendedSegmentAddress:
    case ExtendedLinearAddress: {
        // Their value is the two data bytes; any other count would misplace everything after it.
        if (count != 2) {
            qDebug("IntelHex-> line %u: address record with byte count %u", lineNumber, count);
            Refuse(Error::DamagedRecord, lineNumber);
            return false;
        }
        const uint32_t value = uint32_t(data[0]) << 8 | data[1];
        if (type == ExtendedSegmentAddress)
            m_segmentBase = value * 16;
        else
            m_linearBase = value << 16;
        break;
    }
    case StartSegmentAddress:
    case StartLinearAddress:
        // Entry points: nothing for the flash.
        break;
    default:
        // Most likely a data record with a damaged type: dropping it would leave a hole.
        qDebug("IntelHex-> line %u: unknown record type 0x%02x", lineNumber, type);
        Refuse(Error::DamagedRecord, lineNumber);
        return false;
    }
    return true;
}

bool cIntelHex::Place(uint32_t address, const uint8_t* data, uint32_t count, uint32_t lineNumber, PageStore& store)
{
    const uint32_t mask = store.pageSize - 1;
    while (count > 0) {
        const uint32_t page = address >> store.shift;
        const uint32_t offset = address & mask;
        const uint32_t take = std::min(count, store.pageSize - offset);
        const uint32_t slot = store.slotFor(page);
        if (slot == PageStore::NoSlot) {
            qDebug("IntelHex-> line %u: the data needs more than the %u bytes of the flash", lineNumber,
                   MaxImageSize);
            Refuse(Error::ImageTooLarge, lineNumber);
            return false;
        }
        const size_t at = size_t(slot) * store.pageSize + offset;
        const int64_t twice = markGiven(store.given, at, take);
        if (twice >= 0) {
            const uint32_t where = (page << store.shift) + uint32_t(size_t(twice) - size_t(slot) * store.pageSize);
            qDebug("IntelHex-> line %u: data at 0x%08x is given twice", lineNumber, where);
            Refuse(Error::Overlap, lineNumber, where);
            return false;
        }
        std::memcpy(store.bytes.data() + at, data, take);
        if (!store.any || address < store.lowest)
            store.lowest = address;
        store.highestEnd = std::max(store.highestEnd, uint64_t(address) + take);
        store.any = true;
        address += take; // past the top of the address space it goes on at 0, as it always did
        data += take;
        count -= take;
    }
    return true;
}

void cIntelHex::BuildSegments(PageStore& store)
{
    m_segments.clear();
    if (!store.any) {
        m_segments.emplace_back();
        return;
    }
    const uint32_t P = store.pageSize;
    const std::vector<uint32_t>& pages = store.pageOf;
    // The usual file: one run of pages in address order from a page start. Its pages already lie
    // as the segment's bytes, filled up to whole pages.
    bool oneRun = store.lowest == pages.front() << store.shift;
    for (size_t i = 1; oneRun && i < pages.size(); ++i)
        oneRun = uint64_t(pages[i]) == uint64_t(pages[i - 1]) + 1;
    if (oneRun) {
        HexSegment segment;
        segment.startAddress = store.lowest;
        segment.bytes = std::move(store.bytes);
        m_segments.push_back(std::move(segment));
        return;
    }

    // By address: runs of adjacent pages are segments, as an address-ordered file makes them.
    std::vector<uint32_t> order(pages.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return pages[a] < pages[b]; });

    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && pages[order[j + 1]] == pages[order[j]] + 1)
            ++j;
        const bool first = i == 0;
        const bool last = j + 1 == order.size();
        // The first segment starts at its first byte; every later one at its page start. A segment
        // followed by another ends at its page end; the last one is filled up to whole pages.
        const uint64_t start = first ? store.lowest : uint64_t(pages[order[i]]) << store.shift;
        const uint64_t end = last ? start + (store.highestEnd - start + P - 1) / P * P
                                  : (uint64_t(pages[order[j]]) + 1) << store.shift;
        HexSegment segment;
        segment.startAddress = uint32_t(start);
        segment.bytes.reserve(size_t(end - start));
        for (size_t k = i; k <= j; ++k) {
            const uint64_t pageStart = uint64_t(pages[order[k]]) << store.shift;
            const uint64_t from = std::max(pageStart, start);
            const uint64_t to = std::min(pageStart + P, end);
            const uint8_t* source = store.bytes.data() + size_t(order[k]) * P + size_t(from - pageStart);
            segment.bytes.insert(segment.bytes.end(), source, source + (to - from));
        }
        segment.bytes.resize(size_t(end - start), 0xFF);
        m_segments.push_back(std::move(segment));
        i = j + 1;
    }
}

uint32_t cIntelHex::GetNextPage(uint32_t& address, const uint8_t*& data, bool nextSegment)
{
    size_t left = m_segments[m_currentSegment].bytes.size() - m_readOffset;
    // Skip empty segments too, so nothing behind one could be lost to an early end.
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
