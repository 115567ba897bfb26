#pragma once
// The rules a parameter record must keep before it goes to the unit, which relies on them: each
// threshold pair in order, every value within the range of its control, the time-slot template
// row and the bits of a slot's start word beside its time as the unit holds them. Every write
// passes through keep(), and the controls' ranges come from here.

#include "mainwindow/paramchanges.h"

#include <QString>
#include <cstdint>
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

// A value keep() had to change: what, from what, to what.
struct Held {
    QString field;
    QString from;
    QString to;
};

// Holds record to the rules. unit is the record the unit holds; changes are the user's. Of a pair
// out of order the user's value gives way to the unit's, or, when both or neither are the user's,
// green/yellow to yellow/red.
std::vector<Held> keep(uint8_t* record, const uint8_t* unit, const ParamChanges& changes);

} // namespace ParamRules
