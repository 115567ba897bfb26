/*
 * Plays the unit's side of the USB protocol against records kept in memory. onReport() joins
 * incoming packets into one request, handle() logs it and applies the delays and drops set up
 * beforehand, answer() reads or changes the records, and send() cuts the replies into packets.
 * Packets go out at once or wait in delayed_ for onPoll(), which also sends the stream and the
 * periodic live records. params_ ties much of this together: it holds the settings, decides the
 * colours of the live record and fills the legend of a history transfer, so a settings write shows
 * in all of them.
 */
#include "sim/simappunit.h"

#include "sim/simhistory.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "protocol/usbpacket.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace sim {

namespace {

AppUnit::Bytes floatBytes(float value)
{
    AppUnit::Bytes bytes(4);
    Le::writeF32(bytes.data(), 0, value);
    return bytes;
}

// The closing zero is part of the reply: "AB" goes out as three bytes, an empty text as one.
AppUnit::Bytes textBytes(const std::string& text)
{
    AppUnit::Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// A serial number as the program sends it: the characters, zero-padded to eight bytes.
bool serialFrom(const AppUnit::Bytes& payload, std::string& text)
{
    constexpr size_t SerialSize = 8;
    if (payload.size() != SerialSize)
        return false;
    // Without a zero all eight bytes are text; eight zeros give an empty text.
    const auto end = std::find(payload.begin(), payload.end(), uint8_t(0));
    text.assign(payload.begin(), end);
    return true;
}

// Red is tested first, so it wins if the thresholds are equal or crossed. With 85 and 95, level 84
// is green, 85 orange and 95 red.
uint8_t colour(uint8_t level, uint8_t greenYellow, uint8_t yellowRed)
{
    if (level >= yellowRed)
        return LevelState::Red;
    if (level >= greenYellow)
        return LevelState::Orange;
    return LevelState::Green;
}

// Uses up a one-time entry: it is erased once read, so it affects a single request or reply.
// Without an entry value stays as it was, so callers preset their default.
template <typename Map>
bool take(Map& map, uint8_t command, typename Map::mapped_type& value)
{
    const auto it = map.find(command);
    if (it == map.end())
        return false;
    value = it->second;
    map.erase(it);
    return true;
}

} // namespace

AppUnit::AppUnit(std::wstring usbSerial)
    : Device(VendorId, ProductId, std::move(usbSerial)), params_(factoryParams()), info_(defaultInfo())
{
    using namespace NetworkRecord;
    setIpAddress(network_.data(), {{192, 168, 1, 20}});
    setGateway(network_.data(), {{192, 168, 1, 1}});
    setSubnetMask(network_.data(), {{255, 255, 255, 0}});
    setDnsServer(network_.data(), {{192, 168, 1, 1}});

    FirmwareInfo::setIdentification(appVersion_.data(), "K7");
    FirmwareInfo::setBuildDate(appVersion_.data(), FirmwareInfo::packBuildDate(7, 3, 2022));
    FirmwareInfo::setVersion(appVersion_.data(), FirmwareInfo::packVersion(2, 5));
    FirmwareInfo::setIdentification(bootVersion_.data(), "BL");
    FirmwareInfo::setBuildDate(bootVersion_.data(), FirmwareInfo::packBuildDate(2, 11, 2021));
    FirmwareInfo::setVersion(bootVersion_.data(), FirmwareInfo::packVersion(1, 2));
}

// Asked for every clock request, several times a second: converted to local time once a second.
QDateTime AppUnit::clock() const
{
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() + clockOffset_;
    // The validity test forces a conversion while no valid time is cached. setClock() need not
    // clear the cache, because a changed offset changes the seconds compared here.
    if (seconds != clockShownSeconds_ || !clockShown_.isValid()) {
        clockShownSeconds_ = seconds;
        clockShown_ = QDateTime::fromSecsSinceEpoch(seconds);
    }
    return clockShown_;
}

// Keeps the difference to the host's clock instead of the time itself, so the unit's clock runs
// on. A time one hour ahead is stored as 3600.
void AppUnit::setClock(const QDateTime& local)
{
    clockOffset_ = QDateTime::currentDateTime().secsTo(local);
}

// Restarts the interval too, so the first live record comes a full interval later and not at the
// next poll.
void AppUnit::setLiveMode(bool on)
{
    liveMode_ = on;
    lastLive_ = now();
}

void AppUnit::setLevel(int display, uint8_t level, uint8_t leq)
{
    if (display < 0 || display >= LiveData::Displays)
        return;
    levels_[size_t(display)] = level;
    leqs_[size_t(display)] = leq;
}

AppUnit::Bytes AppUnit::liveRecord() const
{
    Bytes record(LiveDataSize, 0);
    uint8_t* r = record.data();
    const uint8_t* p = params_.data();
    for (int d = 0; d < LiveData::Displays; ++d) {
        const uint8_t level = levels_[size_t(d)];
        LiveData::setLevelState(r, d, colour(level, K7param::greenYellow(p, d), K7param::yellowRed(p, d)));
        LiveData::setWeighting(r, d, K7param::weighting(p, d));
        LiveData::setLevel(r, d, level);
        LiveData::setLeq(r, d, leqs_[size_t(d)]);
        LiveData::setLeqState(r, d, K7param::response(p, d));
    }
    LiveData::setLedBarState(r, colour(ledBarLevel_, K7param::ledBarGreenYellow(p), K7param::ledBarYellowRed(p)));
    LiveData::setLedBarLevel(r, ledBarLevel_);
    LiveData::setErrorCode(r, errorCode_);
    LiveData::setErrorFlag(r, errorFlag_);
    return record;
}

// Bypasses handle(), so delays and drops set for CmdGetLiveValues do not touch it, but a resize_
// entry waiting for that command is used up by it.
void AppUnit::sendLive()
{
    send({CmdGetLiveValues, liveRecord()}, 0);
}

// Replaces the hours already held for that day. An empty list still makes the day exist: its
// transfer has a legend and an end but no samples.
void AppUnit::addDay(const QDate& day, std::vector<SamplesRecord> hours)
{
    days_[day] = std::move(hours);
}

// Capped at 24 hours; zero or less gives a day without hours. The records are built from the
// settings at the time of the call and do not follow later changes.
void AppUnit::addPlausibleDay(const QDate& day, int hourCount)
{
    std::vector<SamplesRecord> hours;
    for (int hour = 0; hour < std::min(hourCount, 24); ++hour)
        hours.push_back(plausibleHour(day, hour, params_.data()));
    addDay(day, std::move(hours));
}

void AppUnit::addPlausibleHistory()
{
    // One reading serves all three days, so midnight cannot fall between them. At 14:20 today gets
    // 15 records, for hours 0 to 14.
    const QDateTime now = clock();
    addPlausibleDay(now.date().addDays(-2), 24);
    addPlausibleDay(now.date().addDays(-1), 24);
    addPlausibleDay(now.date(), now.time().hour() + 1);
}

void AppUnit::sendMessage(uint8_t command, const Bytes& payload)
{
    send({command, payload}, 0);
}

// rxNext_ is the packet number expected next, 0 when none is. A valid number is at least 1, so
// after a gap the later packets of that message match nothing until a packet 1 starts afresh. A
// packet 1 also discards a message received halfway.
void AppUnit::onReport(const uint8_t* report, size_t length)
{
    using namespace UsbPacket;
    // The report number comes first; a report too short for a header is no packet.
    if (length < 1 + PayloadOffset)
        return;
    const uint8_t* packet = report + 1;
    const size_t available = length - 1 - PayloadOffset;
    const uint8_t command = packet[CommandOffset];
    const uint8_t seq = packet[SequenceOffset];
    const int number = sequenceNumber(seq);
    const int count = sequenceCount(seq);
    // The high nibble of the sequence byte is the count, the low one the number: 0x21 is packet 1
    // of 2. An acknowledgement carries 0 and is turned away here.
    if (packet[MarkerOffset] != Marker || command < 2 || number == 0 || number > count) {
        rxNext_ = 0;
        return;
    }
    if (number == 1) {
        rxCommand_ = command;
        rxCount_ = count;
        rxPayload_.clear();
    } else if (number != rxNext_ || command != rxCommand_ || count != rxCount_) {
        // A packet went missing: wait for the start of the next request.
        rxNext_ = 0;
        return;
    }
    // The length byte is capped: 200 in a 65-byte report counts as 60, and a shorter report gives
    // no more than the bytes that came.
    const size_t used = std::min({size_t(packet[LengthOffset]), PayloadSize, available});
    rxPayload_.insert(rxPayload_.end(), packet + PayloadOffset, packet + PayloadOffset + used);
    // Packets before the last are acknowledged here; the last one is left to handle().
    if (number < count) {
        rxNext_ = number + 1;
        queueOut(ackPacket(command), 0);
        return;
    }
    rxNext_ = 0;
    handle({command, std::move(rxPayload_)});
    rxPayload_.clear();
}

void AppUnit::onPoll()
{
    // Released in order, all packets of one reply together.
    std::vector<Packet> due;
    // The count is tested before it is lowered: a packet queued with 2 is lowered on two polls and
    // released on the third. Packets of one reply carry the same count and so leave in the same
    // poll.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->polls == 0) {
            due.push_back(it->packet);
            it = delayed_.erase(it);
        } else {
            --it->polls;
            ++it;
        }
    }
    for (const Packet& packet : due)
        queuePacket(packet);

    if (streamIntervalMs_ > 0) {
        const Clock::time_point t = now();
        if (t - lastStream_ >= std::chrono::milliseconds(streamIntervalMs_)) {
            // Counting on from the present, not from the time it was due, makes a late poll send
            // one message rather than a burst to catch up.
            lastStream_ = t;
            Bytes payload(streamSize_);
            for (size_t i = 0; i < payload.size(); ++i)
                payload[i] = uint8_t(i);
            sendMessage(streamCommand_, payload);
        }
    }

    if (liveMode_ && liveIntervalMs_ > 0) {
        const Clock::time_point t = now();
        if (t - lastLive_ >= std::chrono::milliseconds(liveIntervalMs_)) {
            lastLive_ = t;
            sendLive();
        }
    }
}

