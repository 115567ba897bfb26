/*
 * Gives names to the bytes of fixed-size record buffers, one namespace per record, each pairing
 * offsets with getters and setters. Numbers go through Le, so neither the host's byte order nor
 * struct padding plays a part. The only state is the caller's buffer, and a setter touches just
 * the bytes of its own field. Indexes and values are not checked here; a wrong display, row or
 * minute lands on another field. The setters leave the CRC bytes of K7param and K7info alone, so
 * those are stamped after the last change.
 */
#pragma once
// The unit's records as plain bytes: sizes, field offsets, codes and accessors. Every other byte of
// a record is the unit's own: it is kept and sent back as it came. Buffers passed to the accessors
// hold at least the record's size. All inline, so the simulated unit uses them without k7core.

#include "protocol/bytes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// SettingsBackupFile derives its offsets from this size and K7infoSize and asserts that they add
// up to the file size, so changing either changes the file layout.
constexpr size_t K7paramSize = 360;
constexpr size_t K7infoSize = 152;
constexpr size_t LiveDataSize = 48;
constexpr size_t TimeDateRecordSize = 8;
constexpr size_t NetworkRecordSize = 24;
constexpr size_t FirmwareInfoSize = 40;
constexpr size_t GraphLegendSize = 32;
// A head of 4 bytes and six blocks of 64: 4 + 6 * 64 = 388.
constexpr size_t GraphSamplesSize = 388;

// ---- Codes, shared by value with the combo boxes, the live record and the history legend.

namespace Weighting {
// The numbers are what stands in the record bytes, so renumbering would change the meaning of
// stored data.
enum Code : uint8_t { A = 0, C = 1, Unweighted = 2 };
}

namespace ResponseMode {
enum Code : uint8_t { Fast = 10, Slow = 16, LeqSeconds = 254, LeqMinutes = 255 };
}

namespace TheaterMode {
enum Code : uint8_t { Off = 0, DisplayOrange = 1, DisplayRed = 2 };
}

namespace SanctionSource {
// 0 to 2 match the display index of the accessors; Disabled is one past the last display and must
// not be used as an index.
enum Code : uint8_t { Display1 = 0, Display2 = 1, Display3 = 2, Disabled = 3 };
}

// Any value but Red and Orange shows green.
namespace LevelState {
// Red is 0, so a zero-filled byte reads as Red and not as a neutral state.
enum Code : uint8_t { Red = 0, Green = 1, Orange = 2 };
}

// ---- K7param: the parameter record (structure version 7).

