#include "mainwindow/settingsbackupfile.h"

#include "protocol/bcdtime.h"
#include "protocol/crc8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void SettingsBackupFile::StampCrcs(uint8_t* param, uint8_t* info)
{
    K7param::setCrc(param, CalcCrc8(param, unsigned(K7param::CrcOffset)));
    K7info::setCrc(info, CalcCrc8(info, unsigned(K7info::CrcOffset)));
}

QByteArray SettingsBackupFile::Encode(const uint8_t* param, const uint8_t* info)
{
    std::array<uint8_t, Size> out{};
    out[MagicOffset] = Magic;
    out[StreamFormatOffset] = StreamFormat;
    out[ParamVersionOffset] = K7param::StructureVersion;
    std::memcpy(out.data() + ParamOffset, param, K7paramSize);
    out[InfoVersionOffset] = K7info::StructureVersion;
    std::memcpy(out.data() + InfoOffset, info, K7infoSize);
    return QByteArray(reinterpret_cast<const char*>(out.data()), Size);
}

SettingsBackupFile SettingsBackupFile::Decode(const QByteArray& bytes)
{
    SettingsBackupFile file;
    // Missing bytes are not taken for zeros: a cut file says so rather than failing a later check.
    if (bytes.size() < RestoreSize) {
        file.check = TooShort;
        return file;
    }
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (in[MagicOffset] != Magic) {
        file.check = NoMagic;
        return file;
    }
    if (in[StreamFormatOffset] > StreamFormat) {
        file.check = NewerFormat;
        return file;
    }
    if (in[ParamVersionOffset] != K7param::StructureVersion) {
        file.check = WrongVersion;
        return file;
    }
    std::memcpy(file.param.data(), in + ParamOffset, K7paramSize);
    file.computedCrc = CalcCrc8(file.param.data(), unsigned(K7param::CrcOffset));
    file.check = file.computedCrc == K7param::crc(file.param.data()) ? Valid : CrcFault;
    return file;
}

namespace {

bool offered(const std::vector<int>& codes, int code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

SettingsBackupFile::Field SettingsBackupFile::FirstFieldNoControlSets(const uint8_t* param, const ControlLimits& limits)
{
    using namespace K7param;

    const uint16_t light = illumination(param);
    if (light < limits.illumination.min)
        return Field{Field::Illumination};
    // The calibrations store only what the unit measured; not finite is no measurement.
    if (!std::isfinite(preAmpGain(param)))
        return Field{Field::PreAmpGain};
    if (!std::isfinite(micSensitivity(param)))
        return Field{Field::MicSensitivity};
    const float correction = micCorrection(param);
    if (!std::isfinite(correction) || !limits.micCorrection.contains(double(correction)))
        return Field{Field::MicCorrection};

    for (int d = 0; d < Displays; ++d) {
        if (!offered(limits.weightings[d], weighting(param, d)))
            return Field{Field::Weighting, d};
        if (!limits.leqTime[d].contains(leqTime(param, d)))
            return Field{Field::LeqTime, d};
        if (!offered(limits.responses[d], response(param, d)))
            return Field{Field::Response, d};
    }
    const auto pairFault = [&](int pair, int greenYellowValue, int yellowRedValue) {
        // The sliders keep green/yellow below yellow/red.
        if (!limits.greenYellow[pair].contains(greenYellowValue) || greenYellowValue >= yellowRedValue)
            return Field{Field::GreenYellow, pair};
        if (!limits.yellowRed[pair].contains(yellowRedValue))
            return Field{Field::YellowRed, pair};
        return Field();
    };
    for (int d = 0; d < Displays; ++d) {
        const Field f = pairFault(d, greenYellow(param, d), yellowRed(param, d));
        if (f.kind != Field::None)
            return f;
    }
    const Field bar = pairFault(Displays, ledBarGreenYellow(param), ledBarYellowRed(param));
    if (bar.kind != Field::None)
        return bar;

    // The weekdays only: the template row is no control's.
    for (int day = 0; day < DefaultTemplateRow; ++day)
        for (int slot = 0; slot < TimeSlotsUsed; ++slot)
            if (!BcdTime::isValid(timeSlotStart(param, day, slot)))
                return Field{Field::TimeSlotStart, day, slot};
    for (int d = 0; d < Displays; ++d)
        for (int day = 0; day < DefaultTemplateRow; ++day)
            for (int slot = 0; slot < TimeSlotsUsed; ++slot)
                if (!limits.levelCorrection.contains(levelCorrection(param, d, day, slot)))
                    return Field{Field::LevelCorrection, day, slot, d};

    // Whole seconds as the controls show them; the unit may keep finer ticks below.
    if (!limits.breakerDelaySeconds.contains(breakerDelay(param) / BreakerTicksPerSecond))
        return Field{Field::BreakerDelay};
    if (!limits.breakerTimeSeconds.contains(breakerTime(param) / BreakerTicksPerSecond))
        return Field{Field::BreakerTime};
    if (!offered(limits.breakerSources, breakerSource(param)))
        return Field{Field::BreakerSource};
    if (!offered(limits.summerTimes, summerTime(param)))
        return Field{Field::SummerTime};
    if (!offered(limits.theaterModes, theaterMode(param)))
        return Field{Field::TheaterMode};
    for (int band = 0; band < EqBands; ++band)
        if (!limits.eqGain.contains(int(eqBand(param, band)) - int(EqBandZero)))
            return Field{Field::EqBand, band};
    return Field();
}