void AppUnit::handle(const Request& request)
{
    requests_.push_back(request);
    // A one-time delay goes before a lasting one and is used up, so a one-time 0 lets a single
    // reply through undelayed.
    int delayPolls = 0;
    if (!take(delay_, request.command, delayPolls) && delayAlways_.count(request.command))
        delayPolls = delayAlways_[request.command];
    bool dropped = false;
    take(drop_, request.command, dropped);
    dropped = dropped || dropAlways_.count(request.command) != 0;

    // For these two the acknowledgement is the whole reply: it goes out whatever ackRequests_
    // says, and the delay and the drop apply to it. The hook runs even when it is dropped.
    if (request.command == CmdReboot || request.command == CmdStartBootloader) {
        if (!dropped)
            queueOut(ackPacket(request.command), delayPolls);
        // The hook may unplug and release this unit: nothing of it is touched afterwards.
        const auto hook = request.command == CmdReboot ? onReboot : onStartBootloader;
        if (hook)
            hook();
        return;
    }

    if (ackRequests_)
        queueOut(ackPacket(request.command), 0);
    // Comes before the drop test on purpose: a dropped set request still changes the unit and just
    // its reply is lost. The acknowledgement above is not held back either.
    const std::vector<Reply> replies = answer(request);
    if (dropped)
        return;
    for (const Reply& reply : replies)
        send(reply, delayPolls);
}

