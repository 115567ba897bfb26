#pragma once
// One simulated unit with both of its faces: the application (0x0483/0x0002) and the bootloader
// (0x16D0/0x0E9A). At most one of them is on the bus; the restart into the bootloader and the
// start of the application move the unit from one to the other, as the real unit re-enumerates.

#include "sim/simappunit.h"
#include "sim/simbootunit.h"

#include <memory>
#include <string>

namespace sim {

class Unit {
public:
    // Not yet plugged in; the flash holds an application whose version record is the app face's.
    explicit Unit(std::wstring usbSerial = L"K7SIM0001");
    ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    AppUnit& app() { return *app_; }
    BootUnit& boot() { return *boot_; }
    BootUnit::Flash& flash() { return boot_->flash(); }

    void plugApplication();
    void plugBootloader();
    // The cable comes out: neither face is on the bus.
    void unplug();
    bool inApplication() const;
    bool inBootloader() const;

private:
    void enterBootloader();
    void enterApplication();

    std::shared_ptr<AppUnit> app_;
    std::shared_ptr<BootUnit> boot_;
};

} // namespace sim
