#pragma once
// Legend and samples records as the unit sends them. Every byte the configurator does not read
// is 0xEE, so a field read from the wrong place shows as 238.

#include "protocol/records.h"

#include <array>
#include <cstdint>

namespace graphtest {

constexpr uint8_t Unread = 0xEE;

using LegendRecord = std::array<uint8_t, GraphLegendSize>;
using SamplesRecord = std::array<uint8_t, GraphSamplesSize>;
// Weighting, Leq time and response of one display.
using LegendGroup = std::array<uint8_t, 3>;

inline LegendRecord legendRecord(const std::array<LegendGroup, 3>& groups, int year, int month, int day)
{
    using namespace GraphLegendData;
    LegendRecord record;
    record.fill(Unread);
    uint8_t* r = record.data();
    for (int d = 0; d < Displays; ++d) {
        setWeighting(r, d, groups[size_t(d)][0]);
        setLeqTime(r, d, groups[size_t(d)][1]);
        setResponse(r, d, groups[size_t(d)][2]);
    }
    setDay(r, uint8_t(day));
    setMonth(r, uint8_t(month));
    setYear(r, uint16_t(year));
    return record;
}

// An hour whose levels and limits are all 0; the caller sets what it needs.
inline SamplesRecord quietHour(int hour)
{
    using namespace GraphSamplesData;
    SamplesRecord record;
    record.fill(Unread);
    uint8_t* r = record.data();
    setHour(r, uint8_t(hour));
    for (int block = 0; block <= AverageC; ++block)
        for (int m = 0; m < Minutes; ++m)
            setLevel(r, block, m, 0);
    for (int d = 0; d < Displays; ++d)
        setLimit(r, d, 0);
    return record;
}

} // namespace graphtest
