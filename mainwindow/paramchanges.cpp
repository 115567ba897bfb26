#include "mainwindow/paramchanges.h"

#include "protocol/bcdtime.h"
#include "protocol/bytes.h"

#include <cstring>

namespace {

bool isTimeSlotStart(const K7param::FieldSpan& f)
{
    return f.size == 4 && f.begin >= K7param::timeSlotStartOffset(0, 0)
           && f.begin < K7param::timeSlotStartOffset(K7param::TimeSlotRows, 0);
}

bool inTemplateRow(size_t i)
{
    using namespace K7param;
    const auto inRange = [i](size_t begin, size_t end) { return i >= begin && i < end; };
    if (inRange(timeSlotStartOffset(DefaultTemplateRow, 0), timeSlotStartOffset(DefaultTemplateRow + 1, 0)))
        return true;
    for (int d = 0; d < Displays; ++d)
        if (inRange(levelCorrectionOffset(d, DefaultTemplateRow, 0),
                    levelCorrectionOffset(d, DefaultTemplateRow, 0) + TimeSlotsPerRow))
            return true;
    return false;
}

} // namespace

void ParamChanges::add(const uint8_t* record, K7param::FieldSpan field)
{
    for (size_t i = field.begin; i < field.begin + field.size; ++i) {
        values_[i] = record[i];
        changed_.set(i);
    }
}

void ParamChanges::take(uint8_t* record, const std::function<void(uint8_t*)>& set)
{
    // A byte that set writes ends the same in two records that differed in every byte before.
    std::array<uint8_t, K7paramSize> zeros{};
    std::array<uint8_t, K7paramSize> ones;
    ones.fill(0xFF);
    set(zeros.data());
    set(ones.data());
    set(record);
    for (size_t i = 0; i < K7paramSize; ++i) {
        if (zeros[i] != ones[i])
            continue;
        const K7param::FieldSpan f = K7param::fieldAt(i);
        add(record, f);
        i = f.begin + f.size - 1;
    }
}

void ParamChanges::takeRecord(const uint8_t* record)
{
    for (size_t i = 0; i < K7paramSize; ++i)
        if (!inTemplateRow(i))
            add(record, {i, 1});
}

void ParamChanges::retake(const uint8_t* record)
{
    for (size_t i = 0; i < K7paramSize; ++i)
        if (changed_.test(i))
            values_[i] = record[i];
}

void ParamChanges::merge(const ParamChanges& later)
{
    for (size_t i = 0; i < K7paramSize; ++i)
        if (later.changed_.test(i)) {
            values_[i] = later.values_[i];
            changed_.set(i);
        }
}

void ParamChanges::forgetHeld(const uint8_t* unit)
{
    std::array<uint8_t, K7paramSize> withChanges;
    std::memcpy(withChanges.data(), unit, K7paramSize);
    layOver(withChanges.data());
    for (size_t i = 0; i < K7paramSize; ++i) {
        const K7param::FieldSpan f = K7param::fieldAt(i);
        if (changed_.test(i) && std::memcmp(withChanges.data() + f.begin, unit + f.begin, f.size) == 0)
            for (size_t j = f.begin; j < f.begin + f.size; ++j)
                changed_.reset(j);
        i = f.begin + f.size - 1;
    }
}

void ParamChanges::layOver(uint8_t* record) const
{
    for (size_t i = 0; i < K7paramSize; ++i) {
        if (!changed_.test(i))
            continue;
        const K7param::FieldSpan f = K7param::fieldAt(i);
        if (isTimeSlotStart(f)) {
            const uint32_t users = Le::readU32(values_.data(), f.begin);
            const uint32_t units = Le::readU32(record, f.begin);
            Le::writeU32(record, f.begin, (units & ~BcdTime::TimeBits) | (users & BcdTime::TimeBits));
        } else {
            std::memcpy(record + f.begin, values_.data() + f.begin, f.size);
        }
        i = f.begin + f.size - 1;
    }
}
