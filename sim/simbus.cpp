#include "sim/simbus.h"

#include <algorithm>
#include <cstring>

namespace sim {

Device::Device(uint16_t vendorId, uint16_t productId, std::wstring serial)
    : vendorId_(vendorId), productId_(productId), serial_(std::move(serial))
{
}

Device::~Device() = default;

int Device::hostWrite(const uint8_t* data, size_t length)
{
    if (failWrite_) {
        failWrite_ = false;
        return -1;
    }
    written_.emplace_back(data, data + length);
    if (unplugAt_ > 0 && --unplugAt_ == 0) {
        // The cable comes out while this report is on its way: the unit never sees it.
        Bus::instance().unplug(this);
        return -1;
    }
    onReport(data, length);
    return int(length);
}

int Device::hostRead(uint8_t* data, size_t length)
{
    if (failRead_) {
        failRead_ = false;
        return -1;
    }
    onPoll();
    if (input_.empty() || length == 0)
        return 0;
    const Packet packet = input_.front();
    input_.pop_front();
    const size_t n = std::min(length, packet.size());
    std::memcpy(data, packet.data(), n);
    return int(n);
}

void Device::injectPacket(const std::vector<uint8_t>& bytes)
{
    Packet packet{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), packet.size()), packet.begin());
    input_.push_back(packet);
}

Bus& Bus::instance()
{
    static Bus bus;
    return bus;
}

void Bus::plug(std::shared_ptr<Device> device)
{
    if (!device || isPlugged(device.get()))
        return;
    device->path = "/dev/hidraw-sim" + std::to_string(nextPath_++);
    ++device->plugCount;
    devices_.push_back(std::move(device));
}

void Bus::unplug(Device* device)
{
    // Open handles own the device, so a unit may unplug itself in the middle of a call.
    auto it = std::find_if(devices_.begin(), devices_.end(),
                           [device](const std::shared_ptr<Device>& d) { return d.get() == device; });
    if (it == devices_.end())
        return;
    // Reports the unit had queued and the program had not read go with the cable.
    device->clearInput();
    devices_.erase(it);
}

void Bus::reset()
{
    for (const auto& device : devices_)
        device->clearInput();
    devices_.clear();
    initCalls = exitCalls = enumerateCalls = openCalls = openHandles = 0;
}

bool Bus::isPlugged(const Device* device) const
{
    return std::any_of(devices_.begin(), devices_.end(),
                       [device](const std::shared_ptr<Device>& d) { return d.get() == device; });
}

} // namespace sim
