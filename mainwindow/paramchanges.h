#pragma once
// The user's changes of the parameter record that the unit has not been sent yet: fields with the
// values the user gave them. Laid over every record the unit sends, so that nothing the user did
// is undone by a record, whatever order the two come in. Whether a field equals the unit's value
// does not decide what is the user's: a change to the value the unit happens to hold stands too.

#include "protocol/records.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

class ParamChanges {
public:
    // set writes its fields into record; every field it writes becomes a change, with the value it
    // wrote, also when that is the value the field held. set must not read the record.
    void take(uint8_t* record, const std::function<void(uint8_t*)>& set);
    // Every field of record except the time-slot template row, which belongs to the unit: a restore.
    void takeRecord(const uint8_t* record);
    // The values of the changed fields as record now holds them (after a value was held to a bound).
    void retake(const uint8_t* record);
    // later's changes over these.
    void merge(const ParamChanges& later);
    // Drops the changes that unit, the record the unit holds, holds already: they have reached it.
    void forgetHeld(const uint8_t* unit);

    // The changes written into record. Of a time-slot start only the time is the user's: the other
    // bits of the word stay the record's.
    void layOver(uint8_t* record) const;

    bool holds(size_t offset) const { return changed_.test(offset); }
    uint8_t valueAt(size_t offset) const { return values_[offset]; }
    void clear() { changed_.reset(); }

private:
    void add(const uint8_t* record, K7param::FieldSpan field);

    std::array<uint8_t, K7paramSize> values_{};
    std::bitset<K7paramSize> changed_; // a byte each, set for whole fields
};
