#pragma once
// The unit in application mode, as the program meets it on USB: it reassembles requests from
// packets, acknowledges every non-final packet and answers each complete request with a message
// of the request's command, cut into packets of at most 60 payload bytes.

#include "sim/simbus.h"

#include "protocol/records.h"

#include <QDate>
#include <QDateTime>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sim {

class AppUnit : public Device {
public:
    static constexpr uint16_t VendorId = 0x0483;
    static constexpr uint16_t ProductId = 0x0002;

    using Bytes = std::vector<uint8_t>;
    using ParamRecord = std::array<uint8_t, K7paramSize>;
    using InfoRecord = std::array<uint8_t, K7infoSize>;
    using NetworkRecordBytes = std::array<uint8_t, NetworkRecordSize>;
    using VersionRecord = std::array<uint8_t, FirmwareInfoSize>;
    using SamplesRecord = std::array<uint8_t, GraphSamplesSize>;
    using Clock = std::chrono::steady_clock;

    struct Request {
        uint8_t command;
        Bytes payload;
    };

    // Error codes the unit answers with; values as its file system and clock report them.
    static constexpr uint8_t StatusOk = 0;
    static constexpr uint8_t StatusBadRequest = 0x01;
    static constexpr uint8_t FileNotFound = 4;
    static constexpr uint8_t FileInvalidName = 6;

    explicit AppUnit(std::wstring usbSerial = L"K7SIM0001");

    // ---- Records as they now stand; tests may edit them in place.
    ParamRecord& params() { return params_; }
    const ParamRecord& params() const { return params_; }
    InfoRecord& info() { return info_; }
    const InfoRecord& info() const { return info_; }
    NetworkRecordBytes& network() { return network_; }
    VersionRecord& appVersion() { return appVersion_; }
    VersionRecord& bootVersion() { return bootVersion_; }
    static ParamRecord factoryParams();
    static InfoRecord defaultInfo();

    // ---- Identity and calibration.
    std::string serialNumber = "100123";
    std::string micSerialNumber = "M40712";
    std::string macAddress = "00:80:E1:4B:2A:17";
    float calibratedPreAmpGain = 1.25f;    // what CmdCalibratePreAmp measures
    float calibratedMicSensitivity = 0.05f; // volts; what CmdCalibrateMicSens measures
    float sampleA = 1778.28f;   // 14, 15, 16: raw samples, 20*log10 gives about 65, 68, 70 dB
    float sampleC = 2511.89f;
    float sampleZ = 3162.28f;
    float sampleMilliVolts = 0.0125f; // 17

    // ---- Clock: an offset from the computer's local time.
    QDateTime clock() const;
    void setClock(const QDateTime& local);
    qint64 clockOffset() const { return clockOffset_; }
    void setClockOffset(qint64 seconds) { clockOffset_ = seconds; }

    // ---- Live mode.
    bool liveMode() const { return liveMode_; }
    void setLiveMode(bool on);
    // While live mode is on, each host poll queues a live record once this much steady-clock time
    // has passed since the last one; 0 streams nothing on its own.
    void setLiveInterval(int ms) { liveIntervalMs_ = ms; }
    // Queue one live record now, whether live mode is on or not.
    void sendLive();
    void setLevel(int display, uint8_t level, uint8_t leq);
    void setLedBarLevel(uint8_t level) { ledBarLevel_ = level; }
    void setUnitError(uint8_t code, uint8_t flag) { errorCode_ = code; errorFlag_ = flag; }
    // The record sendLive() would queue, from the parameter record and the levels.
    Bytes liveRecord() const;
    // Where steady-clock time comes from (tests step it by hand).
    std::function<Clock::time_point()> now = [] { return Clock::now(); };

    // ---- History: the days the unit holds, one samples record per stored hour.
    void addDay(const QDate& day, std::vector<SamplesRecord> hours);
    // Hours 0 .. hourCount-1 of plausible levels.
    void addPlausibleDay(const QDate& day, int hourCount);
    // Today up to the current hour and the two days before, whole.
    void addPlausibleHistory();
    bool holdsDay(const QDate& day) const { return days_.count(day) > 0; }
    const std::vector<SamplesRecord>& day(const QDate& day) const { return days_.at(day); }
    void clearHistory() { days_.clear(); }

