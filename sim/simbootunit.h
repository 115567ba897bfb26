#pragma once
// The unit in bootloader mode, as the program meets it on USB: command frames 0xF0 to 0xF8, raw
// data frames after a write command, and a 1 MiB flash of twelve sectors whose last one holds
// the bootloader itself and is never touched by any command.

#include "sim/simbus.h"

#include "protocol/records.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class BootUnit : public Device {
public:
    static constexpr uint16_t VendorId = 0x16D0;
    static constexpr uint16_t ProductId = 0x0E9A;

    static constexpr uint32_t FlashSize = 0x100000;
    static constexpr int SectorCount = 12;
    static constexpr int BootloaderSector = 11;
    static constexpr uint32_t ApplicationSize = 0xE0000;     // sectors 0 to 10
    static constexpr uint32_t ChecksumOffset = 0xDFFFC;      // last word of the application area
    // Where the simulated application keeps its version record, behind its vector table.
    static constexpr uint32_t AppInfoOffset = 0x200;

    // Status bytes of the erase and write replies.
    static constexpr uint8_t StatusOk = 0;
    static constexpr uint8_t StatusRefused = 1;    // sector 11, beyond the flash, or no such sector
    static constexpr uint8_t StatusNotErased = 2;  // a byte written was not erased

    using Flash = std::vector<uint8_t>;
    using VersionRecord = std::array<uint8_t, FirmwareInfoSize>;

    // One command frame as the unit took it; frames counts the data frames taken after cmdWRITE.
    struct Command {
        uint8_t code;
        uint32_t argument1;
        uint32_t argument2;
        uint32_t frames;
    };

    // A fresh flash: the application area erased, sector 11 holding the bootloader.
    explicit BootUnit(std::wstring usbSerial = L"K7SIM0001", std::shared_ptr<Flash> flash = nullptr);

    static uint32_t sectorStart(int sector);
    static uint32_t sectorSize(int sector);
    // The sector that holds a flash offset, or -1 beyond the flash.
    static int sectorAt(uint32_t offset);

    // ---- The unit's flash and records, as they now stand; tests may edit them in place.
    Flash& flash() { return *flash_; }
    const Flash& flash() const { return *flash_; }
    std::shared_ptr<Flash> sharedFlash() { return flash_; }
    VersionRecord& bootVersion() { return bootVersion_; }
    // The application's record, as its image holds it.
    VersionRecord appVersion() const;
    // XOR of the little-endian words before the checksum word: what cmdCHECKSUM answers.
    uint32_t applicationChecksum() const;
    // Put a small valid application into the flash: vector table, version record, checksum word.
    void installApplication(const VersionRecord& version);

    // ---- Inspection: every command frame, in order.
    const std::vector<Command>& commands() const { return commands_; }
    void clearCommands() { commands_.clear(); }
    std::vector<uint8_t> commandCodes() const;
    // Data frames that came while no write was under way.
    int strayFrames() const { return strayFrames_; }

    // ---- Fault injection.
    // The next erase and write replies carry these status bytes, in order; a non-zero one means
    // the operation was not carried out.
    void answerWithStatus(std::initializer_list<uint8_t> codes) { status_.insert(status_.end(), codes); }
    // The next reply to this command is not sent (the command itself is carried out).
    void dropNextReply(uint8_t command) { drop_[command] = true; }
    // The next reply to this command comes only after the program has polled this often.
    void delayNextReply(uint8_t command, int polls) { delay_[command] = polls; }
    // The next checksum reply carries this value in place of the flash's.
    void answerNextChecksum(uint32_t value) { checksumAnswer_ = value; checksumOverride_ = true; }
    // Length byte of the version replies.
    uint8_t infoLength = uint8_t(FirmwareInfoSize);

    // cmdSTART_APP and the restart command; called after the frame was taken (may unplug this unit).
    std::function<void()> onStartApp;
    std::function<void()> onReboot;

    // A restart of the bootloader: an unfinished write and queued replies are lost.
    void restart();

protected:
    void onReport(const uint8_t* report, size_t length) override;
    void onPoll() override;

private:
    struct Delayed {
        int polls;
        Packet packet;
    };

    void command(const uint8_t* frame);
    void dataFrame(const uint8_t* bytes);
    void reply(uint8_t code, const uint8_t* payload, uint8_t length);
    uint8_t erase(uint32_t code);
    uint8_t takeStatus();

    std::shared_ptr<Flash> flash_;
    VersionRecord bootVersion_{};

    // Write under way: offset of the next byte, bytes still to come, its result so far.
    bool writing_ = false;
    uint32_t writeOffset_ = 0;
    uint32_t writeLeft_ = 0;
    uint8_t writeStatus_ = StatusOk;
    bool writeProgram_ = true;

    std::vector<Command> commands_;
    int strayFrames_ = 0;
    std::deque<uint8_t> status_;
    std::map<uint8_t, bool> drop_;
    std::map<uint8_t, int> delay_;
    std::vector<Delayed> delayed_;
    bool checksumOverride_ = false;
    uint32_t checksumAnswer_ = 0;
};

} // namespace sim
