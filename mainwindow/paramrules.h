#pragma once
// The rules a value a control commits keeps before it goes to the unit, which relies on them:
// within the range of its control, a threshold in order with its partner, a time-slot start in
// order with its day's other starts. Every write passes through keep(), and the controls' ranges
// come from here. What no control of the user's changed goes as the unit, or the restored file,
// holds it.

#include "mainwindow/paramchanges.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ParamRules {

struct Range {
    int min;
    int max;
};
constexpr Range GreenYellow{30, 110};
constexpr Range YellowRed{70, 130};
constexpr Range LeqTime{1, 60};
constexpr Range Illumination{10, 100}; // above 100: automatic
constexpr Range BreakerSeconds{1, 360};
constexpr Range MicCorrection{-12, 12};
constexpr Range EqGain{-12, 12};
constexpr Range LevelCorrection{-30, 0};
// A day's starts, in seconds of the day: slot 1 from 00:01:00, slot 3 up to 23:59:00, each a
// minute after the one before.
constexpr Range SlotStartSeconds{60, 23 * 3600 + 59 * 60};
constexpr int SlotStartGapSeconds = 60;

// A value keep() had to change: what, from what, to what.
struct Held {
    QString field;
    QString from;
    QString to;
};

// Holds the controls' changes in record to the rules. changes are the user's, and only those a
// control made are held. Of a pair out of order the user's value
// gives way to the unit's, or, when both are the user's, green/yellow to yellow/red. A start out
// of order gives way to the bound its neighbours set.
std::vector<Held> keep(uint8_t* record, const ParamChanges& changes);

// Holds a start word of the day's slot between its neighbours in record, a minute apart; what
// was held, if anything. The word's bits beside its time are kept.
std::optional<Held> holdStart(const uint8_t* record, int day, int slot, uint32_t& word);

// Says in the log what was held, as every hold is said.
void logHeld(const Held& held);

} // namespace ParamRules
