#pragma once
// Plausible stored levels for the simulated unit's history: quiet nights, busy evenings, the same
// numbers on every run.

#include "protocol/records.h"

#include <QDate>
#include <array>
#include <cstdint>

namespace sim {

// One hour of a day as the unit stores it; the limits are the displays' yellow/red thresholds of
// the given parameter record.
std::array<uint8_t, GraphSamplesSize> plausibleHour(const QDate& day, int hour, const uint8_t* params);

} // namespace sim
