// Random orders of the user's acts and the unit's behaviours against the window and the simulated
// unit: every record the unit is sent keeps its rules and comes only when the unit's record is in
// hand; once all is quiet, the controls show what the unit holds and each field holds the user's
// last act on it.

#include "property/intakeacts.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <vector>

using namespace intake;

namespace {

// The acts where orders go wrong come more often: typing, waiting, a factory reset, a late or
// refused answer, the unit's own record. A window that is not active takes only the wheel, so
// there the wheel comes most, to turn one control after another.
rc::Gen<int> aKind(bool active)
{
    const auto table = [](bool activeWindow) {
        std::vector<int> out;
        for (int k = 0; k < int(KindCount); ++k) {
            int weight = 1;
            if (k == Typed || k == Wait || k == FactoryReset || k == AnswerLate)
                weight = 3;
            else if (k == Leave || k == Refuse || k == Unasked || k == Restore || k == Wheel || k == Arrows || k == Dragged)
                weight = 2;
            if (!activeWindow && k == Wheel)
                weight = 6;
            out.insert(out.end(), size_t(weight), k);
        }
        return out;
    };
    static const std::vector<int> kinds[2] = {table(false), table(true)};
    const std::vector<int>& from = kinds[active ? 1 : 0];
    return rc::gen::map(rc::gen::inRange(0, int(from.size())), [&from](int i) { return from[size_t(i)]; });
}

rc::Gen<std::shared_ptr<const rc::state::Command<Model, World>>> anAct(const Model& m)
{
    // RapidCheck scales a range by the size, which grows with the run and stays under max_size:
    // so each act is drawn at the size of 100, from the whole of its ranges and from every kind
    // of the list above; the sequence's length still follows the run's size.
    const auto act = rc::gen::map(
        rc::gen::tuple(aKind(m.active), rc::gen::inRange(0, 1000), rc::gen::inRange(0, 1000000), rc::gen::inRange(0, 3)),
        [](const std::tuple<int, int, int, int>& t) {
            return std::shared_ptr<const rc::state::Command<Model, World>>(
                std::make_shared<Act>(std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t)));
        });
    return rc::gen::resize(100, act);
}

} // namespace

int main(int argc, char** argv)
{
    // A fixed budget; RC_PARAMS runs longer or replays a failure. CI draws the same orders each
    // time, so that what lands is what was tried; a sanitizer build runs some times slower and
    // draws fewer.
#ifdef K7_PROPERTY_SANITIZED
    const char* ci = "max_success=100 max_size=40 seed=20261217";
#else
    const char* ci = "max_success=1000 max_size=40 seed=20261217";
#endif
    if (!std::getenv("RC_PARAMS"))
        setenv("RC_PARAMS", std::getenv("CI") ? ci : "max_success=50 max_size=40", 1);
    QApplication app(argc, argv);
    // The program's log is no part of what is checked, and would drown the report.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg)
            std::cerr << text.toStdString() << std::endl;
    });
    const bool ok = rc::check("the parameter record's intake keeps its rules in every order of events", [] {
        const bool fits = *rc::gen::arbitrary<bool>();
        World world(fits);
        Model model;
        const auto acts = *rc::state::gen::commands(model, &anAct);
        rc::state::runAll(acts, model, world);
        world.leave();
        world.checkQuiet();
        RC_ASSERT(world.report() == std::string());
    });
    return ok ? 0 : 1;
}
