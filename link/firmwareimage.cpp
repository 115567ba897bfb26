#include "link/firmwareimage.h"

#include "link/cintelhex.h"

#include <QDebug>
#include <algorithm>
#include <vector>

namespace FirmwareImage {

namespace {

// Thumb-2 MOVW (T3) / MOVT (T1) of a 16-bit value into r0, stored as a little-endian word whose
// low half is the first halfword.
uint32_t encodeMov(uint16_t opcode, uint16_t v)
{
    const uint32_t first = opcode | ((v >> 11) & 1u) << 10 | ((v >> 12) & 0xFu);
    const uint32_t second = ((v >> 8) & 7u) << 12 | (v & 0xFFu); // register r0: bits 8-11 stay 0
    return first | second << 16;
}
uint32_t encodeMovw(uint16_t v) { return encodeMov(0xF240, v); }
uint32_t encodeMovt(uint16_t v) { return encodeMov(0xF2C0, v); }

constexpr uint16_t MovSpR0 = 0x4685;
constexpr uint16_t BxR0 = 0x4700;

bool inApplicationArea(uint32_t address)
{
    const int32_t sector = FlashSector(address);
    return sector != NoSector && sector != BootloaderSector;
}

// An image that would be erased into the unit but can never pass its checksum, or that would
// touch the bootloader, is refused here, before anything reaches the unit.
bool flashable(const cIntelHex& hex, Refusal& refusal)
{
    const std::vector<HexSegment>& segments = hex.Segments();
    size_t total = 0;
    for (const HexSegment& segment : segments)
        total += segment.bytes.size();
    if (total == 0) {
        qDebug("OpenFile-> image refused: no data in file");
        refusal.kind = Refusal::NoData;
        return false;
    }
    struct Range {
        uint32_t from; // flash offsets [from, to)
        uint32_t to;
        uint32_t address;
    };
    std::vector<Range> ranges;
    ranges.reserve(segments.size());
    for (const HexSegment& segment : segments) {
        if (segment.bytes.empty())
            continue;
        const uint32_t start = segment.startAddress;
        const uint64_t last = uint64_t(start) + segment.bytes.size() - 1;
        // Sectors 0 to 10 are one run of offsets, so both ends inside it and in the same
        // 1 MiB window mean every byte is inside.
        if (!inApplicationArea(start)) {
            qDebug("OpenFile-> image refused: data at 0x%08x lies outside sectors 0 to 10", start);
            refusal = {Refusal::OutsideApplicationArea, 0, start};
            return false;
        }
        const uint32_t window = start & ~FlashOffsetMask;
        if (last > FlashEnd || !inApplicationArea(uint32_t(last)) || (uint32_t(last) & ~FlashOffsetMask) != window) {
            qDebug("OpenFile-> image refused: data at 0x%08x lies outside sectors 0 to 10",
                   window + ApplicationSize);
            refusal = {Refusal::OutsideApplicationArea, 0, window + ApplicationSize};
            return false;
        }
        ranges.push_back({start & FlashOffsetMask, uint32_t(last & FlashOffsetMask) + 1, start});
    }

    // Compared by flash offset: 0x00010000 and 0x08010000 are the same bytes of the unit.
    std::stable_sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].from < ranges[i - 1].to) {
            qDebug("OpenFile-> image refused: segments at 0x%08x and 0x%08x overlap",
                   ranges[i - 1].address, ranges[i].address);
            refusal = {Refusal::Overlap, 0, ranges[i].address};
            return false;
        }
    }
    // Only now: an overlap or a stray run would otherwise hide behind a short first segment.
    if (segments.front().bytes.size() < ApplicationSize) {
        qDebug("OpenFile-> image refused: first segment too short (%u of %u bytes)",
               unsigned(segments.front().bytes.size()), ApplicationSize);
        refusal.kind = Refusal::TooShort;
        return false;
    }
    return true;
}

Refusal readRefusal(const cIntelHex& hex)
{
    switch (hex.LastError()) {
    case cIntelHex::Error::DamagedRecord: return {Refusal::DamagedRecord, hex.LastErrorLine(), 0};
    case cIntelHex::Error::NoEndRecord: return {Refusal::NoEndRecord, 0, 0};
    case cIntelHex::Error::Overlap: return {Refusal::Overlap, hex.LastErrorLine(), hex.LastErrorAddress()};
    case cIntelHex::Error::FileTooLarge: return {Refusal::FileTooLarge, 0, 0};
    case cIntelHex::Error::ImageTooLarge: return {Refusal::ImageTooLarge, hex.LastErrorLine(), 0};
    default: return {Refusal::CannotOpen, 0, 0}; // PageSize is a power of two: only the open is left
    }
}

} // namespace

int32_t FlashSector(uint32_t address)
{
    if (address > FlashEnd)
        return NoSector;
    const uint32_t offset = address & FlashOffsetMask;
    int32_t sector;
    if (offset < 0x10000)
        sector = int32_t(offset >> 14);        // sectors 0 to 3: 16 KiB
    else if (offset < 0x20000)
        sector = 4;                            // 64 KiB
    else
        sector = 4 + int32_t(offset >> 17);    // sectors 5 to 11: 128 KiB
    return sector * 8;
}

void PatchStartStub(cIntelHex& hex, uint32_t applicationAddress)
{
    const uint32_t s = hex.Segments().front().startAddress + StubOffset;
    hex.WriteUint32(s + 0x0, encodeMovw(uint16_t(StackPointer)));
    hex.WriteUint32(s + 0x4, encodeMovt(uint16_t(StackPointer >> 16)));
    hex.WriteUint16(s + 0x8, MovSpR0);
    hex.WriteUint32(s + 0xA, encodeMovw(uint16_t(applicationAddress)));
    hex.WriteUint32(s + 0xE, encodeMovt(uint16_t(applicationAddress >> 16)));
    hex.WriteUint16(s + 0x12, BxR0);
}

void PatchVectorTable(cIntelHex& hex)
{
    const uint32_t s = hex.Segments().front().startAddress;
    hex.WriteUint32(s, StackPointer);
    hex.WriteUint32(s + 4, BootloaderEntry);
}

bool OpenFile(cIntelHex& hex, const QString& fileName, uint32_t& checksum, Refusal* refusal)
{
    checksum = 0;
    Refusal why;
    if (!hex.OpenHexFile(fileName, PageSize))
        why = readRefusal(hex);
    else if (!flashable(hex, why))
        hex.Clear();
    if (refusal)
        *refusal = why;
    if (why.kind != Refusal::None)
        return false;

    const HexSegment& first = hex.Segments().front();
    const uint32_t s = first.startAddress;
    // Taken before the vector table is replaced: the stub must enter the file's own reset handler.
    uint32_t applicationAddress = 0;
    if (!hex.ReadUint32(s + 4, applicationAddress))
        applicationAddress = 0;
    PatchStartStub(hex, applicationAddress);
    PatchVectorTable(hex);
    uint32_t sum = 0;
    if (hex.CalcChecksum(s, s + ChecksumOffset, sum))
        checksum = sum;
    hex.WriteUint32(s + ChecksumOffset, checksum);

    qDebug() << "OpenFile->filename: " << fileName;
    qDebug(" Total segments        : %u", unsigned(hex.Segments().size()));
    qDebug(" Segment size          : %u", unsigned(first.bytes.size()));
    qDebug(" Total pages in segment: %u", first.pageCount);
    qDebug(" Application address   : 0x%08x", applicationAddress);
    qDebug(" Checksum value        : 0x%08x", checksum);
    return true;
}

} // namespace FirmwareImage
