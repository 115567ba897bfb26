#pragma once
// The settings backup file: a magic byte, the writer's data-stream format, then each record behind
// its structure version, each ending in the CRC-8 of its other bytes. A restore reads only the
// parameter record; the information record is written but never read back.

#include "protocol/records.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>

class SettingsBackupFile {
public:
    static constexpr int Size = 516;
    static constexpr size_t MagicOffset = 0;
    static constexpr size_t StreamFormatOffset = 1;
    static constexpr size_t ParamVersionOffset = 2;
    static constexpr size_t ParamOffset = 3;
    static constexpr size_t InfoVersionOffset = ParamOffset + K7paramSize;   // 363
    static constexpr size_t InfoOffset = InfoVersionOffset + 1;              // 364
    // A restore reads up to the end of the parameter record; a file cut behind it still holds
    // all that a restore takes.
    static constexpr int RestoreSize = int(InfoVersionOffset);

    static_assert(InfoOffset + K7infoSize == size_t(Size), "nothing follows the information record");

    static constexpr uint8_t Magic = 0x55;
    // QDataStream::Qt_5_12, the data-stream format of the writer; a newer one is refused.
    static constexpr uint8_t StreamFormat = 18;

    enum Check { Valid, TooShort, NoMagic, NewerFormat, WrongVersion, CrcFault };

    // Puts the CRC-8 of each record's other bytes into its last byte, in the records given.
    static void StampCrcs(uint8_t* param, uint8_t* info);
    // The file of the two records as they stand.
    static QByteArray Encode(const uint8_t* param, const uint8_t* info);
    // Checks a file as the restore reads it, in the order of its bytes; nothing past the
    // parameter record is looked at.
    static SettingsBackupFile Decode(const QByteArray& bytes);

    Check check = TooShort;
    // Set for Valid and CrcFault: the parameter record as read, its CRC byte included, and the
    // CRC-8 of its bytes before that byte.
    std::array<uint8_t, K7paramSize> param{};
    uint8_t computedCrc = 0;
};
