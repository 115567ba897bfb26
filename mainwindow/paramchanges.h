#pragma once
// The user's changes of the parameter record that the unit has not been sent yet: fields with the
// values the user gave them. Laid over every record the unit sends, so that nothing the user did
// is undone by a record, whatever order the two come in. Whether a field equals the unit's value
// does not decide what is the user's: a change to the value the unit happens to hold stands too.
//
// A change is of one of two kinds. A control's commit is held to the unit's rules before it is
// sent, and of a time-slot start it is only the time. A restore or the default plan puts fields in
// as they stand, start words whole, and nothing of them is held.

#include "protocol/records.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

class ParamChanges {
public:
    enum Kind { Control, Whole };

    // set writes its fields into record; every field it writes becomes a change, with the value it
    // wrote, also when that is the value the field held. set must not read the record. Of a control
    // the bits of a start word beside its time stay as record held them.
    void take(uint8_t* record, const std::function<void(uint8_t*)>& set, Kind kind = Control);
    // All 360 bytes of record, as they stand: a restore.
    void takeRecord(const uint8_t* record);
    // later's changes over these.
    void merge(const ParamChanges& later);
    // Drops the changes that unit, the record the unit holds, holds already: they have reached it.
    void forgetHeld(const uint8_t* unit);

    // The changes written into record. Of a start word a control changed only the time is the
    // user's: the other bits of the word stay the record's.
    void layOver(uint8_t* record) const;

    bool holds(size_t offset) const { return changed_.test(offset); }
    // A control's change, which the unit's rules hold.
    bool ruled(size_t offset) const { return ruled_.test(offset); }
    uint8_t valueAt(size_t offset) const { return values_[offset]; }
    void clear();

private:
    void add(const uint8_t* record, K7param::FieldSpan field, Kind kind);
    void forget(K7param::FieldSpan field);

    std::array<uint8_t, K7paramSize> values_{};
    // A byte each, set for whole fields.
    std::bitset<K7paramSize> changed_;
    std::bitset<K7paramSize> ruled_; // the last change was a control's
    std::bitset<K7paramSize> whole_; // a start word that is the user's beside its time too
};
