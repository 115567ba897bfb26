#include "sim/simunit.h"

namespace sim {

Unit::Unit(std::wstring usbSerial)
    : app_(std::make_shared<AppUnit>(usbSerial)), boot_(std::make_shared<BootUnit>(usbSerial))
{
    boot_->bootVersion() = app_->bootVersion();
    boot_->installApplication(app_->appVersion());

    // Both hooks run inside the unit's handling of a report, which the bus allows to unplug it.
    app_->onStartBootloader = [this] { enterBootloader(); };
    app_->onReboot = [this] { plugApplication(); };
    boot_->onStartApp = [this] { enterApplication(); };
    // A restarted bootloader stays in the bootloader: the vector table enters it on every reset.
    boot_->onReboot = [this] { plugBootloader(); };
}

Unit::~Unit()
{
    unplug();
}

void Unit::plugApplication()
{
    unplug();
    Bus::instance().plug(app_);
}

void Unit::plugBootloader()
{
    unplug();
    boot_->restart();
    Bus::instance().plug(boot_);
}

void Unit::unplug()
{
    Bus::instance().unplug(app_.get());
    Bus::instance().unplug(boot_.get());
    app_->powerOff();
}

bool Unit::inApplication() const
{
    return Bus::instance().isPlugged(app_.get());
}

bool Unit::inBootloader() const
{
    return Bus::instance().isPlugged(boot_.get());
}

void Unit::enterBootloader()
{
    boot_->bootVersion() = app_->bootVersion();
    plugBootloader();
}

void Unit::enterApplication()
{
    // The application that now runs is the one in the flash.
    app_->appVersion() = boot_->appVersion();
    plugApplication();
}

} // namespace sim
