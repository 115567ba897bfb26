#pragma once
// The simulated USB bus: units that tests plug in and pull out, seen by the program through the
// hidapi functions that k7sim implements (simhid.cpp). Single-threaded like the program: a write
// queues the unit's answer, a read takes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// One HID device on the bus, as hid_enumerate lists it.
class Device {
public:
    using Report = std::vector<uint8_t>;   // as written by the program: 65 bytes, report number first
    using Packet = std::array<uint8_t, 64>; // as read by the program: no report number

    Device(uint16_t vendorId, uint16_t productId, std::wstring serial);
    virtual ~Device();

    uint16_t vendorId() const { return vendorId_; }
    uint16_t productId() const { return productId_; }
    const std::wstring& serial() const { return serial_; }
    std::wstring manufacturer = L"Simulated";
    std::wstring product = L"NLM-K7";
    std::string path;               // set by the bus when plugged
    unsigned plugCount = 0;         // handles opened before the last plug-in are dead
    bool openable = true;           // false: listed, but hid_open fails (held by another program)

    // Host side, called by the hidapi stand-in. Results as hidapi's: bytes moved, 0, or -1.
    int hostWrite(const uint8_t* data, size_t length);
    int hostRead(uint8_t* data, size_t length);

    // Inspection: every report the program wrote, in order.
    const std::vector<Report>& written() const { return written_; }
    void clearWritten() { written_.clear(); }
    size_t pendingInput() const { return input_.size(); }

    // Fault injection.
    void failNextRead() { failRead_ = true; }
    void failNextWrite() { failWrite_ = true; }
    // Pull the unit out when the n-th report from now (1 = the next) is written to it.
    void unplugAtReport(int n) { unplugAt_ = n; }
    // Put a raw 64-byte report into the unit's output queue (garbage, acknowledgements, ...).
    void injectPacket(const Packet& packet) { input_.push_back(packet); }
    void injectPacket(const std::vector<uint8_t>& bytes);
    void clearInput() { input_.clear(); }

protected:
    // A report from the program arrived (65 bytes, report number first; shorter if the program
    // wrote fewer). Answers go through queuePacket.
    virtual void onReport(const uint8_t* report, size_t length) = 0;
    // The program polled for input: lets a unit stream values on its own clock.
    virtual void onPoll() {}
    void queuePacket(const Packet& packet) { input_.push_back(packet); }

private:
    uint16_t vendorId_;
    uint16_t productId_;
    std::wstring serial_;
    std::vector<Report> written_;
    std::deque<Packet> input_;
    bool failRead_ = false;
    bool failWrite_ = false;
    int unplugAt_ = 0;
};

class Bus {
public:
    static Bus& instance();

    // A new path each time; handles from an earlier plug-in stay dead. A unit already on the bus
    // is left as it is.
    void plug(std::shared_ptr<Device> device);
    // Open handles to the device fail from now on, as a pulled cable makes them, and the reports
    // it had queued for the program are lost.
    void unplug(Device* device);
    // Unplug everything and zero the counters: a clean bus for the next test.
    void reset();

    const std::vector<std::shared_ptr<Device>>& devices() const { return devices_; }
    bool isPlugged(const Device* device) const;

    // Library bookkeeping, for tests of the links' set-up and release.
    int initCalls = 0;
    int exitCalls = 0;
    int enumerateCalls = 0;
    int openCalls = 0;
    int openHandles = 0;

private:
    std::vector<std::shared_ptr<Device>> devices_;
    int nextPath_ = 0;
};

} // namespace sim