namespace K7param {

constexpr uint8_t StructureVersion = 7;
constexpr int Displays = 3;
// Rows count from 0 while QDate::dayOfWeek() counts from 1, so a date's row is dayOfWeek() - 1:
// Monday 0, Sunday 6.
constexpr int TimeSlotRows = 8;      // Monday .. Sunday, then the default template
constexpr int DefaultTemplateRow = 7;
// Offsets are spaced by this count, the reserved slot included; loops over slots in use stop at
// TimeSlotsUsed.
constexpr int TimeSlotsPerRow = 4;   // the last one is reserved
constexpr int TimeSlotsUsed = 3;
constexpr int EqBands = 31;          // third octaves, 20 Hz .. 20 kHz
// The shift lets an unsigned byte hold a cut: 0 is -12 dB, 12 is 0 dB, 15 is +3 dB.
constexpr uint8_t EqBandZero = 12;   // the stored byte is the gain in dB + 12
constexpr uint16_t IlluminationAuto = 255; // any value above 100 means automatic
// Ten seconds are 160 ticks; a 16-bit count of them ends just below 4096 seconds.
constexpr uint16_t BreakerTicksPerSecond = 16;

// The record's own version byte. A backup file has another one in front of the record, and that is
// the one SettingsBackupFile::Decode compares.
constexpr size_t StructureVersionOffset = 1;
constexpr size_t IlluminationOffset = 2;
constexpr size_t PreAmpGainOffset = 4;
constexpr size_t MicSensitivityOffset = 8;
constexpr size_t MicCorrectionOffset = 12;
// The displays are 8 bytes apart and use the first five: 16..20, 24..28 and 32..36. The three
// bytes after each group have no name here and stay as the unit sent them. Index 3 would give 40,
// the LED bar's first threshold.
constexpr size_t weightingOffset(int display) { return 16 + 8 * size_t(display); }
constexpr size_t leqTimeOffset(int display) { return 17 + 8 * size_t(display); }
constexpr size_t responseOffset(int display) { return 18 + 8 * size_t(display); }
constexpr size_t greenYellowOffset(int display) { return 19 + 8 * size_t(display); }
constexpr size_t yellowRedOffset(int display) { return 20 + 8 * size_t(display); }
constexpr size_t LedBarGreenYellowOffset = 40;
constexpr size_t LedBarYellowRedOffset = 41;
// A row takes 16 bytes, four words of 4. Row 2, slot 1 is at 48 + 32 + 4 = 84; the last word, row
// 7 slot 3, fills 172..175, right before the level corrections.
constexpr size_t timeSlotStartOffset(int row, int slot) { return 48 + 16 * size_t(row) + 4 * size_t(slot); }
// One byte per slot, 4 per row and 32 per display, with the same rows and slots as the start
// times. Display 1, row 2, slot 1 is at 176 + 32 + 8 + 1 = 217; the last byte used is 271.
constexpr size_t levelCorrectionOffset(int display, int row, int slot)
{
    return 176 + 32 * size_t(display) + 4 * size_t(row) + size_t(slot);
}
constexpr size_t BreakerDelayOffset = 304;
constexpr size_t BreakerTimeOffset = 306;
constexpr size_t BreakerSourceOffset = 308;
constexpr size_t SummerTimeOffset = 320;
constexpr size_t TheaterModeOffset = 321;
// Bands 0..30 take bytes 327..357, so byte 358 lies between the last band and the CRC.
constexpr size_t eqBandOffset(int band) { return 327 + size_t(band); }
constexpr size_t CrcOffset = 359;   // CRC-8 of bytes 0..358, in a backup file only

// The bytes of the field that holds byte i: the values of more than one byte, every other byte
// a field of its own.
struct FieldSpan {
    // Counted from the start of the record, not relative to the byte that was asked for.
    size_t begin;
    size_t size;
};
// Looks i up in the list of wide fields, then in the block of time slots, and otherwise takes it
// as a single byte. The span returned contains i, so stepping from 0 to begin + size visits each
// field once and never splits a value. i is not checked against the record size: 400 gives {400,
// 1}.
constexpr FieldSpan fieldAt(size_t i)
{
    // A new field of two or more bytes has to be entered here, or its bytes count as separate
    // fields. Byte 14 finds {12, 4}.
    constexpr FieldSpan wide[] = {{IlluminationOffset, 2}, {PreAmpGainOffset, 4},  {MicSensitivityOffset, 4},
                                  {MicCorrectionOffset, 4}, {BreakerDelayOffset, 2}, {BreakerTimeOffset, 2}};
    for (const FieldSpan& f : wide)
        if (i >= f.begin && i < f.begin + f.size)
            return f;
    // The 32 start times lie back to back, so their spans are computed instead of listed.
    constexpr size_t starts = timeSlotStartOffset(0, 0);
    // Row TimeSlotRows does not exist; its offset, 176, is the exclusive end of the block. The
    // integer division rounds down to the start of a word: for i = 59, (59 - 48) / 4 * 4 is 8,
    // which gives {56, 4}.
    if (i >= starts && i < timeSlotStartOffset(TimeSlotRows, 0))
        return {starts + (i - starts) / 4 * 4, 4};
    // Covers unnamed bytes too, so each of them is a field of its own.
    return {i, 1};
}

inline uint8_t structureVersion(const uint8_t* r) { return Le::readU8(r, StructureVersionOffset); }
inline void setStructureVersion(uint8_t* r, uint8_t v) { Le::writeU8(r, StructureVersionOffset, v); }
inline uint16_t illumination(const uint8_t* r) { return Le::readU16(r, IlluminationOffset); }
inline void setIllumination(uint8_t* r, uint16_t v) { Le::writeU16(r, IlluminationOffset, v); }
// The four bytes are taken over as a bit pattern without a check, so the result can be NaN or
// infinite if the record holds such a pattern.
inline float preAmpGain(const uint8_t* r) { return Le::readF32(r, PreAmpGainOffset); }
inline void setPreAmpGain(uint8_t* r, float v) { Le::writeF32(r, PreAmpGainOffset, v); }
inline float micSensitivity(const uint8_t* r) { return Le::readF32(r, MicSensitivityOffset); }
inline void setMicSensitivity(uint8_t* r, float v) { Le::writeF32(r, MicSensitivityOffset, v); }
inline float micCorrection(const uint8_t* r) { return Le::readF32(r, MicCorrectionOffset); }
inline void setMicCorrection(uint8_t* r, float v) { Le::writeF32(r, MicCorrectionOffset, v); }

// In this and the other accessors that take d, it is the display index from 0 to Displays - 1.
inline uint8_t weighting(const uint8_t* r, int d) { return Le::readU8(r, weightingOffset(d)); }
inline void setWeighting(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, weightingOffset(d), v); }
inline uint8_t leqTime(const uint8_t* r, int d) { return Le::readU8(r, leqTimeOffset(d)); }
inline void setLeqTime(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, leqTimeOffset(d), v); }
inline uint8_t response(const uint8_t* r, int d) { return Le::readU8(r, responseOffset(d)); }
inline void setResponse(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, responseOffset(d), v); }
inline uint8_t greenYellow(const uint8_t* r, int d) { return Le::readU8(r, greenYellowOffset(d)); }
inline void setGreenYellow(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, greenYellowOffset(d), v); }
inline uint8_t yellowRed(const uint8_t* r, int d) { return Le::readU8(r, yellowRedOffset(d)); }
inline void setYellowRed(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, yellowRedOffset(d), v); }
inline uint8_t ledBarGreenYellow(const uint8_t* r) { return Le::readU8(r, LedBarGreenYellowOffset); }
inline void setLedBarGreenYellow(uint8_t* r, uint8_t v) { Le::writeU8(r, LedBarGreenYellowOffset, v); }
inline uint8_t ledBarYellowRed(const uint8_t* r) { return Le::readU8(r, LedBarYellowRedOffset); }
inline void setLedBarYellowRed(uint8_t* r, uint8_t v) { Le::writeU8(r, LedBarYellowRedOffset, v); }

