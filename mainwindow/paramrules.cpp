#include "mainwindow/paramrules.h"

#include "protocol/bcdtime.h"
#include "protocol/bytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ParamRules {

namespace {

class Keeper {
public:
    Keeper(uint8_t* record, const uint8_t* unit, const ParamChanges& changes)
        : r(record), unit(unit), changes(changes)
    {
    }

    void byteIn(size_t offset, Range range, const QString& field)
    {
        const int v = r[offset];
        const int kept = std::clamp(v, range.min, range.max);
        if (kept != v)
            hold(field, v, kept, [&] { Le::writeU8(r, offset, uint8_t(kept)); });
    }

    void signedByteIn(size_t offset, Range range, const QString& field)
    {
        const int v = Le::readI8(r, offset);
        const int kept = std::clamp(v, range.min, range.max);
        if (kept != v)
            hold(field, v, kept, [&] { Le::writeI8(r, offset, int8_t(kept)); });
    }

    void pair(size_t greenYellow, size_t yellowRed, const QString& name)
    {
        byteIn(greenYellow, GreenYellow, name + QStringLiteral(" green/yellow"));
        byteIn(yellowRed, YellowRed, name + QStringLiteral(" yellow/red"));
        const int gy = r[greenYellow];
        const int yr = r[yellowRed];
        if (gy < yr)
            return;
        // Held within range either way: yellow/red is at least 70, green/yellow at most 110.
        if (changes.holds(yellowRed) && !changes.holds(greenYellow))
            hold(name + QStringLiteral(" yellow/red"), yr, gy + 1, [&] { r[yellowRed] = uint8_t(gy + 1); });
        else
            hold(name + QStringLiteral(" green/yellow"), gy, yr - 1, [&] { r[greenYellow] = uint8_t(yr - 1); });
    }

    void unitsOwn(size_t begin, size_t size, uint32_t keptBits = 0xFFFFFFFF)
    {
        for (size_t i = begin; i < begin + size; i += 4) {
            const uint32_t v = Le::readU32(r, i);
            const uint32_t kept = (v & ~keptBits) | (Le::readU32(unit, i) & keptBits);
            if (kept != v)
                hold(QStringLiteral("byte %1").arg(i), QStringLiteral("0x%1").arg(v, 8, 16, QLatin1Char('0')),
                     QStringLiteral("0x%1").arg(kept, 8, 16, QLatin1Char('0')), [&] { Le::writeU32(r, i, kept); });
        }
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
    const uint8_t* unit;
    const ParamChanges& changes;
    std::vector<Held> held;
};

} // namespace

std::vector<Held> keep(uint8_t* record, const uint8_t* unit, const ParamChanges& changes)
{
    using namespace K7param;
    Keeper k(record, unit, changes);
    for (int d = 0; d < Displays; ++d) {
        const QString display = QStringLiteral("display %1").arg(d + 1);
        k.pair(greenYellowOffset(d), yellowRedOffset(d), display);
        k.byteIn(leqTimeOffset(d), LeqTime, display + QStringLiteral(" Leq time"));
    }
    k.pair(LedBarGreenYellowOffset, LedBarYellowRedOffset, QStringLiteral("LED bar"));

    const int light = illumination(record);
    if (light < Illumination.min)
        k.hold(QStringLiteral("illumination"), light, Illumination.min,
               [&] { setIllumination(record, uint16_t(Illumination.min)); });
    const auto breaker = [&](uint16_t value, void (*set)(uint8_t*, uint16_t), const char* name) {
        const int min = BreakerSeconds.min * BreakerTicksPerSecond;
        const int max = BreakerSeconds.max * BreakerTicksPerSecond;
        const int kept = std::clamp(int(value), min, max);
        if (kept != value)
            k.hold(QLatin1String(name), value, kept, [&] { set(record, uint16_t(kept)); });
    };
    breaker(breakerDelay(record), setBreakerDelay, "circuit-breaker delay");
    breaker(breakerTime(record), setBreakerTime, "circuit-breaker time");

    const float mic = micCorrection(record);
    const float keptMic = std::isfinite(mic) ? std::clamp(mic, float(MicCorrection.min), float(MicCorrection.max)) : 0.0f;
    if (keptMic != mic)
        k.hold(QStringLiteral("microphone correction"), QString::number(double(mic)), QString::number(double(keptMic)),
               [&] { setMicCorrection(record, keptMic); });

    for (int band = 0; band < EqBands; ++band)
        k.byteIn(eqBandOffset(band), {EqGain.min + EqBandZero, EqGain.max + EqBandZero},
                 QStringLiteral("equaliser band %1").arg(band + 1));

    for (int day = 0; day < DefaultTemplateRow; ++day)
        for (int slot = 0; slot < TimeSlotsUsed; ++slot)
            for (int d = 0; d < Displays; ++d)
                k.signedByteIn(levelCorrectionOffset(d, day, slot), LevelCorrection,
                               QStringLiteral("time-slot correction %1/%2/%3").arg(day + 1).arg(slot + 1).arg(d + 1));

    // What the unit keeps for itself.
    k.unitsOwn(timeSlotStartOffset(DefaultTemplateRow, 0), 4 * TimeSlotsPerRow);
    for (int d = 0; d < Displays; ++d)
        k.unitsOwn(levelCorrectionOffset(d, DefaultTemplateRow, 0), TimeSlotsPerRow);
    for (int day = 0; day < DefaultTemplateRow; ++day)
        k.unitsOwn(timeSlotStartOffset(day, 0), 4 * TimeSlotsPerRow, ~BcdTime::TimeBits);
    return k.held;
}

} // namespace ParamRules
