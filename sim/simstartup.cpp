// The -sim program starts with one unit plugged in: live values every half second, a few days of
// history, and a bootloader to update its firmware through.
#include "sim/simunit.h"

namespace {

const bool plugged = [] {
    // Never destroyed: it would unplug itself from a bus that may already be gone at exit.
    static sim::Unit& unit = *new sim::Unit;
    unit.app().addPlausibleHistory();
    unit.app().setLiveInterval(500);
    unit.plugApplication();
    return true;
}();

} // namespace