// Returns the whole word, including the bits that are not part of the time; BcdTime::toTime picks
// out the time and gives a null QTime if the digits name none.
inline uint32_t timeSlotStart(const uint8_t* r, int row, int slot)
{
    return Le::readU32(r, timeSlotStartOffset(row, slot));
}
// Overwrites all 32 bits. To change only the time, pass BcdTime::withTime applied to the word read
// by timeSlotStart; a word from BcdTime::encode clears the unit's bits. 07:30:00 is 0x00073000 in
// the time bits.
inline void setTimeSlotStart(uint8_t* r, int row, int slot, uint32_t bcdTime)
{
    Le::writeU32(r, timeSlotStartOffset(row, slot), bcdTime);
}
// Signed, unlike the other one-byte fields of this record: 0xFB reads as -5 dB.
inline int8_t levelCorrection(const uint8_t* r, int d, int row, int slot)
{
    return Le::readI8(r, levelCorrectionOffset(d, row, slot));
}
inline void setLevelCorrection(uint8_t* r, int d, int row, int slot, int8_t dB)
{
    Le::writeI8(r, levelCorrectionOffset(d, row, slot), dB);
}

inline uint16_t breakerDelay(const uint8_t* r) { return Le::readU16(r, BreakerDelayOffset); }
inline void setBreakerDelay(uint8_t* r, uint16_t v) { Le::writeU16(r, BreakerDelayOffset, v); }
inline uint16_t breakerTime(const uint8_t* r) { return Le::readU16(r, BreakerTimeOffset); }
inline void setBreakerTime(uint8_t* r, uint16_t v) { Le::writeU16(r, BreakerTimeOffset, v); }
inline uint8_t breakerSource(const uint8_t* r) { return Le::readU8(r, BreakerSourceOffset); }
inline void setBreakerSource(uint8_t* r, uint8_t v) { Le::writeU8(r, BreakerSourceOffset, v); }
inline uint8_t summerTime(const uint8_t* r) { return Le::readU8(r, SummerTimeOffset); }
inline void setSummerTime(uint8_t* r, uint8_t v) { Le::writeU8(r, SummerTimeOffset, v); }
inline uint8_t theaterMode(const uint8_t* r) { return Le::readU8(r, TheaterModeOffset); }
inline void setTheaterMode(uint8_t* r, uint8_t v) { Le::writeU8(r, TheaterModeOffset, v); }
// The raw byte; subtract EqBandZero for the gain in dB.
inline uint8_t eqBand(const uint8_t* r, int band) { return Le::readU8(r, eqBandOffset(band)); }
inline void setEqBand(uint8_t* r, int band, uint8_t v) { Le::writeU8(r, eqBandOffset(band), v); }
inline uint8_t crc(const uint8_t* r) { return Le::readU8(r, CrcOffset); }
// Stores v as given and computes nothing. The value has to come from CalcCrc8 over the bytes
// before CrcOffset, after all other setters have run.
inline void setCrc(uint8_t* r, uint8_t v) { Le::writeU8(r, CrcOffset, v); }

} // namespace K7param