    // ---- Inspection: every complete request, in order.
    const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // Every parameter record written to the unit is checked against its rules: one readable line
    // per rule a record breaks, in the order the records came. The unit takes the record all the same.
    // Only what differs from the record the unit holds is checked: its own values may come back
    // as they are. A restored file or a default plan that sets a value beyond the rules shows
    // here too, as the unit cannot tell who set it.
    const std::vector<std::string>& ruleBreaks() const { return ruleBreaks_; }
    void clearRuleBreaks() { ruleBreaks_.clear(); }
    // The rules record breaks, measured against what the unit holds now.
    std::vector<std::string> rulesBrokenBy(const uint8_t* record) const;
    // Queue a message of any command, as the unit sends unrequested ones.
    void sendMessage(uint8_t command, const Bytes& payload);

    // Unplugged, the unit loses its power: what it was about to send and a request half received
    // are gone. What it holds, and the faults it was told to show, stay.
    void powerOff()
    {
        delayed_.clear();
        rxNext_ = 0;
        rxPayload_.clear();
    }

    // ---- Fault injection; each applies once, to the next request (or message) of that command.
    void dropNextReply(uint8_t command) { drop_[command] = true; }
    void delayNextReply(uint8_t command, int polls) { delay_[command] = polls; }
    // The next message of this command goes out with its payload cut or zero-padded to size.
    void answerWithSize(uint8_t command, size_t size) { resize_[command] = size; }
    // The next status reply of this command carries code, and the request is not carried out.
    void answerWithStatus(uint8_t command, uint8_t code) { status_[command] = code; }
    // Lasting faults, until called again with false or 0: every reply of this command is dropped,
    // or goes out that many polls late.
    void dropReplies(uint8_t command, bool on)
    {
        if (on)
            dropAlways_.insert(command);
        else
            dropAlways_.erase(command);
    }
    void delayReplies(uint8_t command, int polls) { delayAlways_[command] = polls; }
    // Acknowledge the last packet of every request too, on arrival and before any answer (or
    // none), as a unit may: a request sent without reply expected then waits for no answer.
    void setAcknowledgeRequests(bool on) { ackRequests_ = on; }
    // A faulty unit: once this much steady-clock time has passed since the last one, each host
    // poll queues a message of this command and size on its own; 0 ms stops it.
    void streamMessages(uint8_t command, size_t size, int intervalMs)
    {
        streamCommand_ = command;
        streamSize_ = size;
        streamIntervalMs_ = intervalMs;
        lastStream_ = now();
    }

    // Called after the unit has acknowledged the request (may unplug this unit).
    std::function<void()> onStartBootloader;
    std::function<void()> onReboot;

protected:
    void onReport(const uint8_t* report, size_t length) override;
    void onPoll() override;

private:
    struct Reply {
        uint8_t command;
        Bytes payload;
    };
    struct Delayed {
        int polls;
        Packet packet;
    };

    void handle(const Request& request);
    std::vector<Reply> answer(const Request& request);
    std::vector<Reply> historyTransfer(uint8_t command, const QDate& day);
    uint8_t takeStatus(uint8_t command);
    void send(const Reply& reply, int delayPolls);
    void queueOut(const Packet& packet, int delayPolls);
    static Packet ackPacket(uint8_t command);

    ParamRecord params_;
    InfoRecord info_;
    NetworkRecordBytes network_{};
    VersionRecord appVersion_{};
    VersionRecord bootVersion_{};
    qint64 clockOffset_ = 0;
    mutable qint64 clockShownSeconds_ = 0;
    mutable QDateTime clockShown_;

    bool liveMode_ = false;
    int liveIntervalMs_ = 0;
    Clock::time_point lastLive_{};
    std::array<uint8_t, 3> levels_{{72, 68, 75}};
    std::array<uint8_t, 3> leqs_{{70, 66, 74}};
    uint8_t ledBarLevel_ = 72;
    uint8_t errorCode_ = 0;
    uint8_t errorFlag_ = 0;

    std::map<QDate, std::vector<SamplesRecord>> days_;

    uint8_t streamCommand_ = 0;
    size_t streamSize_ = 0;
    int streamIntervalMs_ = 0;
    Clock::time_point lastStream_{};

    // Request being reassembled.
    uint8_t rxCommand_ = 0;
    int rxCount_ = 0;
    int rxNext_ = 0;            // packet number expected next; 0 = none under way
    Bytes rxPayload_;

    std::vector<Request> requests_;
    std::vector<std::string> ruleBreaks_;
    std::vector<Delayed> delayed_;
    std::map<uint8_t, bool> drop_;
    std::map<uint8_t, int> delay_;
    std::set<uint8_t> dropAlways_;
    std::map<uint8_t, int> delayAlways_;
    std::map<uint8_t, size_t> resize_;
    std::map<uint8_t, uint8_t> status_;
    bool ackRequests_ = false;
};

} // namespace sim
