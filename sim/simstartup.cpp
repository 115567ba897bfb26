// The -sim program starts with one unit plugged in: live values every half second and a few
// days of history.
#include "simappunit.h"

#include <memory>

namespace {

const bool plugged = [] {
    auto unit = std::make_shared<sim::AppUnit>();
    unit->addPlausibleHistory();
    unit->setLiveInterval(500);
    sim::Bus::instance().plug(unit);
    return true;
}();

} // namespace
