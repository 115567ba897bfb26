/*
 * Acts as a bootloader on the simulated bus, turning frames from the host into log entries, flash
 * changes and queued replies. onReport() hands a frame to command() or, while a write is under
 * way, to dataFrame(); both answer through reply(), which applies the injected drops and delays. A
 * write spans several reports, so its offset, remaining bytes and status stay in members until the
 * last data frame brings the reply. The flash is held by shared pointer, so a unit built on
 * another's flash sees the same contents.
 */
#include "simbootunit.h"

#include "protocol/bootloadercommands.h"
#include "protocol/bytes.h"
#include "protocol/commands.h"
#include "protocol/usbpacket.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

namespace bc = BootloaderCommand;

// The extra last entry is the end of the flash, so a sector's size is the next start minus its
// own, for sector 11 too.
constexpr uint32_t SectorStarts[BootUnit::SectorCount + 1] = {
    0x00000, 0x04000, 0x08000, 0x0C000, 0x10000, 0x20000, 0x40000,
    0x60000, 0x80000, 0xA0000, 0xC0000, 0xE0000, BootUnit::FlashSize,
};

// What the bootloader's own code looks like to a test: anything but erased bytes.
uint8_t bootloaderByte(uint32_t offset)
{
    // The remainder is at most 0xFE, so no byte can pass for erased; offset 0 gives 0x5A.
    return uint8_t((offset * 7u + 0x5Au) % 0xFFu);
}

} // namespace

BootUnit::BootUnit(std::wstring usbSerial, std::shared_ptr<Flash> flash)
    : Device(VendorId, ProductId, std::move(usbSerial)), flash_(std::move(flash))
{
    product = L"NLM-K7 bootloader";
    // A flash handed in is kept as it stands; only a new one gets the bootloader pattern.
    if (!flash_) {
        flash_ = std::make_shared<Flash>(FlashSize, uint8_t(0xFF));
        for (uint32_t i = sectorStart(BootloaderSector); i < FlashSize; ++i)
            (*flash_)[i] = bootloaderByte(i);
    }
    FirmwareInfo::setIdentification(bootVersion_.data(), "BL");
    FirmwareInfo::setBuildDate(bootVersion_.data(), FirmwareInfo::packBuildDate(2, 11, 2021));
    FirmwareInfo::setVersion(bootVersion_.data(), FirmwareInfo::packVersion(1, 2));
}

uint32_t BootUnit::sectorStart(int sector)
{
    return SectorStarts[std::clamp(sector, 0, SectorCount)];
}

uint32_t BootUnit::sectorSize(int sector)
{
    return sectorStart(sector + 1) - sectorStart(sector);
}

int BootUnit::sectorAt(uint32_t offset)
{
    // The first sector ending beyond the offset holds it: 0x0FFFF gives 3, 0x10000 gives 4.
    for (int s = 0; s < SectorCount; ++s)
        if (offset < SectorStarts[s + 1])
            return s;
    return -1;
}

BootUnit::VersionRecord BootUnit::appVersion() const
{
    VersionRecord record;
    std::copy_n(flash_->begin() + AppInfoOffset, record.size(), record.begin());
    return record;
}

uint32_t BootUnit::applicationChecksum() const
{
    uint32_t sum = 0;
    // Stops before the checksum word, so storing the result there does not change it. A fully
    // erased area has an odd number of words here (229375) and gives 0xFFFFFFFF.
    for (uint32_t offset = 0; offset < ChecksumOffset; offset += 4)
        sum ^= Le::readU32(flash_->data(), offset);
    return sum;
}

void BootUnit::installApplication(const VersionRecord& version)
{
    Flash& f = *flash_;
    std::fill(f.begin(), f.begin() + ApplicationSize, uint8_t(0xFF));
    Le::writeU32(f.data(), 0, 0x2002FFFC);   // stack
    Le::writeU32(f.data(), 4, 0x000E0001);   // reset enters the bootloader
    std::copy(version.begin(), version.end(), f.begin() + AppInfoOffset);
    // Has to come last, as the sum covers everything written above.
    Le::writeU32(f.data(), ChecksumOffset, applicationChecksum());
}

std::vector<uint8_t> BootUnit::commandCodes() const
{
    std::vector<uint8_t> codes;
    codes.reserve(commands_.size());
    for (const Command& c : commands_)
        codes.push_back(c.code);
    return codes;
}

void BootUnit::restart()
{
    writing_ = false;
    writeLeft_ = 0;
    delayed_.clear();
    clearInput();
}

void BootUnit::onReport(const uint8_t* report, size_t length)
{
    // Fields a short report leaves out read as zero; the report number comes first.
    uint8_t frame[UsbPacket::PacketSize] = {};
    if (length > 1)
        std::memcpy(frame, report + 1, std::min(length - 1, sizeof frame));
    // Tested before the marker, because raw data may begin with the marker byte and would then be
    // taken for a command.
    if (writing_)
        dataFrame(frame);
    else if (frame[UsbPacket::MarkerOffset] == UsbPacket::Marker)
        command(frame);
    else
        ++strayFrames_;
}

