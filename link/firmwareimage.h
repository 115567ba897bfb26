#pragma once
// Turns the image read from a HEX file into what the unit's bootloader expects: a vector table
// that enters the bootloader on reset, a start stub that keeps the application's own entry, and
// an XOR-32 checksum in the last word of the application area. Also maps addresses to the unit's
// flash sectors. The bootloader link delegates its image preparation here.

#include <QString>
#include <cstdint>

class cIntelHex;

namespace FirmwareImage {

constexpr uint32_t PageSize = 0x4000;          // one chunk of the update; 16 KiB
constexpr uint32_t ApplicationSize = 0xE0000;  // sectors 0 to 10; the progress is measured against it
constexpr uint32_t FlashOffsetMask = 0xFFFFF;  // the unit sees addresses by their low 20 bits
constexpr uint32_t FlashEnd = 0x080FFFFF;      // last address that still lies in the flash

constexpr uint32_t StackPointer = 0x2002FFFC;
constexpr uint32_t BootloaderEntry = 0x000E0001; // start of sector 11, Thumb bit set
constexpr uint32_t StubOffset = 0xDFFD8;
constexpr uint32_t ChecksumOffset = 0xDFFFC;

constexpr int32_t NoSector = -1;               // FlashSector of an address outside the flash
constexpr int32_t BootloaderSector = 88;       // sector 11: holds the bootloader, never touched

// Sector code (sector number times 8) of an address, or NoSector above FlashEnd.
int32_t FlashSector(uint32_t address);

// Both write into the reader's current segment, at offsets from the first segment's start;
// a write that does not fit is skipped.
void PatchStartStub(cIntelHex& hex, uint32_t applicationAddress);
void PatchVectorTable(cIntelHex& hex);

// Why OpenFile refused a file, for the user: the reader's verdict or the image's.
struct Refusal {
    enum Kind {
        None,
        CannotOpen,             // no such file, or no name at all
        DamagedRecord,          // a record line is malformed; line says which
        NoEndRecord,            // no end-of-file record: most likely the file was cut short
        NoData,
        TooShort,               // the first run of data is shorter than the application area
        OutsideApplicationArea, // address: data that would reach sector 11 or beyond the flash
        Overlap,                // address: a byte given twice, or runs that land on the same flash bytes
        FileTooLarge,           // far larger than any firmware file; not read
        ImageTooLarge,          // the data and its fills would need more than the flash
    };
    Kind kind = None;
    uint32_t line = 0;
    uint32_t address = 0;
};

// Reads the file, refuses an image that cannot end in a working unit (no data, bytes outside
// sectors 0 to 10, segments that overlap in the flash, a first segment shorter than the
// application area; the reader is then cleared), patches it and stores its checksum. checksum is 0 unless
// the result is true; refusal, if given, says why it is not (kind None on success).
bool OpenFile(cIntelHex& hex, const QString& fileName, uint32_t& checksum, Refusal* refusal = nullptr);

} // namespace FirmwareImage
