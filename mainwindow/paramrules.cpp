/*
 * Brings the values that controls changed within their limits, in place, and returns a list of
 * what was altered. keep() sends fields through a Keeper, which asks ParamChanges::ruled() whether
 * a field is to be held, writes the kept value into the record and notes a Held entry. Later
 * checks read what earlier ones wrote, so order matters: a pair is clamped to its ranges before
 * its two values are compared, and a day's starts are held from the first slot upward.
 */
#include "mainwindow/paramrules.h"

#include "protocol/bcdtime.h"
#include "protocol/bytes.h"

#include <QTime>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace ParamRules {

namespace {

int secondsOf(uint32_t word) { return BcdTime::hours(word) * 3600 + BcdTime::minutes(word) * 60 + BcdTime::seconds(word); }

QString timeText(int seconds) { return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss")); }

class Keeper {
public:
    Keeper(uint8_t* record, const ParamChanges& changes) : r(record), changes(changes) {}

    // ruled() and not holds(): a restored field is a change as well, but must pass as it stands.
    bool users(size_t offset) const { return changes.ruled(offset); }

    void byteIn(size_t offset, Range range, const QString& field)
    {
        if (!users(offset))
            return;
        const int v = r[offset];
        const int kept = std::clamp(v, range.min, range.max);
        if (kept != v)
            hold(field, v, kept, [&] { Le::writeU8(r, offset, uint8_t(kept)); });
    }

    void signedByteIn(size_t offset, Range range, const QString& field)
    {
        if (!users(offset))
            return;
        // Read as unsigned, a correction of -40 would be 216 and clamp to 0; read signed it clamps
        // to -30.
        const int v = Le::readI8(r, offset);
        const int kept = std::clamp(v, range.min, range.max);
        if (kept != v)
            hold(field, v, kept, [&] { Le::writeI8(r, offset, int8_t(kept)); });
    }

    void pair(size_t greenYellow, size_t yellowRed, const QString& name)
    {
        const bool usersGreenYellow = users(greenYellow);
        const bool usersYellowRed = users(yellowRed);
        if (!usersGreenYellow && !usersYellowRed)
            return;
        byteIn(greenYellow, GreenYellow, name + QStringLiteral(" green/yellow"));
        byteIn(yellowRed, YellowRed, name + QStringLiteral(" yellow/red"));
        // Read again after the clamps above, so the order is judged on the held values. With the
        // unit's green/yellow at 80, a user's yellow/red of 75 becomes 81. With both from the user
        // at 100 and 90, green/yellow becomes 89.
        const int gy = r[greenYellow];
        const int yr = r[yellowRed];
        if (gy < yr)
            return;
        // Of the unit's own pair out of its ranges no byte may give way: then the user's stands.
        if (usersYellowRed && !usersGreenYellow) {
            // At 255, gy + 1 would wrap to 0, and at 0, yr - 1 would wrap to 255; both ends are
            // therefore left alone.
            if (gy < 255)
                hold(name + QStringLiteral(" yellow/red"), yr, gy + 1, [&] { r[yellowRed] = uint8_t(gy + 1); });
        } else if (yr > 0) {
            hold(name + QStringLiteral(" green/yellow"), gy, yr - 1, [&] { r[greenYellow] = uint8_t(yr - 1); });
        }
    }

    void slotStart(int day, int slot)
    {
        const size_t offset = K7param::timeSlotStartOffset(day, slot);
        if (!users(offset))
            return;
        // holdStart() alters only this copy; the record changes when hold() runs the lambda.
        uint32_t word = Le::readU32(r, offset);
        if (const std::optional<Held> h = holdStart(r, day, slot, word))
            hold(h->field, h->from, h->to, [&] { Le::writeU32(r, offset, word); });
    }

    template <typename Set>
    void hold(const QString& field, int from, int to, Set set)
    {
        hold(field, QString::number(from), QString::number(to), set);
    }
    template <typename Set>
    void hold(const QString& field, const QString& from, const QString& to, Set set)
    {
        set();
        held.push_back({field, from, to});
    }

    uint8_t* r;
    const ParamChanges& changes;
    std::vector<Held> held;
};

} // namespace

// A start between the day's neighbours as the record holds them, a minute apart, as the editors
// bound it. A neighbour that is no time of day sets no bound, and neighbours that leave no room
// between them leave the start as it is.
std::optional<Held> holdStart(const uint8_t* record, int day, int slot, uint32_t& word)
{
    using namespace K7param;
    if (!BcdTime::isValid(word))
        return std::nullopt;
    // A neighbour's bound replaces these outright and is still no looser: a start of 00:00:00
    // before gives 60, and one of 23:59:59 after gives 86339, below the 86340 here.
    int low = SlotStartSeconds.min;
    int high = SlotStartSeconds.max;
    if (slot > 0 && BcdTime::isValid(timeSlotStart(record, day, slot - 1)))
        low = secondsOf(timeSlotStart(record, day, slot - 1)) + SlotStartGapSeconds;
    if (slot + 1 < TimeSlotsUsed && BcdTime::isValid(timeSlotStart(record, day, slot + 1)))
        high = secondsOf(timeSlotStart(record, day, slot + 1)) - SlotStartGapSeconds;
    const int v = secondsOf(word);
    // Neighbours at 08:00:00 and 08:01:30 give a low of 08:01:00 and a high of 08:00:30.
    // std::clamp is undefined for such bounds, so this test must come before it.
    if (low > high)
        return std::nullopt;
    // Between 08:00:00 and 12:00:00 the bounds are 28860 and 43140 seconds. A start of 07:30:00 is
    // 27000, so it becomes 28860, which splits into 8 hours, 1 minute, 0 seconds.
    const int kept = std::clamp(v, low, high);
    if (kept == v)
        return std::nullopt;
    word = BcdTime::withTime(word, kept / 3600, kept / 60 % 60, kept % 60);
    return Held{QStringLiteral("time-slot start %1/%2").arg(day + 1).arg(slot + 1), timeText(v), timeText(kept)};
}

void logHeld(const Held& held)
{
    qDebug("KeepUnitRules-> %s %s held at %s", qPrintable(held.field), qPrintable(held.from), qPrintable(held.to));
}

std::vector<Held> keep(uint8_t* record, const ParamChanges& changes)
{
    using namespace K7param;
    Keeper k(record, changes);
    for (int d = 0; d < Displays; ++d) {
        const QString display = QStringLiteral("display %1").arg(d + 1);
        k.pair(greenYellowOffset(d), yellowRedOffset(d), display);
        k.byteIn(leqTimeOffset(d), LeqTime, display + QStringLiteral(" Leq time"));
    }
    k.pair(LedBarGreenYellowOffset, LedBarYellowRedOffset, QStringLiteral("LED bar"));

    const int light = illumination(record);
    // Only the lower end is held, because a value above the maximum means automatic and a clamp
    // would turn that into a fixed level.
    if (k.users(IlluminationOffset) && light < Illumination.min)
        k.hold(QStringLiteral("illumination"), light, Illumination.min,
               [&] { setIllumination(record, uint16_t(Illumination.min)); });
    // The limits are in seconds and the record counts ticks, so the limits are converted before
    // comparing; the values reported in Held are ticks too.
    const auto breaker = [&](size_t offset, uint16_t value, void (*set)(uint8_t*, uint16_t), const char* name) {
        const int min = BreakerSeconds.min * BreakerTicksPerSecond;
        const int max = BreakerSeconds.max * BreakerTicksPerSecond;
        const int kept = std::clamp(int(value), min, max);
        if (k.users(offset) && kept != value)
            k.hold(QLatin1String(name), value, kept, [&] { set(record, uint16_t(kept)); });
    };
    breaker(BreakerDelayOffset, breakerDelay(record), setBreakerDelay, "circuit-breaker delay");
    breaker(BreakerTimeOffset, breakerTime(record), setBreakerTime, "circuit-breaker time");

    const float mic = micCorrection(record);
    // std::clamp would let a NaN through, since its comparisons are all false. NaN and both
    // infinities become 0 instead, and the inequality below then holds for them, so the change is
    // written and reported.
    const float keptMic = std::isfinite(mic) ? std::clamp(mic, float(MicCorrection.min), float(MicCorrection.max)) : 0.0f;
    if (k.users(MicCorrectionOffset) && keptMic != mic)
        k.hold(QStringLiteral("microphone correction"), QString::number(double(mic)), QString::number(double(keptMic)),
               [&] { setMicCorrection(record, keptMic); });

    // Bands are stored as unsigned bytes shifted by EqBandZero, so the gain range is shifted
    // alike; the reported numbers are the stored ones.
    for (int band = 0; band < EqBands; ++band)
        k.byteIn(eqBandOffset(band), {EqGain.min + EqBandZero, EqGain.max + EqBandZero},
                 QStringLiteral("equaliser band %1").arg(band + 1));

    // The row DefaultTemplateRow itself is not held. Within a day the order of slots decides who
    // gives way: with controls' starts of 08:00 and 07:00 in slots 1 and 2, slot 1 moves to 06:59,
    // after which slot 2 fits, given a later slot 3.
    for (int day = 0; day < DefaultTemplateRow; ++day)
        for (int slot = 0; slot < TimeSlotsUsed; ++slot) {
            for (int d = 0; d < Displays; ++d)
                k.signedByteIn(levelCorrectionOffset(d, day, slot), LevelCorrection,
                               QStringLiteral("time-slot correction %1/%2/%3").arg(day + 1).arg(slot + 1).arg(d + 1));
            k.slotStart(day, slot);
        }
    return k.held;
}

} // namespace ParamRules
