// The simulated unit's factory settings: values a unit fresh from the maker could hold.
#include "sim/simappunit.h"

#include "protocol/bcdtime.h"

namespace sim {

// Fields not set here stay zero from the value initialisation. The same record serves a new unit
// and the CmdFactoryParameters request, which puts it back as a whole, preamplifier gain and
// microphone sensitivity included.
AppUnit::ParamRecord AppUnit::factoryParams()
{
    using namespace K7param;
    ParamRecord record{};
    uint8_t* r = record.data();
    setStructureVersion(r, StructureVersion);
    setIllumination(r, 80);
    setPreAmpGain(r, 1.0f);
    setMicSensitivity(r, 0.05f);
    setMicCorrection(r, 0.0f);

    struct Display { uint8_t weighting, leqTime, response, greenYellow, yellowRed; };
    // One row per display, in index order. Green/yellow stays below yellow/red, the order
    // rulesBrokenBy() expects of new values.
    const Display displays[Displays] = {
        {Weighting::A, 10, ResponseMode::Fast, 85, 95},
        {Weighting::A, 15, ResponseMode::LeqMinutes, 80, 90},
        {Weighting::C, 30, ResponseMode::LeqSeconds, 90, 100},
    };
    for (int d = 0; d < Displays; ++d) {
        setWeighting(r, d, displays[d].weighting);
        setLeqTime(r, d, displays[d].leqTime);
        setResponse(r, d, displays[d].response);
        setGreenYellow(r, d, displays[d].greenYellow);
        setYellowRed(r, d, displays[d].yellowRed);
    }
    setLedBarGreenYellow(r, 85);
    setLedBarYellowRed(r, 95);

    // Weekdays and the template: day from 07:00, evening from 19:00, night from 23:00;
    // the weekend starts later. Evening and night are turned down.
    for (int row = 0; row < TimeSlotRows; ++row) {
        // Rows 5 and 6 get 10:00, 18:00 and 23:30. The starts within a row have to rise, because
        // rulesBrokenBy() bounds a changed start by its neighbours.
        const bool weekend = row == 5 || row == 6;
        setTimeSlotStart(r, row, 0, BcdTime::encode(weekend ? 10 : 7, 0, 0));
        setTimeSlotStart(r, row, 1, BcdTime::encode(weekend ? 18 : 19, 0, 0));
        setTimeSlotStart(r, row, 2, BcdTime::encode(23, weekend ? 30 : 0, 0));
        for (int d = 0; d < Displays; ++d) {
            setLevelCorrection(r, d, row, 0, 0);
            setLevelCorrection(r, d, row, 1, -3);
            setLevelCorrection(r, d, row, 2, -6);
        }
    }

    // The record counts both times in ticks, so 10 and 30 seconds are multiplied out.
    setBreakerDelay(r, 10 * BreakerTicksPerSecond);
    setBreakerTime(r, 30 * BreakerTicksPerSecond);
    setBreakerSource(r, SanctionSource::Display1);
    setSummerTime(r, 1);
    setTheaterMode(r, TheaterMode::Off);
    for (int band = 0; band < EqBands; ++band)
        setEqBand(r, band, EqBandZero);
    return record;
}

// Just the date stamp is filled in; the other bytes stay zero until a CmdSetInforMation request
// replaces the record.
AppUnit::InfoRecord AppUnit::defaultInfo()
{
    InfoRecord record{};
    K7info::setDateStamp(record.data(), BcdDate::encode(QDate(2021, 6, 15)));
    return record;
}

} // namespace sim