void BootUnit::onPoll()
{
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        // Counted down before the test, and the host's read polls before it looks at the queue: a
        // delay of 3 gives two empty reads, then the packet.
        if (--it->polls <= 0) {
            queuePacket(it->packet);
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
}

uint8_t BootUnit::takeStatus()
{
    if (status_.empty())
        return StatusOk;
    const uint8_t code = status_.front();
    status_.pop_front();
    return code;
}

void BootUnit::command(const uint8_t* frame)
{
    const uint8_t code = frame[UsbPacket::CommandOffset];
    const uint32_t argument1 = Le::readU32(frame, bc::Argument1Offset);
    const uint32_t argument2 = Le::readU32(frame, bc::Argument2Offset);
    // Logged before it is carried out, since dataFrame() counts its frames in the last entry.
    commands_.push_back({code, argument1, argument2, 0});

    switch (code) {
    case bc::cmdSYNC:
    case bc::cmdSTATUS:
        reply(code, nullptr, 0);
        break;
    case bc::cmdINFO_BOOT:
        reply(code, bootVersion_.data(), infoLength);
        break;
    case bc::cmdINFO_APP: {
        const VersionRecord record = appVersion();
        reply(code, record.data(), infoLength);
        break;
    }
    case bc::cmdCHECKSUM: {
        uint8_t payload[4];
        Le::writeU32(payload, 0, checksumOverride_ ? checksumAnswer_ : applicationChecksum());
        checksumOverride_ = false;
        reply(code, payload, sizeof payload);
        break;
    }
    case bc::cmdERASE: {
        uint8_t status = takeStatus();
        if (status == StatusOk)
            status = erase(argument2);
        reply(code, &status, 1);
        break;
    }
    case bc::cmdWRITE: {
        writeOffset_ = argument1;
        writeLeft_ = argument2;
        writeStatus_ = takeStatus();
        writeProgram_ = writeStatus_ == StatusOk;
        // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass. A refused write
        // still takes its data frames, so they are not read as commands.
        if (uint64_t(argument1) + argument2 > ApplicationSize) {
            writeStatus_ = StatusRefused;
            writeProgram_ = false;
        }
        if (writeLeft_ == 0)
            reply(code, &writeStatus_, 1);
        else
            writing_ = true; // the reply follows the last data frame
        break;
    }
    case bc::cmdSTART_APP:
        if (onStartApp)
            onStartApp();
        break;
    case CmdReboot:
        if (onReboot)
            onReboot();
        break;
    default:
        break; // the bootloader does not answer what it does not know
    }
}

void BootUnit::dataFrame(const uint8_t* bytes)
{
    Command& write = commands_.back();
    ++write.frames;
    // A frame carries 64 bytes; of the last one only those the write announced are programmed.
    const uint32_t n = std::min<uint32_t>(writeLeft_, bc::DataFrameSize);
    if (writeProgram_) {
        for (uint32_t i = 0; i < n; ++i) {
            uint8_t& cell = (*flash_)[writeOffset_ + i];
            if (cell != 0xFF)
                writeStatus_ = StatusNotErased;
            cell &= bytes[i]; // flash programming only clears bits
        }
    }
    // Advances even when nothing is programmed, so that a refused write also reaches its reply.
    writeOffset_ += n;
    writeLeft_ -= n;
    if (writeLeft_ == 0) {
        writing_ = false;
        reply(bc::cmdWRITE, &writeStatus_, 1);
    }
}

uint8_t BootUnit::erase(uint32_t code)
{
    // The erase code is the sector number times 8: 80 erases sector 10, 88 is refused as the
    // bootloader's, 4 matches no sector.
    if (code % 8 != 0)
        return StatusRefused;
    const int sector = int(code / 8);
    if (sector >= BootloaderSector)
        return StatusRefused;
    std::fill(flash_->begin() + sectorStart(sector), flash_->begin() + sectorStart(sector + 1), uint8_t(0xFF));
    return StatusOk;
}

void BootUnit::reply(uint8_t code, const uint8_t* payload, uint8_t length)
{
    // A drop is used up before any delay is looked at, so a delay set for the same command waits
    // for its next reply.
    auto dropIt = drop_.find(code);
    if (dropIt != drop_.end() && dropIt->second) {
        dropIt->second = false;
        return;
    }

    Packet packet{};
    packet[UsbPacket::MarkerOffset] = UsbPacket::Marker;
    packet[UsbPacket::CommandOffset] = code;
    packet[UsbPacket::SequenceOffset] = bc::FrameSequence;
    packet[UsbPacket::LengthOffset] = length;
    // The version records are 40 bytes whatever their length byte says.
    const size_t carried = code == bc::cmdINFO_BOOT || code == bc::cmdINFO_APP ? FirmwareInfoSize : length;
    if (payload)
        std::memcpy(packet.data() + UsbPacket::PayloadOffset, payload,
                    std::min(carried, UsbPacket::PayloadSize));

    auto delayIt = delay_.find(code);
    if (delayIt != delay_.end() && delayIt->second > 0) {
        delayed_.push_back({delayIt->second, packet});
        delayIt->second = 0;
        return;
    }
    queuePacket(packet);
}

} // namespace sim