// ---- K7info: the information record (structure version 2 in the backup file).

namespace K7info {

// Written in front of the record by SettingsBackupFile::Encode.
constexpr uint8_t StructureVersion = 2;
constexpr size_t DateStampOffset = 4;   // BcdDate of the last accepted serial number
constexpr size_t CrcOffset = 151;       // CRC-8 of bytes 0..150, in a backup file only

// Raw BCD word for BcdDate::decode. A word of 0 gives a null date there, as its month and day are
// 0.
inline uint32_t dateStamp(const uint8_t* r) { return Le::readU32(r, DateStampOffset); }
// Takes a word from BcdDate::encode: 24 December 2023 is 0x00231224.
inline void setDateStamp(uint8_t* r, uint32_t bcdDate) { Le::writeU32(r, DateStampOffset, bcdDate); }
inline uint8_t crc(const uint8_t* r) { return Le::readU8(r, CrcOffset); }
inline void setCrc(uint8_t* r, uint8_t v) { Le::writeU8(r, CrcOffset, v); }

} // namespace K7info

// ---- LiveData: streamed while live mode is on. Three displays, then the LED level bar.

namespace LiveData {

constexpr int Displays = 3;
constexpr uint8_t ErrorFlagSet = 1;     // only 1 is the error state

// Each display has a block of 8 bytes, of which 4, 5 and 7 have no name here. Display 1 starts at
// 8, display 2 at 16, and the LED bar follows at 24.
constexpr size_t levelStateOffset(int display) { return 8 * size_t(display); }
constexpr size_t weightingOffset(int display) { return 8 * size_t(display) + 1; }
constexpr size_t levelOffset(int display) { return 8 * size_t(display) + 2; }
constexpr size_t leqOffset(int display) { return 8 * size_t(display) + 3; }
constexpr size_t leqStateOffset(int display) { return 8 * size_t(display) + 6; }
constexpr size_t LedBarStateOffset = 24;
// Three bytes behind the bar's state, where a display block has its Leq, so levelOffset(3), which
// is 26, does not reach it.
constexpr size_t LedBarLevelOffset = 27;
constexpr size_t ErrorCodeOffset = 40;
constexpr size_t ErrorFlagOffset = 41;

inline uint8_t levelState(const uint8_t* r, int d) { return Le::readU8(r, levelStateOffset(d)); }
inline void setLevelState(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, levelStateOffset(d), v); }
inline uint8_t weighting(const uint8_t* r, int d) { return Le::readU8(r, weightingOffset(d)); }
inline void setWeighting(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, weightingOffset(d), v); }
inline uint8_t level(const uint8_t* r, int d) { return Le::readU8(r, levelOffset(d)); }
inline void setLevel(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, levelOffset(d), v); }
inline uint8_t leq(const uint8_t* r, int d) { return Le::readU8(r, leqOffset(d)); }
inline void setLeq(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, leqOffset(d), v); }
// In the codes of ResponseMode: LeqSeconds or LeqMinutes while an Leq is shown.
inline uint8_t leqState(const uint8_t* r, int d) { return Le::readU8(r, leqStateOffset(d)); }
inline void setLeqState(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, leqStateOffset(d), v); }
inline uint8_t ledBarState(const uint8_t* r) { return Le::readU8(r, LedBarStateOffset); }
inline void setLedBarState(uint8_t* r, uint8_t v) { Le::writeU8(r, LedBarStateOffset, v); }
inline uint8_t ledBarLevel(const uint8_t* r) { return Le::readU8(r, LedBarLevelOffset); }
inline void setLedBarLevel(uint8_t* r, uint8_t v) { Le::writeU8(r, LedBarLevelOffset, v); }
inline uint8_t errorCode(const uint8_t* r) { return Le::readU8(r, ErrorCodeOffset); }
inline void setErrorCode(uint8_t* r, uint8_t v) { Le::writeU8(r, ErrorCodeOffset, v); }
// Compare with ErrorFlagSet rather than testing for nonzero: a 2 is not the error state.
inline uint8_t errorFlag(const uint8_t* r) { return Le::readU8(r, ErrorFlagOffset); }
inline void setErrorFlag(uint8_t* r, uint8_t v) { Le::writeU8(r, ErrorFlagOffset, v); }

} // namespace LiveData

