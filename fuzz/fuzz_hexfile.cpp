// Arbitrary bytes as a firmware file: through the HEX reader, the image preparation and the chunk
// iterator the update uses, as they come and with their records made well formed. Every image
// the reader accepts is held against a plain decode of the file's data records, so a hole or a
// misplaced byte is a finding as much as a crash. A broken promise aborts, so libFuzzer reports it.

#include "link/cintelhex.h"
#include "link/firmwareimage.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void check(bool promise)
{
    if (!promise)
        std::abort();
}

std::string g_path;

void removeFile() { ::unlink(g_path.c_str()); }

const QString& inputFile()
{
    static const QString path = [] {
        qInstallMessageHandler(quiet);
        char name[] = "/tmp/fuzz_hexfile-XXXXXX";
        const int fd = ::mkstemp(name);
        check(fd >= 0);
        ::close(fd);
        g_path = name;
        std::atexit(removeFile);
        return QString::fromLocal8Bit(name);
    }();
    return path;
}

// Hands out every chunk, touches every byte of it, and returns the bytes handed out.
size_t walkChunks(cIntelHex& hex, uint32_t pageSize, bool inFlash)
{
    size_t total = 0;
    uint32_t address = 0;
    const uint8_t* data = nullptr;
    volatile uint8_t sink = 0;
    while (uint32_t length = hex.GetNextPage(address, data, true)) {
        check(length <= pageSize);
        for (uint32_t i = 0; i < length; ++i)
            sink = sink ^ data[i];
        if (inFlash) {
            // What the update erases and writes lies in sectors 0 to 10, nowhere else.
            const int32_t first = FirmwareImage::FlashSector(address);
            const int32_t last = FirmwareImage::FlashSector(address + length - 1);
            check(first >= 0 && first < FirmwareImage::BootloaderSector);
            check(last >= 0 && last < FirmwareImage::BootloaderSector);
        }
        total += length;
    }
    return total;
}

int hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Mutated records almost never keep a right byte count and checksum, so the placement rules
// behind them would stay unreached: this copy sets both right in every record line that is
// otherwise well formed.
std::string repaired(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    static const char digits[] = "0123456789ABCDEF";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t last = end;
        if (last > start && text[last - 1] == '\r')
            --last;
        const size_t length = last - start;
        bool hex = length >= 11 && length % 2 == 1 && text[start] == ':' && (length - 11) / 2 <= 255;
        for (size_t i = start + 1; hex && i < last; ++i)
            hex = hexValue(uint8_t(text[i])) >= 0;
        if (hex) {
            const unsigned count = unsigned(length - 11) / 2;
            text[start + 1] = digits[count >> 4];
            text[start + 2] = digits[count & 15];
            uint8_t sum = 0;
            for (size_t i = start + 1; i + 2 < last; i += 2)
                sum = uint8_t(sum + (hexValue(uint8_t(text[i])) << 4 | hexValue(uint8_t(text[i + 1]))));
            sum = uint8_t(-sum);
            text[last - 2] = digits[sum >> 4];
            text[last - 1] = digits[sum & 15];
        }
        start = end + 1;
    }
    return text;
}

// What the file says, decoded the plain way: each data byte at its address, and whether every
// line is blank or a well-formed record of a known type.
struct Decoded {
    bool wellFormed = true;
    bool endSeen = false;
    bool givenTwice = false;
    std::map<uint32_t, uint8_t> bytes;
};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

Decoded decode(const uint8_t* data, size_t size)
{
    Decoded d;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    uint32_t linear = 0, segment = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && blank(line.front()))
            line.erase(0, 1);
        while (!line.empty() && blank(line.back()))
            line.pop_back();
        // Old DOS tools end the file with Ctrl-Z behind the end record, on its line or the next;
        // behind anything else it is damage.
        size_t kept = line.size();
        while (kept > 0 && line[kept - 1] == '\x1a')
            --kept;
        const bool dosEnd = kept < line.size();
        line.erase(kept);
        while (!line.empty() && blank(line.back()))
            line.pop_back();
        if (line.empty()) {
            d.wellFormed = d.wellFormed && (!dosEnd || d.endSeen);
            continue;
        }
        if (line[0] != ':' || line.size() % 2 == 0 || line.size() < 11) {
            d.wellFormed = false;
            continue;
        }
        std::vector<uint8_t> rec;
        bool hex = true;
        for (size_t i = 1; i + 1 < line.size(); i += 2) {
            const int hi = hexValue(uint8_t(line[i])), lo = hexValue(uint8_t(line[i + 1]));
            hex = hex && hi >= 0 && lo >= 0;
            rec.push_back(hex ? uint8_t(hi << 4 | lo) : 0);
        }
        uint8_t sum = 0;
        for (uint8_t b : rec)
            sum = uint8_t(sum + b);
        if (!hex || rec[0] + 5u != rec.size() || sum != 0) {
            d.wellFormed = false;
            continue;
        }
        if (dosEnd && rec[3] != 1) {
            d.wellFormed = false;
            continue;
        }
        const uint32_t offset = uint32_t(rec[1]) << 8 | rec[2];
        switch (rec[3]) {
        case 0:
            for (uint32_t i = 0; i < rec[0]; ++i) {
                const uint32_t a = linear + segment + offset + i;
                d.givenTwice = d.givenTwice || d.bytes.count(a) != 0;
                d.bytes[a] = rec[4 + i];
            }
            break;
        case 1:
            d.endSeen = true;
            break;
        case 2:
        case 4:
            if (rec[0] != 2) {
                d.wellFormed = false;
                break;
            }
            if (rec[3] == 2)
                segment = (uint32_t(rec[4]) << 8 | rec[5]) * 16;
            else
                linear = (uint32_t(rec[4]) << 8 | rec[5]) << 16;
            break;
        case 3:
        case 5:
            break;
        default:
            d.wellFormed = false;
        }
    }
    return d;
}

