// hidapi's functions as the program calls them, backed by the simulated bus.
#include "sim/simbus.h"

#include <hidapi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

// Implements the hidapi calls on top of the shared sim::Bus, so a caller reaches simulated devices
// instead of USB. hid_enumerate lists the devices on the bus, hid_open turns the first match into
// a handle, and reads and writes go through that handle to hostRead and hostWrite. A handle works
// only while it passes alive; after hid_exit, an unplug or a replug it answers with -1, but
// hid_close must still free it. The bus keeps the call counters and the number of open handles.
struct hid_device_ {
    std::shared_ptr<sim::Device> device;
    // The device's count at the time of opening. A handle opened at count 1 is dead once the
    // device stands at 2, even though it is plugged in.
    unsigned plugCount = 0;
    bool nonblocking = false;
    bool released = false; // the library was released while this handle was open
};

namespace {

// Handles not yet closed. Releasing the library kills them, as backends that drop their device
// state in hid_exit do, so a link that releases too early is caught.
std::set<hid_device*>& unclosedHandles()
{
    static std::set<hid_device*> handles;
    return handles;
}

bool alive(const hid_device* handle)
{
    return handle && !handle->released && sim::Bus::instance().isPlugged(handle->device.get())
           && handle->device->plugCount == handle->plugCount;
}

wchar_t* copyWide(const std::wstring& text)
{
    // The extra element, zeroed by calloc, ends the string. hid_free_enumeration releases the copy
    // with free, so it must not come from new.
    auto* copy = static_cast<wchar_t*>(std::calloc(text.size() + 1, sizeof(wchar_t)));
    std::wmemcpy(copy, text.c_str(), text.size());
    return copy;
}

const wchar_t* const kNoDevice = L"device not connected";

} // namespace

extern "C" {

int hid_init(void)
{
    ++sim::Bus::instance().initCalls;
    return 0;
}

int hid_exit(void)
{
    ++sim::Bus::instance().exitCalls;
    // The handles stay allocated and in the set, because their owners still have to pass them to
    // hid_close.
    for (hid_device* handle : unclosedHandles())
        handle->released = true;
    return 0;
}

struct hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    ++sim::Bus::instance().enumerateCalls;
    hid_device_info* head = nullptr;
    // Points at the link to fill next, first head and then the last entry's next, so the list
    // keeps the order of the bus.
    hid_device_info** tail = &head;
    for (const auto& device : sim::Bus::instance().devices()) {
        // An ID of 0 matches every device here; hid_open compares both IDs strictly.
        if ((vendor_id && device->vendorId() != vendor_id) || (product_id && device->productId() != product_id))
            continue;
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(device->path.c_str());
        info->vendor_id = device->vendorId();
        info->product_id = device->productId();
        info->serial_number = device->serial().empty() ? nullptr : copyWide(device->serial());
        info->manufacturer_string = copyWide(device->manufacturer);
        info->product_string = copyWide(device->product);
        info->interface_number = -1;
        *tail = info;
        tail = &info->next;
    }
    return head;
}

void hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        // Taken before the entry that holds it is freed.
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

hid_device* hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    sim::Bus& bus = sim::Bus::instance();
    ++bus.openCalls;
    for (const auto& device : bus.devices()) {
        if (device->vendorId() != vendor_id || device->productId() != product_id)
            continue;
        if (serial_number && device->serial() != serial_number)
            continue;
        // The first match decides: if it refuses to open, later matches are not tried.
        if (!device->openable)
            return nullptr;
        ++bus.openHandles;
        auto* handle = new hid_device{device, device->plugCount, false, false};
        unclosedHandles().insert(handle);
        return handle;
    }
    return nullptr;
}

int hid_set_nonblocking(hid_device* dev, int nonblock)
{
    if (!dev)
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    if (!alive(dev))
        return -1;
    return dev->device->hostWrite(data, length);
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int /*milliseconds*/)
{
    // Nothing runs beside the program, so waiting would not bring data: never block.
    if (!alive(dev))
        return -1;
    return dev->device->hostRead(data, length);
}

int hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    return hid_read_timeout(dev, data, length, dev && dev->nonblocking ? 0 : -1);
}

void hid_close(hid_device* dev)
{
    if (!dev)
        return;
    // Dead handles are counted down too, so openHandles falls only on close, not on unplug or
    // hid_exit.
    --sim::Bus::instance().openHandles;
    unclosedHandles().erase(dev);
    delete dev;
}

const wchar_t* hid_error(hid_device* dev)
{
    return alive(dev) ? L"" : kNoDevice;
}

} // extern "C"