// ---- TimeDateRecord: the unit's local clock.

namespace TimeDateRecord {

// The fields are plain binary numbers, unlike the BCD words of BcdTime: 45 seconds are stored as
// 45, not 0x45. The two bytes of the year complete the eight of the record.
constexpr size_t SecondOffset = 0;
constexpr size_t MinuteOffset = 1;
constexpr size_t HourOffset = 2;
constexpr size_t DayOffset = 3;
constexpr size_t DayOfWeekOffset = 4;   // 1 Monday .. 7 Sunday
constexpr size_t MonthOffset = 5;
constexpr size_t YearOffset = 6;        // four digits

inline uint8_t second(const uint8_t* r) { return Le::readU8(r, SecondOffset); }
inline void setSecond(uint8_t* r, uint8_t v) { Le::writeU8(r, SecondOffset, v); }
inline uint8_t minute(const uint8_t* r) { return Le::readU8(r, MinuteOffset); }
inline void setMinute(uint8_t* r, uint8_t v) { Le::writeU8(r, MinuteOffset, v); }
inline uint8_t hour(const uint8_t* r) { return Le::readU8(r, HourOffset); }
inline void setHour(uint8_t* r, uint8_t v) { Le::writeU8(r, HourOffset, v); }
inline uint8_t day(const uint8_t* r) { return Le::readU8(r, DayOffset); }
inline void setDay(uint8_t* r, uint8_t v) { Le::writeU8(r, DayOffset, v); }
inline uint8_t dayOfWeek(const uint8_t* r) { return Le::readU8(r, DayOfWeekOffset); }
inline void setDayOfWeek(uint8_t* r, uint8_t v) { Le::writeU8(r, DayOfWeekOffset, v); }
inline uint8_t month(const uint8_t* r) { return Le::readU8(r, MonthOffset); }
inline void setMonth(uint8_t* r, uint8_t v) { Le::writeU8(r, MonthOffset, v); }
inline uint16_t year(const uint8_t* r) { return Le::readU16(r, YearOffset); }
inline void setYear(uint8_t* r, uint16_t v) { Le::writeU16(r, YearOffset, v); }

// All eight bytes from a local date-time, the day of the week included.
inline void fromDateTime(uint8_t* r, const QDateTime& local)
{
    // Date and time are taken as local shows them, with no conversion between time zones, so the
    // caller converts a UTC value first. From a null QDateTime the time fields come out as -1 and
    // are stored as 255, which toDateTime rejects.
    const QDate date = local.date();
    const QTime time = local.time();
    setSecond(r, uint8_t(time.second()));
    setMinute(r, uint8_t(time.minute()));
    setHour(r, uint8_t(time.hour()));
    setDay(r, uint8_t(date.day()));
    // Qt counts the days as the record does, Monday 1 to Sunday 7, so no mapping is needed.
    setDayOfWeek(r, uint8_t(date.dayOfWeek()));
    setMonth(r, uint8_t(date.month()));
    // Needs both bytes: 2024 is 0x07E8, stored as E8 07.
    setYear(r, uint16_t(date.year()));
}

// The record as a local date-time; not valid if its time or its date is not (the day of the
// week is not read).
inline QDateTime toDateTime(const uint8_t* r)
{
    // QDate does not roll impossible dates over: 31 February gives an invalid date, not one in
    // March.
    const QDate date(year(r), month(r), day(r));
    const QTime time(hour(r), minute(r), second(r));
    // QDateTime would take an invalid time for midnight.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // This constructor takes date and time as local time, the counterpart of what fromDateTime
    // expects.
    return QDateTime(date, time);
}

} // namespace TimeDateRecord