namespace {
std::string number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

// Gives one text per broken rule and changes nothing. It compares r with params_, so it has to run
// before r is copied there. No length is checked here: r must point to a whole record.
std::vector<std::string> AppUnit::rulesBrokenBy(const uint8_t* r) const
{
    using namespace K7param;
    const uint8_t* held = params_.data();
    std::vector<std::string> out;
    // What the unit holds already is its own, however far from the rules: only a value that
    // differs from it is new to the unit.
    const auto changed = [&](size_t offset, size_t size) { return std::memcmp(r + offset, held + offset, size) != 0; };
    const auto inRange = [&](const std::string& what, double v, double low, double high) {
        if (!(v >= low && v <= high))
            out.push_back(what + " " + number(v) + " outside " + std::to_string(int(low)) + ".."
                          + std::to_string(int(high)));
    };
    // The extra turn after the last display checks the LED bar, which has the two thresholds but
    // no Leq time.
    for (int d = 0; d <= Displays; ++d) {
        const std::string name = d == Displays ? "LED bar" : "display " + std::to_string(d + 1);
        const size_t gyAt = d == Displays ? LedBarGreenYellowOffset : greenYellowOffset(d);
        const size_t yrAt = d == Displays ? LedBarYellowRedOffset : yellowRedOffset(d);
        const int gy = r[gyAt];
        const int yr = r[yrAt];
        const bool gyChanged = changed(gyAt, 1);
        const bool yrChanged = changed(yrAt, 1);
        if ((gyChanged || yrChanged) && gy >= yr)
            out.push_back(name + " green/yellow " + std::to_string(gy) + " not below yellow/red " + std::to_string(yr));
        // Against a partner of the unit's own beyond the ranges, order leaves no value in range.
        if (gyChanged && (yrChanged || yr - 1 >= 30))
            inRange(name + " green/yellow", gy, 30, 110);
        // A held green/yellow of 140, for example, forces a new yellow/red of at least 141, so the
        // range is skipped and the order rule alone applies.
        if (yrChanged && (gyChanged || gy + 1 <= 130))
            inRange(name + " yellow/red", yr, 70, 130);
        if (d < Displays && changed(leqTimeOffset(d), 1))
            inRange(name + " Leq time", leqTime(r, d), 1, 60);
    }
    if (changed(IlluminationOffset, 2) && illumination(r) < 10)
        out.push_back("illumination " + std::to_string(illumination(r)) + " below 10");
    if (changed(BreakerDelayOffset, 2))
        inRange("circuit-breaker delay", breakerDelay(r), 16, 5760);
    if (changed(BreakerTimeOffset, 2))
        inRange("circuit-breaker time", breakerTime(r), 16, 5760);
    if (changed(MicCorrectionOffset, 4))
        inRange("microphone correction", micCorrection(r), -12, 12); // NaN fails too
    for (int band = 0; band < EqBands; ++band)
        if (changed(eqBandOffset(band), 1))
            inRange("equaliser band " + std::to_string(band + 1), eqBand(r, band), 0, 24);
    const auto secondsOf = [](uint32_t w) { return BcdTime::hours(w) * 3600 + BcdTime::minutes(w) * 60 + BcdTime::seconds(w); };
    for (int day = 0; day < DefaultTemplateRow; ++day) {
        for (int slot = 0; slot < TimeSlotsUsed; ++slot) {
            const std::string where = "day " + std::to_string(day + 1) + " slot " + std::to_string(slot + 1);
            for (int d = 0; d < Displays; ++d)
                if (changed(levelCorrectionOffset(d, day, slot), 1))
                    inRange(where + " display " + std::to_string(d + 1) + " correction", levelCorrection(r, d, day, slot), -30, 0);
            // A new start lies a minute after the one before and a minute before the next, within
            // 00:01:00 .. 23:59:00; neighbours that leave no room between them bound nothing.
            const uint32_t start = timeSlotStart(r, day, slot);
            // XOR leaves the bits that differ and the mask keeps those of the time, so a
            // difference elsewhere is no change. A start that is not a valid time is passed over
            // without a report.
            if (((start ^ timeSlotStart(held, day, slot)) & BcdTime::TimeBits) == 0 || !BcdTime::isValid(start))
                continue;
            // The bounds are seconds of the day, 60 to 86340 at the widest. With neighbours at
            // 07:00 and 23:00 a new start must lie in 25260..82740. The neighbours come from r
            // because the same write may move them.
            int low = 60;
            int high = 23 * 3600 + 59 * 60;
            if (slot > 0 && BcdTime::isValid(timeSlotStart(r, day, slot - 1)))
                low = secondsOf(timeSlotStart(r, day, slot - 1)) + 60;
            if (slot + 1 < TimeSlotsUsed && BcdTime::isValid(timeSlotStart(r, day, slot + 1)))
                high = secondsOf(timeSlotStart(r, day, slot + 1)) - 60;
            if (low <= high)
                inRange(where + " start (seconds of the day)", secondsOf(start), low, high);
        }
    }
    return out;
}

// A status set up beforehand is given once, then StatusOk again. The set requests look at it
// before their own checks, so it wins over StatusBadRequest.
uint8_t AppUnit::takeStatus(uint8_t command)
{
    uint8_t code = StatusOk;
    take(status_, command, code);
    return code;
}

std::vector<AppUnit::Reply> AppUnit::answer(const Request& request)
{
    const uint8_t cmd = request.command;
    const Bytes& in = request.payload;
    switch (cmd) {
    case CmdGetParameters:
        return {{cmd, Bytes(params_.begin(), params_.end())}};
    case CmdSetParameters: {
        // Broken rules are noted, not refused: the write still goes through. They are noted even
        // when a status set up beforehand rejects it.
        if (in.size() == K7paramSize)
            for (std::string& broken : rulesBrokenBy(in.data()))
                ruleBreaks_.push_back(std::move(broken));
        uint8_t code = takeStatus(cmd);
        if (code == StatusOk && in.size() != K7paramSize)
            code = StatusBadRequest;
        if (code == StatusOk)
            std::copy(in.begin(), in.end(), params_.begin());
        return {{cmd, {code}}};
    }
    case CmdFactoryParameters: {
        const uint8_t code = takeStatus(cmd);
        if (code == StatusOk)
            params_ = factoryParams();
        return {{cmd, {code}}};
    }
    case CmdGetInformation:
        return {{cmd, Bytes(info_.begin(), info_.end())}};
    case CmdSetInforMation: {
        uint8_t code = takeStatus(cmd);
        if (code == StatusOk && in.size() != K7infoSize)
            code = StatusBadRequest;
        if (code == StatusOk)
            std::copy(in.begin(), in.end(), info_.begin());
        return {{cmd, {code}}};
    }
    case CmdGetTimeDate: {
        Bytes record(TimeDateRecordSize, 0);
        TimeDateRecord::fromDateTime(record.data(), clock());
        return {{cmd, record}};
    }
    case CmdSetTimeDate: {
        uint8_t code = takeStatus(cmd);
        // A record of the wrong size becomes a null QDateTime, so the one validity test below
        // covers both a bad size and an impossible date.
        const QDateTime time = in.size() == TimeDateRecordSize ? TimeDateRecord::toDateTime(in.data()) : QDateTime();
        if (code == StatusOk && !time.isValid())
            code = StatusBadRequest;
        if (code == StatusOk)
            setClock(time);
        return {{cmd, {code}}};
    }
    case CmdLedTest:
        return {{cmd, {}}};
    case CmdGetSerialNumber:
        return {{cmd, textBytes(serialNumber)}};
    case CmdGetMacAddress:
        return {{cmd, textBytes(macAddress)}};
    case CmdGetMicSerialNumber:
        return {{cmd, textBytes(micSerialNumber)}};
    case CmdSetSerialNumber:
    case CmdSetMicSerialNumber: {
        uint8_t code = takeStatus(cmd);
        std::string text;
        if (code == StatusOk && !serialFrom(in, text))
            code = StatusBadRequest;
        if (code == StatusOk)
            (cmd == CmdSetSerialNumber ? serialNumber : micSerialNumber) = text;
        return {{cmd, {code}}};
    }
    case CmdGetEthParameters:
        return {{cmd, Bytes(network_.begin(), network_.end())}};
    case CmdGetLiveValues:
        return {{cmd, liveRecord()}};
    case CmdEnableLiveMode:
        setLiveMode(true);
        return {{cmd, {}}};
    case CmdDisableLiveMode:
        setLiveMode(false);
        return {{cmd, {}}};
    case CmdGetdBAsample:
        return {{cmd, floatBytes(sampleA)}};
    case CmdGetdBCsample:
        return {{cmd, floatBytes(sampleC)}};
    case CmdGetdBsample:
        return {{cmd, floatBytes(sampleZ)}};
    case CmdGetmVSample:
        return {{cmd, floatBytes(sampleMilliVolts)}};
    case CmdCalibratePreAmp:
        // A value of zero or less is reported but not stored, so the earlier gain stays in force.
        if (calibratedPreAmpGain > 0)
            K7param::setPreAmpGain(params_.data(), calibratedPreAmpGain);
        return {{cmd, floatBytes(calibratedPreAmpGain)}};
    case CmdCalibrateMicSens:
        if (calibratedMicSensitivity > 0)
            K7param::setMicSensitivity(params_.data(), calibratedMicSensitivity);
        return {{cmd, floatBytes(calibratedMicSensitivity)}};
    case CmdGetPreAmpGain:
        return {{cmd, floatBytes(K7param::preAmpGain(params_.data()))}};
    case CmdGetMicSens:
        return {{cmd, floatBytes(K7param::micSensitivity(params_.data()))}};
    case CmdResetSampleCntr:
        clearHistory();
        return {{cmd, {}}};
    case CmdGetSampleFile: {
        // An error is answered with one byte and a finished transfer with four, the two sizes
        // ReplySizes allows.
        const uint8_t code = takeStatus(cmd);
        if (code != StatusOk)
            return {{cmd, {code}}};
        const QDate day = SampleFileName::dayOf(in.data(), in.size());
        if (!day.isValid())
            return {{cmd, {FileInvalidName}}};
        return historyTransfer(cmd, day);
    }
    case CmdGetSampleToDay: {
        const uint8_t code = takeStatus(cmd);
        if (code != StatusOk)
            return {{cmd, {code}}};
        // Today by the unit's own clock, which setClock() may have moved away from the host's.
        return historyTransfer(cmd, clock().date());
    }
    case cmdINFO_BOOT:
        return {{cmd, Bytes(bootVersion_.begin(), bootVersion_.end())}};
    case cmdINFO_APP:
        return {{cmd, Bytes(appVersion_.begin(), appVersion_.end())}};
    default:
        // A request the unit does not know goes unanswered, as the real unit leaves it.
        return {};
    }
}

// The messages go in this order: legend, one per stored hour, CmdGraphEnd, then the byte count
// under the command that was asked for. An unknown day gets the error byte alone.
std::vector<AppUnit::Reply> AppUnit::historyTransfer(uint8_t command, const QDate& day)
{
    const auto found = days_.find(day);
    if (found == days_.end())
        return {{command, {FileNotFound}}};

    Bytes legend(GraphLegendSize, 0);
    for (int d = 0; d < GraphLegendData::Displays; ++d) {
        GraphLegendData::setWeighting(legend.data(), d, K7param::weighting(params_.data(), d));
        GraphLegendData::setLeqTime(legend.data(), d, K7param::leqTime(params_.data(), d));
        GraphLegendData::setResponse(legend.data(), d, K7param::response(params_.data(), d));
    }
    GraphLegendData::setDay(legend.data(), uint8_t(day.day()));
    GraphLegendData::setMonth(legend.data(), uint8_t(day.month()));
    GraphLegendData::setYear(legend.data(), uint16_t(day.year()));

    std::vector<Reply> out;
    out.push_back({CmdGraphLegend, legend});
    for (const SamplesRecord& hour : found->second)
        out.push_back({CmdGraphSamples, Bytes(hour.begin(), hour.end())});
    out.push_back({CmdGraphEnd, {}});
    // The bytes read from the day's file: its legend and its hours.
    Bytes count(4);
    Le::writeU32(count.data(), 0, uint32_t(GraphLegendSize + found->second.size() * GraphSamplesSize));
    out.push_back({command, count});
    return out;
}

// Sequence 0 sets it apart from a data packet, whose number starts at 1; length and payload stay
// zero.
AppUnit::Packet AppUnit::ackPacket(uint8_t command)
{
    Packet packet{};
    packet[UsbPacket::MarkerOffset] = UsbPacket::Marker;
    packet[UsbPacket::CommandOffset] = command;
    packet[UsbPacket::SequenceOffset] = UsbPacket::AckSequence;
    return packet;
}

void AppUnit::send(const Reply& reply, int delayPolls)
{
    using namespace UsbPacket;
    Bytes payload = reply.payload;
    size_t size = 0;
    // Cuts the reply or pads it with zeros, once, which can give it a size that ReplySizes
    // refuses.
    if (take(resize_, reply.command, size))
        payload.resize(size, 0);
    // The count has four bits, so a message ends at 15 packets of 60 bytes; what lies past 900 is
    // cut off.
    payload.resize(std::min(payload.size(), MaxMessage));

    // Rounds up, and an empty payload still takes one packet. 130 bytes make 3 packets of 60, 60
    // and 10 bytes with the sequence bytes 0x31, 0x32 and 0x33.
    const int count = std::max(1, int((payload.size() + PayloadSize - 1) / PayloadSize));
    for (int k = 1; k <= count; ++k) {
        const size_t offset = size_t(k - 1) * PayloadSize;
        const size_t used = std::min(PayloadSize, payload.size() - offset);
        Packet packet{};
        packet[MarkerOffset] = Marker;
        packet[CommandOffset] = reply.command;
        packet[SequenceOffset] = sequence(count, k);
        packet[LengthOffset] = uint8_t(used);
        std::copy_n(payload.begin() + long(offset), used, packet.begin() + PayloadOffset);
        queueOut(packet, delayPolls);
    }
}

// Waiting packets do not hold up later ones: an undelayed packet queued afterwards overtakes them.
void AppUnit::queueOut(const Packet& packet, int delayPolls)
{
    if (delayPolls > 0)
        delayed_.push_back({delayPolls, packet});
    else
        queuePacket(packet);
}

} // namespace sim
