/*
 * Holds the changed bytes of a parameter record, with three bitsets saying which are changed,
 * which are under the unit's rules and which start words are taken whole. take() runs a setter and
 * finds the fields it wrote, merge() puts a later set on top, layOver() writes the result into a
 * record, and forgetHeld() drops what a given record already shows. Changes enter and leave by
 * whole fields, so testing a field's first byte answers for all of it. A byte of values_ means
 * something only while its changed_ bit is set.
 */
#include "mainwindow/paramchanges.h"

#include "protocol/bcdtime.h"
#include "protocol/bytes.h"

#include <cstring>

namespace {

bool isTimeSlotStart(const K7param::FieldSpan& f)
{
    // The offsets alone would also admit other fields lying between the first start and the last
    // row's end; the four-byte size picks out the start words.
    return f.size == 4 && f.begin >= K7param::timeSlotStartOffset(0, 0)
           && f.begin < K7param::timeSlotStartOffset(K7param::TimeSlotRows, 0);
}

} // namespace

void ParamChanges::add(const uint8_t* record, K7param::FieldSpan field, Kind kind)
{
    for (size_t i = field.begin; i < field.begin + field.size; ++i) {
        values_[i] = record[i];
        changed_.set(i);
        // The latest change decides: a Whole change over a control's takes the field out of the
        // unit's rules.
        ruled_.set(i, kind == Control);
        // A control changes only the time of a word restored whole: the word stays whole.
        if (kind == Whole)
            whole_.set(i);
    }
}

void ParamChanges::forget(K7param::FieldSpan field)
{
    for (size_t i = field.begin; i < field.begin + field.size; ++i) {
        changed_.reset(i);
        ruled_.reset(i);
        whole_.reset(i);
    }
}

void ParamChanges::clear()
{
    changed_.reset();
    ruled_.reset();
    whole_.reset();
}

void ParamChanges::take(uint8_t* record, const std::function<void(uint8_t*)>& set, Kind kind)
{
    std::array<uint8_t, K7paramSize> before;
    std::memcpy(before.data(), record, K7paramSize);
    // A byte that set writes ends the same in two records that differed in every byte before.
    std::array<uint8_t, K7paramSize> zeros{};
    std::array<uint8_t, K7paramSize> ones;
    ones.fill(0xFF);
    set(zeros.data());
    set(ones.data());
    set(record);
    // A setter that writes 5 leaves 5 in both probes, while an untouched byte stays 0 in one and
    // 255 in the other. One matching byte is enough to take its whole field.
    for (size_t i = 0; i < K7paramSize; ++i) {
        if (zeros[i] != ones[i])
            continue;
        const K7param::FieldSpan f = K7param::fieldAt(i);
        if (kind == Control && isTimeSlotStart(f)) {
            // set has already overwritten record, so the bits beside the time can only come from
            // before.
            const uint32_t kept = Le::readU32(before.data(), f.begin) & ~BcdTime::TimeBits;
            Le::writeU32(record, f.begin, kept | (Le::readU32(record, f.begin) & BcdTime::TimeBits));
        }
        add(record, f, kind);
        // The loop's own increment then lands on the next field: a four-byte field at 100 leaves i
        // at 103.
        i = f.begin + f.size - 1;
    }
}

void ParamChanges::takeRecord(const uint8_t* record)
{
    add(record, {0, K7paramSize}, Whole);
}

void ParamChanges::merge(const ParamChanges& later)
{
    for (size_t i = 0; i < K7paramSize; ++i)
        if (later.changed_.test(i)) {
            values_[i] = later.values_[i];
            changed_.set(i);
            ruled_.set(i, later.ruled_.test(i));
            whole_.set(i, later.whole_.test(i));
        }
}

void ParamChanges::forgetHeld(const uint8_t* unit)
{
    std::array<uint8_t, K7paramSize> withChanges;
    std::memcpy(withChanges.data(), unit, K7paramSize);
    // Comparing after laying over, not against values_ directly, lets a control's start count as
    // arrived once its time matches, whatever the word's other bits are.
    layOver(withChanges.data());
    for (size_t i = 0; i < K7paramSize; ++i) {
        const K7param::FieldSpan f = K7param::fieldAt(i);
        if (changed_.test(i) && std::memcmp(withChanges.data() + f.begin, unit + f.begin, f.size) == 0)
            forget(f);
        i = f.begin + f.size - 1;
    }
}

void ParamChanges::layOver(uint8_t* record) const
{
    for (size_t i = 0; i < K7paramSize; ++i) {
        if (!changed_.test(i))
            continue;
        const K7param::FieldSpan f = K7param::fieldAt(i);
        if (isTimeSlotStart(f) && !whole_.test(f.begin)) {
            const uint32_t users = Le::readU32(values_.data(), f.begin);
            const uint32_t units = Le::readU32(record, f.begin);
            Le::writeU32(record, f.begin, (units & ~BcdTime::TimeBits) | (users & BcdTime::TimeBits));
        } else {
            std::memcpy(record + f.begin, values_.data() + f.begin, f.size);
        }
        i = f.begin + f.size - 1;
    }
}