// ---- NetworkRecord: addresses, first byte first.

namespace NetworkRecord {

using Address = std::array<uint8_t, 4>;

// The first 8 bytes have no name here and are left alone. Four addresses of 4 bytes follow and end
// at 24, the record's size.
constexpr size_t IpAddressOffset = 8;
constexpr size_t GatewayOffset = 12;
constexpr size_t SubnetMaskOffset = 16;
constexpr size_t DnsServerOffset = 20;

// Copies four bytes in record order. The address is never put together as an integer, so byte
// order does not matter; offset is the start of one of the four addresses.
inline Address address(const uint8_t* r, size_t offset)
{
    Address a;
    std::copy_n(r + offset, a.size(), a.begin());
    return a;
}
inline void setAddress(uint8_t* r, size_t offset, const Address& a) { std::copy(a.begin(), a.end(), r + offset); }
inline Address ipAddress(const uint8_t* r) { return address(r, IpAddressOffset); }
inline void setIpAddress(uint8_t* r, const Address& a) { setAddress(r, IpAddressOffset, a); }
inline Address gateway(const uint8_t* r) { return address(r, GatewayOffset); }
inline void setGateway(uint8_t* r, const Address& a) { setAddress(r, GatewayOffset, a); }
inline Address subnetMask(const uint8_t* r) { return address(r, SubnetMaskOffset); }
inline void setSubnetMask(uint8_t* r, const Address& a) { setAddress(r, SubnetMaskOffset, a); }
inline Address dnsServer(const uint8_t* r) { return address(r, DnsServerOffset); }
inline void setDnsServer(uint8_t* r, const Address& a) { setAddress(r, DnsServerOffset, a); }

// "192.168.1.20": each byte in decimal, joined by ".".
inline QString toText(const Address& a)
{
    QStringList parts;
    // The byte is promoted to int, so QString::number gives its decimal value without leading
    // zeros.
    for (uint8_t byte : a)
        parts << QString::number(byte);
    return parts.join(QLatin1Char('.'));
}

} // namespace NetworkRecord

// ---- FirmwareInfo: the version record of the application and of the bootloader.

