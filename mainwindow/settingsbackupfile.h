#pragma once
// The settings backup file: a magic byte, the writer's data-stream format, then each record behind
// its structure version, each ending in the CRC-8 of its other bytes. A restore reads only the
// parameter record; the information record is written but never read back.

#include "protocol/records.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SettingsBackupFile {
public:
    static constexpr int Size = 516;
    static constexpr size_t MagicOffset = 0;
    static constexpr size_t StreamFormatOffset = 1;
    static constexpr size_t ParamVersionOffset = 2;
    static constexpr size_t ParamOffset = 3;
    static constexpr size_t InfoVersionOffset = ParamOffset + K7paramSize;   // 363
    static constexpr size_t InfoOffset = InfoVersionOffset + 1;              // 364
    // A restore reads the whole file: one cut anywhere is no backup, even where the part it
    // restores is whole.
    static constexpr int RestoreSize = Size;

    static_assert(InfoOffset + K7infoSize == size_t(Size), "nothing follows the information record");

    static constexpr uint8_t Magic = 0x55;
    // QDataStream::Qt_5_12, the data-stream format of the writer; a newer one is refused.
    static constexpr uint8_t StreamFormat = 18;

    enum Check { Valid, TooShort, NoMagic, NewerFormat, WrongVersion, CrcFault };

    // Puts the CRC-8 of each record's other bytes into its last byte, in the records given.
    static void StampCrcs(uint8_t* param, uint8_t* info);
    // The file of the two records as they stand.
    static QByteArray Encode(const uint8_t* param, const uint8_t* info);
    // Checks a file as the restore reads it, in the order of its bytes; of the bytes past the
    // parameter record only their number is looked at.
    static SettingsBackupFile Decode(const QByteArray& bytes);

    // What the controls let a user set, taken from the controls themselves so the two cannot
    // drift apart. A record holding anything else was made by no Backup of this program: it is
    // damage that the CRC-8 let through, or an edited file.
    struct Range {
        int min = 0;
        int max = -1;
        bool contains(double v) const { return v >= min && v <= max; }
    };
    struct ControlLimits {
        std::vector<int> weightings[K7param::Displays];
        std::vector<int> responses[K7param::Displays];
        Range leqTime[K7param::Displays];
        Range greenYellow[K7param::Displays + 1]; // the displays, then the LED bar
        Range yellowRed[K7param::Displays + 1];
        Range illumination;                       // anything above it is automatic
        Range micCorrection;
        Range levelCorrection;
        Range breakerDelaySeconds;
        Range breakerTimeSeconds;
        std::vector<int> breakerSources;
        std::vector<int> summerTimes;
        std::vector<int> theaterModes;
        Range eqGain;                             // dB, the stored byte less EqBandZero
    };
    // The first field, in record order, that no control can set.
    struct Field {
        enum Kind {
            None, Illumination, PreAmpGain, MicSensitivity, MicCorrection, Weighting, LeqTime, Response,
            GreenYellow, YellowRed, TimeSlotStart, LevelCorrection, BreakerDelay, BreakerTime,
            BreakerSource, SummerTime, TheaterMode, EqBand,
        };
        Kind kind = None;
        int index = 0;   // display (3: the LED bar), day, or band
        int slot = 0;    // time slot
        int display = 0; // display of a level correction
    };
    static Field FirstFieldNoControlSets(const uint8_t* param, const ControlLimits& limits);

    Check check = TooShort;
    // Set for Valid and CrcFault: the parameter record as read, its CRC byte included, and the
    // CRC-8 of its bytes before that byte.
    std::array<uint8_t, K7paramSize> param{};
    uint8_t computedCrc = 0;
};
