#pragma once
// The day the time-typing tests work on: Thursday's three slots at 08:00, 12:00 and 18:00, so a
// start typed into Time Slot 2 has neighbours on both sides.

#include "protocol/bcdtime.h"
#include "protocol/records.h"

namespace thursday {

constexpr int Day = 3;
constexpr int Slot1 = 0;
constexpr int Slot2 = 1;
constexpr uint32_t Noon = 0x00120000;

inline void setSlots(uint8_t* record)
{
    K7param::setTimeSlotStart(record, Day, Slot1, BcdTime::encode(8, 0, 0));
    K7param::setTimeSlotStart(record, Day, Slot2, Noon);
    K7param::setTimeSlotStart(record, Day, 2, BcdTime::encode(18, 0, 0));
}

} // namespace thursday