namespace FirmwareInfo {

// Identification, build date and version lie back to back in bytes 20..25 of the 40.
constexpr size_t IdentificationOffset = 20;   // two characters
constexpr size_t IdentificationSize = 2;
constexpr size_t BuildDateOffset = 22;        // bits 0-4 day, 5-8 month, 9-15 year - 2000
constexpr size_t VersionOffset = 24;          // high byte major, low byte minor

// The explicit length makes this a copy of exactly two bytes; a zero byte neither shortens it nor
// is dropped.
inline QByteArray identification(const uint8_t* r)
{
    return QByteArray(reinterpret_cast<const char*>(r + IdentificationOffset), int(IdentificationSize));
}
// The first two bytes of id, zero-padded.
inline void setIdentification(uint8_t* r, const QByteArray& id)
{
    for (size_t i = 0; i < IdentificationSize; ++i)
        r[IdentificationOffset + i] = int(i) < id.size() ? uint8_t(id.at(int(i))) : 0;
}
inline uint16_t buildDate(const uint8_t* r) { return Le::readU16(r, BuildDateOffset); }
inline void setBuildDate(uint8_t* r, uint16_t v) { Le::writeU16(r, BuildDateOffset, v); }
inline uint16_t version(const uint8_t* r) { return Le::readU16(r, VersionOffset); }
inline void setVersion(uint8_t* r, uint16_t v) { Le::writeU16(r, VersionOffset, v); }

constexpr int buildDay(uint16_t date) { return date & 0x1F; }
constexpr int buildMonth(uint16_t date) { return (date >> 5) & 0x0F; }
// Needs no mask, as shifting 16 bits by 9 leaves just the 7 bits of the year, 0..127.
constexpr int buildYear(uint16_t date) { return 2000 + (date >> 9); }
// The inverse of buildDay, buildMonth and buildYear for years 2000..2127: 15 June 2021 is 15 | 6
// << 5 | 21 << 9 = 0x2ACF. Values out of range are cut to their bits, not clamped: day 32 becomes
// 0 and year 1999 reads back as 2127.
constexpr uint16_t packBuildDate(int day, int month, int year)
{
    return uint16_t((day & 0x1F) | (month & 0x0F) << 5 | ((year - 2000) & 0x7F) << 9);
}
constexpr int versionMajor(uint16_t v) { return v >> 8; }
constexpr int versionMinor(uint16_t v) { return v & 0xFF; }
// With the major number in the high byte, packed values compare in version order: 2.5 is 0x0205
// and 2.10 is 0x020A. Numbers above 255 lose their upper bits.
constexpr uint16_t packVersion(int major, int minor) { return uint16_t((major & 0xFF) << 8 | (minor & 0xFF)); }

} // namespace FirmwareInfo

// ---- GraphLegendData: the legend of one history transfer.

namespace GraphLegendData {

constexpr int Displays = 3;
// Same field order as in K7param, but counted from 0 instead of 16, so the offsets of the two
// records are not interchangeable. Each display again takes 8 bytes, and the date follows the
// third block.
constexpr size_t weightingOffset(int display) { return 8 * size_t(display); }
constexpr size_t leqTimeOffset(int display) { return 8 * size_t(display) + 1; }
constexpr size_t responseOffset(int display) { return 8 * size_t(display) + 2; }
constexpr size_t DayOffset = 24;
constexpr size_t MonthOffset = 25;
constexpr size_t YearOffset = 26;       // full year

inline uint8_t weighting(const uint8_t* r, int d) { return Le::readU8(r, weightingOffset(d)); }
inline void setWeighting(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, weightingOffset(d), v); }
inline uint8_t leqTime(const uint8_t* r, int d) { return Le::readU8(r, leqTimeOffset(d)); }
inline void setLeqTime(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, leqTimeOffset(d), v); }
inline uint8_t response(const uint8_t* r, int d) { return Le::readU8(r, responseOffset(d)); }
inline void setResponse(uint8_t* r, int d, uint8_t v) { Le::writeU8(r, responseOffset(d), v); }
inline uint8_t day(const uint8_t* r) { return Le::readU8(r, DayOffset); }
inline void setDay(uint8_t* r, uint8_t v) { Le::writeU8(r, DayOffset, v); }
inline uint8_t month(const uint8_t* r) { return Le::readU8(r, MonthOffset); }
inline void setMonth(uint8_t* r, uint8_t v) { Le::writeU8(r, MonthOffset, v); }
inline uint16_t year(const uint8_t* r) { return Le::readU16(r, YearOffset); }
inline void setYear(uint8_t* r, uint16_t v) { Le::writeU16(r, YearOffset, v); }

} // namespace GraphLegendData