// The image holds exactly the decoded bytes, each once, and 0xFF everywhere else.
void checkAgainst(const cIntelHex& hex, const Decoded& d)
{
    size_t found = 0;
    uint64_t previousEnd = 0;
    for (const HexSegment& s : hex.Segments()) {
        check(s.startAddress >= previousEnd); // by address, none over another
        previousEnd = uint64_t(s.startAddress) + s.bytes.size();
        for (size_t i = 0; i < s.bytes.size(); ++i) {
            const uint64_t a = uint64_t(s.startAddress) + i;
            const auto it = a <= 0xFFFFFFFFu ? d.bytes.find(uint32_t(a)) : d.bytes.end();
            if (it == d.bytes.end()) {
                check(s.bytes[i] == 0xFF);
            } else {
                check(s.bytes[i] == it->second);
                ++found;
            }
        }
    }
    check(found == d.bytes.size());
}

// The one refusal a well-formed file may meet: more pages than the flash.
bool needsMorePagesThanTheFlash(const Decoded& d, uint32_t pageSize)
{
    std::set<uint32_t> pages;
    for (const auto& b : d.bytes)
        pages.insert(b.first / pageSize);
    return uint64_t(pages.size()) * pageSize > cIntelHex::MaxImageSize;
}

size_t imageSize(const cIntelHex& hex)
{
    size_t total = 0;
    for (const HexSegment& s : hex.Segments())
        total += s.bytes.size();
    return total;
}

void run(const uint8_t* data, size_t size)
{
    const QString& file = inputFile();
    FILE* f = std::fopen(g_path.c_str(), "wb");
    check(f != nullptr);
    check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);

    const Decoded decoded = decode(data, size);
    const bool flawless = decoded.wellFormed && decoded.endSeen && !decoded.givenTwice;

    // The reader alone; a small page reaches the fill and segment rules with short inputs.
    for (uint32_t pageSize : {16u, FirmwareImage::PageSize}) {
        cIntelHex hex;
        const bool ok = hex.OpenHexFile(file, pageSize);
        if (ok) {
            check(flawless);
            checkAgainst(hex, decoded);
        } else {
            switch (hex.LastError()) {
            case cIntelHex::Error::DamagedRecord: check(!decoded.wellFormed); break;
            case cIntelHex::Error::Overlap: check(decoded.givenTwice); break;
            case cIntelHex::Error::NoEndRecord: check(decoded.wellFormed && !decoded.endSeen); break;
            case cIntelHex::Error::ImageTooLarge: check(!flawless || needsMorePagesThanTheFlash(decoded, pageSize)); break;
            default: check(false);
            }
        }
        const std::vector<HexSegment>& segments = hex.Segments();
        check(!segments.empty());
        for (size_t i = 1; i < segments.size(); ++i)
            check(segments[i].startAddress % pageSize == 0);
        for (const HexSegment& s : segments)
            check(s.pageCount == s.bytes.size() / pageSize);
        const size_t bytes = imageSize(hex);
        check(ok || bytes == 0);
        check(walkChunks(hex, pageSize, false) == bytes);
        uint32_t value = 0;
        hex.ReadUint32(segments.front().startAddress + 4, value);
        hex.CalcChecksum(segments.front().startAddress, segments.front().startAddress + 0x40, value);
    }

    // As the update sees it.
    cIntelHex hex;
    uint32_t checksum = 0xFFFFFFFF;
    if (FirmwareImage::OpenFile(hex, file, checksum)) {
        const HexSegment& first = hex.Segments().front();
        check(first.bytes.size() == FirmwareImage::ApplicationSize);
        check(flawless);
        uint32_t sum = 0, stored = 0;
        check(hex.CalcChecksum(first.startAddress, first.startAddress + FirmwareImage::ChecksumOffset, sum));
        check(hex.ReadUint32(first.startAddress + FirmwareImage::ChecksumOffset, stored));
        check(sum == checksum && stored == checksum);
        check(walkChunks(hex, FirmwareImage::PageSize, true) == imageSize(hex));
    } else {
        check(checksum == 0);
        check(walkChunks(hex, FirmwareImage::PageSize, true) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    run(data, size);
    const std::string fixed = repaired(data, size);
    if (fixed.compare(0, std::string::npos, reinterpret_cast<const char*>(data), size) != 0)
        run(reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size());
    return 0;
}
