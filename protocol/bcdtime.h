#pragma once
// The unit's real-time-clock words: two BCD digits per field. Time-slot start times are BcdTime
// words whose other bits belong to the unit, so a rewrite of the time keeps them.

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstdint>

namespace BcdDetail {
constexpr int digit(uint32_t word, int shift, uint32_t mask) { return int((word >> shift) & mask); }
constexpr uint32_t bcd(int value) { return uint32_t((value / 10) << 4 | (value % 10)); }
} // namespace BcdDetail

namespace BcdTime {

using BcdDetail::bcd;
using BcdDetail::digit;

// Bits 0-6 seconds, 8-14 minutes, 16-21 hours; bits 7, 15 and 22-31 are not part of the time.
constexpr uint32_t TimeBits = 0x003F7F7F;

inline int hours(uint32_t word) { return digit(word, 20, 0x3) * 10 + digit(word, 16, 0xF); }
inline int minutes(uint32_t word) { return digit(word, 12, 0x7) * 10 + digit(word, 8, 0xF); }
inline int seconds(uint32_t word) { return digit(word, 4, 0x7) * 10 + digit(word, 0, 0xF); }

// Every digit in range and the time a real one (00:00:00 .. 23:59:59).
inline bool isValid(uint32_t word)
{
    return digit(word, 0, 0xF) <= 9 && digit(word, 8, 0xF) <= 9 && digit(word, 16, 0xF) <= 9
           && seconds(word) < 60 && minutes(word) < 60 && hours(word) < 24;
}

// The time of a valid word; a null QTime otherwise.
inline QTime toTime(uint32_t word)
{
    return isValid(word) ? QTime(hours(word), minutes(word), seconds(word)) : QTime();
}

// word with its time fields replaced; values out of range are clamped to 0..23 and 0..59, so a
// bad value never spills into the unit's bits.
inline uint32_t withTime(uint32_t word, int h, int m, int s)
{
    const uint32_t time = bcd(std::clamp(h, 0, 23)) << 16 | bcd(std::clamp(m, 0, 59)) << 8
                          | bcd(std::clamp(s, 0, 59));
    return (word & ~TimeBits) | time;
}

inline uint32_t encode(int h, int m, int s) { return withTime(0, h, m, s); }

} // namespace BcdTime

namespace BcdDate {

using BcdDetail::bcd;
using BcdDetail::digit;

// Bits 0-5 day, 8-12 month, 16-23 year - 2000; all other bits 0.
// A date that is not valid or lies outside 2000..2099 encodes as 0.
inline uint32_t encode(const QDate& date)
{
    if (!date.isValid() || date.year() < 2000 || date.year() > 2099)
        return 0;
    return bcd(date.year() - 2000) << 16 | bcd(date.month()) << 8 | bcd(date.day());
}

// A null QDate if a digit is out of range or the fields name no date.
inline QDate decode(uint32_t word)
{
    const int dayUnits = digit(word, 0, 0xF), monthUnits = digit(word, 8, 0xF);
    const int yearUnits = digit(word, 16, 0xF), yearTens = digit(word, 20, 0xF);
    if (dayUnits > 9 || monthUnits > 9 || yearUnits > 9 || yearTens > 9)
        return QDate();
    const int day = digit(word, 4, 0x3) * 10 + dayUnits;
    const int month = digit(word, 12, 0x1) * 10 + monthUnits;
    return QDate(2000 + yearTens * 10 + yearUnits, month, day);
}

} // namespace BcdDate