// ---- GraphSamplesData: one stored hour, a head and six blocks of 60 minute levels.

namespace GraphSamplesData {

// Display1 to Display3 equal the display index, which lets limitOffset pass a display to
// blockOffset.
enum Block { Display1 = 0, Display2 = 1, Display3 = 2, AverageA = 3, AverageC = 4, Spare = 5 };
constexpr int Blocks = 6;
constexpr int Minutes = 60;
constexpr int Displays = 3;             // blocks 0..2 carry a limit

constexpr size_t HourOffset = 0;
// A block is 64 bytes: 60 levels, then 4 more that include the limit. Block 5 starts at 324 and
// ends with the record at 388.
constexpr size_t blockOffset(int block) { return 4 + 64 * size_t(block); }
// Display2 at minute 30 is byte 4 + 64 + 30 = 98. minute has to stay within 0..59, as 61 would hit
// the limit.
constexpr size_t levelOffset(int block, int minute) { return blockOffset(block) + size_t(minute); }
// Only for displays 0..2: display 2 has its limit at 132 + 61 = 193.
constexpr size_t limitOffset(int display) { return blockOffset(display) + 61; }

inline uint8_t hour(const uint8_t* r) { return Le::readU8(r, HourOffset); }
inline void setHour(uint8_t* r, uint8_t v) { Le::writeU8(r, HourOffset, v); }
inline uint8_t level(const uint8_t* r, int block, int minute) { return Le::readU8(r, levelOffset(block, minute)); }
inline void setLevel(uint8_t* r, int block, int minute, uint8_t dB) { Le::writeU8(r, levelOffset(block, minute), dB); }
inline uint8_t limit(const uint8_t* r, int display) { return Le::readU8(r, limitOffset(display)); }
inline void setLimit(uint8_t* r, int display, uint8_t dB) { Le::writeU8(r, limitOffset(display), dB); }

} // namespace GraphSamplesData

// ---- The unit's file name of one day of samples, the payload of CmdGetSampleFile.

namespace SampleFileName {

// 8 characters of prefix, 6 digits and 4 of suffix; dayOf relies on this sum.
constexpr int Length = 18;              // "Samples_ddMMyy.spl", no terminator
constexpr char Prefix[] = "Samples_";
constexpr char Suffix[] = ".spl";

// 5 March 2024 gives "Samples_050324.spl". The century is dropped, so only days of 2000..2099 come
// back unchanged from dayOf. A null date leaves out the digits, and dayOf refuses that name for
// its length.
inline QByteArray forDay(const QDate& day)
{
    return QByteArray(Prefix) + day.toString(QStringLiteral("ddMMyy")).toLatin1() + Suffix;
}

// The day a name stands for; a null QDate if the bytes are no such name.
inline QDate dayOf(const uint8_t* name, size_t size)
{
    // Built with an explicit size, as the name carries no terminator.
    const QByteArray text(reinterpret_cast<const char*>(name), int(size));
    // The length test also guarantees that exactly six characters lie between prefix and suffix,
    // which the fixed positions below depend on.
    if (text.size() != Length || !text.startsWith(Prefix) || !text.endsWith(Suffix))
        return QDate();
    // sizeof counts the terminator of Prefix, so one is taken off to start at 8.
    const QByteArray digits = text.mid(int(sizeof Prefix) - 1, 6);
    // Has to come before number, which subtracts '0' without looking and would turn other
    // characters into wrong values.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return QDate();
    const auto number = [&](int at) { return (digits.at(at) - '0') * 10 + (digits.at(at + 1) - '0'); };
    // The name runs day, month, year, so the pairs are read from the back: "050324" gives
    // QDate(2024, 3, 5). Digits that name no day, such as "310224", give a null QDate here.
    return QDate(2000 + number(4), number(2), number(0));
}

} // namespace SampleFileName
