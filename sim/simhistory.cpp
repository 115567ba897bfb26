#include "sim/simhistory.h"

#include <algorithm>

namespace sim {

namespace {

// A small deterministic scatter in -4..4, so a day reads the same on every run.
int scatter(qint64 day, int hour, int minute, int block)
{
    uint32_t x = uint32_t(day) * 2654435761u ^ uint32_t(hour * 60 + minute) * 40503u ^ uint32_t(block) * 97u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return int(x % 9) - 4;
}

// Typical level of a venue over the day: quiet at night, rising to a peak in the late evening.
int baseLevel(int hour)
{
    static const int byHour[24] = {62, 55, 48, 45, 44, 44, 46, 50, 55, 58, 60, 62,
                                   64, 63, 62, 63, 65, 68, 72, 76, 82, 88, 90, 78};
    return byHour[std::clamp(hour, 0, 23)];
}

} // namespace

std::array<uint8_t, GraphSamplesSize> plausibleHour(const QDate& day, int hour, const uint8_t* params)
{
    using namespace GraphSamplesData;
    std::array<uint8_t, GraphSamplesSize> record{};
    setHour(record.data(), uint8_t(hour));
    const int base = baseLevel(hour);
    const int displayOffset[Displays] = {0, -3, 2};
    for (int minute = 0; minute < Minutes; ++minute) {
        const int drift = (minute % 20) / 5 - 1;
        for (int d = 0; d < Displays; ++d) {
            const int level = base + displayOffset[d] + drift + scatter(day.toJulianDay(), hour, minute, d);
            setLevel(record.data(), d, minute, uint8_t(std::clamp(level, 30, 130)));
        }
        const int a = base + drift + scatter(day.toJulianDay(), hour, minute, AverageA) / 2;
        setLevel(record.data(), AverageA, minute, uint8_t(std::clamp(a, 30, 130)));
        setLevel(record.data(), AverageC, minute, uint8_t(std::clamp(a + 5, 30, 130)));
    }
    for (int d = 0; d < Displays; ++d)
        setLimit(record.data(), d, K7param::yellowRed(params, d));
    return record;
}

} // namespace sim
