// The window and the simulated units as a user and the unit meet them, with what must hold of the
// parameter record the unit is sent: every user act and unit behaviour is a command of its own,
// so the property test draws their orders and the plain test replays the orders it found.
#pragma once

#include "commitwidgets/commitpage.h"
#include "commitwidgets/sliderhandle.h"
#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "support/boxanswerer.h"
#include "support/filedialoganswerer.h"
#include "support/windowbench.h"

#include "mainwindow/settingsbackupfile.h"
#include "protocol/bcdtime.h"
#include "protocol/commands.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace intake {

using namespace windowbench;

// ---- The fields the commands reach, each with its controls and its value in the unit's terms.

struct Field {
    const char* key;
    const char* page;
    const char* spin;   // empty for none
    const char* slider; // empty for none
    int slot;           // time-slot fields: the slot the grid shows; -1 for the others
};

inline const Field fields[] = {
    {"GrYe_2", "displays", "spinBoxGrYe_2", "horizontalSliderGrYe_2", -1},
    {"YeRd_2", "displays", "spinBoxYeRd_2", "horizontalSliderYeRd_2", -1},
    {"GrYe_4", "displays", "spinBoxGrYe_4", "horizontalSliderGrYe_4", -1},
    {"YeRd_4", "displays", "spinBoxYeRd_4", "horizontalSliderYeRd_4", -1},
    {"Leq_1", "displays", "spinBoxLeq_1", "horizontalSliderLeq_1", -1},
    {"Filter_1", "displays", "comboFilter_1", "", -1},
    {"Illumination", "displays", "spinBoxDisplayIllumination", "horizontalSliderDisplayIllumination", -1},
    {"SanctionDelay", "circuitbreaker", "spinBoxSanctionDelay", "horizontalSliderSanctionDelay", -1},
    {"SanctionTime", "circuitbreaker", "spinBoxSanctionTime", "horizontalSliderSanctionTime", -1},
    {"Theater", "circuitbreaker", "comboBoxTheaterMode", "", -1},
    {"MicCorrection", "calibration", "spinBoxMicrophoneCorrection", "horizontalSliderMicrophoneCorrection", -1},
    {"Eq_5", "calibration", "", "EqSlider_5", -1},
    {"Reduction_1/0", "timeslots", "spinBoxReduction_1", "", 0},
    {"Reduction_1/1", "timeslots", "spinBoxReduction_1", "", 1},
    {"Reduction_1/2", "timeslots", "spinBoxReduction_1", "", 2},
    {"Start_1/0", "timeslots", "timeEditor_1", "", 0},
    {"Start_1/1", "timeslots", "timeEditor_1", "", 1},
    {"Start_1/2", "timeslots", "timeEditor_1", "", 2},
};
constexpr int FieldCount = int(std::size(fields));

inline int fieldIndex(const std::string& key)
{
    for (int i = 0; i < FieldCount; ++i)
        if (key == fields[i].key)
            return i;
    qFatal("no field %s", key.c_str());
}

// A field's value in a record, as its control shows it (illumination above 100 is automatic, 255).
inline int valueIn(const uint8_t* p, int f)
{
    using namespace K7param;
    const std::string key = fields[f].key;
    const int slot = fields[f].slot;
    if (key == "GrYe_2") return greenYellow(p, 1);
    if (key == "YeRd_2") return yellowRed(p, 1);
    if (key == "GrYe_4") return ledBarGreenYellow(p);
    if (key == "YeRd_4") return ledBarYellowRed(p);
    if (key == "Leq_1") return leqTime(p, 0);
    if (key == "Filter_1") return weighting(p, 0);
    if (key == "Illumination") return illumination(p) > 100 ? 255 : illumination(p);
    if (key == "SanctionDelay") return breakerDelay(p) / BreakerTicksPerSecond;
    if (key == "SanctionTime") return breakerTime(p) / BreakerTicksPerSecond;
    if (key == "Theater") return theaterMode(p);
    if (key == "MicCorrection") return int(micCorrection(p));
    if (key == "Eq_5") return int(eqBand(p, 4)) - EqBandZero;
    if (key.rfind("Reduction", 0) == 0) return levelCorrection(p, 0, 0, slot);
    return QTime(0, 0).secsTo(BcdTime::toTime(timeSlotStart(p, 0, slot)));
}

inline void setValueIn(uint8_t* p, int f, int v)
{
    using namespace K7param;
    const std::string key = fields[f].key;
    const int slot = fields[f].slot;
    if (key == "GrYe_2") setGreenYellow(p, 1, uint8_t(v));
    else if (key == "YeRd_2") setYellowRed(p, 1, uint8_t(v));
    else if (key == "GrYe_4") setLedBarGreenYellow(p, uint8_t(v));
    else if (key == "YeRd_4") setLedBarYellowRed(p, uint8_t(v));
    else if (key == "Leq_1") setLeqTime(p, 0, uint8_t(v));
    else if (key == "Filter_1") setWeighting(p, 0, uint8_t(v));
    else if (key == "Illumination") setIllumination(p, uint16_t(v));
    else if (key == "SanctionDelay") setBreakerDelay(p, uint16_t(v * BreakerTicksPerSecond));
    else if (key == "SanctionTime") setBreakerTime(p, uint16_t(v * BreakerTicksPerSecond));
    else if (key == "Theater") setTheaterMode(p, uint8_t(v));
    else if (key == "MicCorrection") setMicCorrection(p, float(v));
    else if (key == "Eq_5") setEqBand(p, 4, uint8_t(v + EqBandZero));
    else if (key.rfind("Reduction", 0) == 0) setLevelCorrection(p, 0, 0, slot, int8_t(v));
    else setTimeSlotStart(p, 0, slot, BcdTime::withTime(timeSlotStart(p, 0, slot), v / 3600, v / 60 % 60, v % 60));
}

// A value within the field's rules, from a drawn number. A slot starts between its neighbours in
// record p, as the grid keeps a day's slots: from 00:01 to 23:59, a minute apart at least.
inline int validValue(const uint8_t* p, int f, int pick)
{
    const std::string key = fields[f].key;
    const auto in = [&](int low, int high) { return low + std::abs(pick) % (high - low + 1); };
    if (key.rfind("GrYe", 0) == 0) return in(30, 69); // below any yellow/red
    if (key.rfind("YeRd", 0) == 0) return in(111, 130);
    if (key == "Leq_1") return in(1, 60);
    if (key == "Filter_1") return in(0, 2);
    if (key == "Illumination") return in(10, 100);
    if (key.rfind("Sanction", 0) == 0) return in(1, 360);
    if (key == "Theater") return in(0, 2);
    if (key == "MicCorrection") return in(-12, 12);
    if (key == "Eq_5") return in(-12, 12);
    if (key.rfind("Reduction", 0) == 0) return in(-30, 0);
    const int slot = fields[f].slot;
    const auto minute = [&](int s) { return QTime(0, 0).secsTo(BcdTime::toTime(K7param::timeSlotStart(p, 0, s))) / 60; };
    const int low = slot == 0 ? 1 : minute(slot - 1) + 1;
    const int high = slot == 2 ? 23 * 60 + 59 : minute(slot + 1) - 1;
    return (low <= high ? in(low, high) : minute(slot)) * 60;
}

// The threshold a field is held against: green/yellow below yellow/red; -1 for none.
inline int partnerOf(int f)
{
    const std::string key = fields[f].key;
    if (key.rfind("GrYe", 0) == 0) return fieldIndex("YeRd" + key.substr(4));
    if (key.rfind("YeRd", 0) == 0) return fieldIndex("GrYe" + key.substr(4));
    return -1;
}
inline bool isGreenYellow(int f) { return std::string(fields[f].key).rfind("GrYe", 0) == 0; }

// ---- The last act on each field: what the unit must hold once all is quiet.

struct Expectation {
    bool known = false; // false: whatever the unit holds (a refused write, nothing yet)
    int value = 0;
    long act = 0;       // order of the act, to hold the later of two thresholds to the other
};

class World : public QObject {
public:
    explicit World(bool fits) : size(fits ? QSize(1920, 1061) : QSize(1366, 705)), other(L"K7SIM0002")
    {
        // Display 2 near the factory yellow/red, so a reset lowers its partner under it.
        uint8_t* a = bench.unit().params().data();
        K7param::setGreenYellow(a, 1, 60);
        K7param::setYellowRed(a, 1, 110);
        K7param::setLedBarGreenYellow(a, 70);
        K7param::setLedBarYellowRed(a, 100);
        K7param::setBreakerDelay(a, 13 * K7param::BreakerTicksPerSecond);
        uint8_t* b = other.app().params().data();
        K7param::setLeqTime(b, 0, 44);
        K7param::setGreenYellow(b, 1, 50);
        K7param::setYellowRed(b, 1, 75);
        K7param::setTheaterMode(b, 1);
        K7param::setLevelCorrection(b, 0, 0, 1, -12);
        openWindow();
        plug(&bench.device);
        quiet();
    }
    ~World() override
    {
        if (bench.window)
            bench.window->hide();
    }

    // ---- The bench, the units, the window.
    Bench bench;
    QSize size;
    sim::Unit other;
    sim::Unit* plugged = nullptr;
    QWidget elsewhere; // another program's window, that takes the activation
    bool active = true;
    k7test::BoxAnswerer boxes;
    QTemporaryDir dir;
    std::string page;
    int slotShown = 0;

    sim::AppUnit* unit() { return plugged ? &plugged->app() : nullptr; }

    // ---- The edit under way, if any.
    QPointer<QWidget> editing;
    int editField = -1;
    QVariant editFrom;

    // ---- What the properties found broken, one line each.
    std::vector<std::string> broken;
    void fail(const std::string& what)
    {
        if (std::find(broken.begin(), broken.end(), what) == broken.end())
            broken.push_back(what);
    }

    // ---- The model.
    Expectation expect[FieldCount];
    long acts = 0;

    void act(int f, int value)
    {
        const int partner = partnerOf(f);
        if (partner >= 0) {
            // Held to the bound the partner sets now: the partner's last act, else what the unit holds.
            const int bound = expect[partner].known ? expect[partner].value
                              : unit()                 ? valueIn(unit()->params().data(), partner)
                                                       : value;
            value = isGreenYellow(f) ? std::min(value, bound - 1) : std::max(value, bound + 1);
        }
        expect[f] = {true, value, ++acts};
    }
    void actAll(const uint8_t* record)
    {
        for (int f = 0; f < FieldCount; ++f)
            expect[f] = {true, valueIn(record, f), ++acts};
    }

    // ---- Per connection: where its requests began, and the request counts at which the program
    // had a record of the unit's (or a refused reset) in hand.
    size_t connectionStart = 0;
    size_t seen = 0;
    std::vector<size_t> recordsAt;
    std::vector<size_t> resetsAt;
    bool refuseArmed[256] = {};
    // Confirmed resets on their way to the unit, with the last acts from before each: a reset the
    // unit refuses when it gets there gives the acts it replaced back.
    struct ResetInFlight {
        std::vector<Expectation> before;
        long act;
    };
    std::deque<ResetInFlight> resetsInFlight;

    void openWindow()
    {
        if (!bench.window) {
            bench.window = std::make_unique<MainWindow>();
            bench.app()->setPollUsbEnabled(false);
            bench.boot()->setPollUsbEnabled(false);
        }
        connect(bench.app(), &cApplication::MsgReceived, this, [this](uint cmd, uint8_t* data, uint length) {
            if (!unit())
                return;
            const size_t at = unit()->requests().size();
            if (cmd == CmdGetParameters && length == K7paramSize)
                recordsAt.push_back(at);
            if (cmd == CmdFactoryParameters && length >= 1 && data[0] != 0)
                recordsAt.push_back(at); // refused: the writes held back go on
        });
        bench.window->resize(size);
        bench.window->show();
        bench.w<QWidget>("groupBoxMicEq")->setVisible(true); // as "-cal" shows it
        activate(true);
        page.clear();
        slotShown = 0; // a new window shows the first slot
        editing = nullptr;
    }

    void activate(bool on)
    {
        if (on) {
            QApplication::setActiveWindow(bench.window.get());
            if (!QTest::qWaitForWindowActive(bench.window.get()))
                fail("the window did not become active");
        } else {
            elsewhere.resize(200, 100);
            elsewhere.show();
            QApplication::setActiveWindow(&elsewhere);
            if (!QTest::qWaitForWindowActive(&elsewhere))
                fail("the other window did not become active");
        }
        QCoreApplication::processEvents();
        active = on;
    }

    void plug(sim::Unit* u)
    {
        plugged = u;
        connectionStart = seen = u->app().requests().size();
        recordsAt.clear();
        resetsAt.clear();
        resetsInFlight.clear();
        // A new connection starts from the unit's record: nothing of another unit's is written.
        actAll(u->app().params().data());
        u->plugApplication();
        k7test::tickUntil(bench.app(), [this] { return bench.app()->Connected(); }, 20);
        scan();
    }
    void unplug()
    {
        leave();
        plugged->unplug();
        k7test::tickUntil(bench.app(), [this] { return !bench.app()->Connected(); }, 20);
        plugged = nullptr;
    }

    // ---- Time: every request the unit receives is looked at as it comes.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            k7test::tick(bench.app(), 1);
            scan();
        }
    }

    void scan()
    {
        sim::AppUnit* u = unit();
        if (!u)
            return;
        for (const std::string& b : u->ruleBreaks())
            fail("the unit was sent a record that breaks its rules: " + b);
        u->clearRuleBreaks();
        const auto& requests = u->requests();
        for (; seen < requests.size(); ++seen) {
            const auto& r = requests[seen];
            if (r.command == CmdFactoryParameters) {
                if (!resetsInFlight.empty()) {
                    const ResetInFlight reset = resetsInFlight.front();
                    resetsInFlight.pop_front();
                    if (refuseArmed[CmdFactoryParameters])
                        for (int f = 0; f < FieldCount; ++f)
                            if (expect[f].act <= reset.act)
                                expect[f] = reset.before[size_t(f)];
                }
                refuseArmed[CmdFactoryParameters] = false;
                resetsAt.push_back(seen);
            }
            if (r.command != CmdSetParameters)
                continue;
            const auto before = [&](size_t at) { return at <= seen; };
            if (std::none_of(recordsAt.begin(), recordsAt.end(), before))
                fail("a parameter write went out before the unit's first record of the connection");
            for (size_t reset : resetsAt)
                if (std::none_of(recordsAt.begin(), recordsAt.end(), [&](size_t at) { return at > reset && at <= seen; }))
                    fail("a parameter write went out between a factory reset's request and its record");
            if (refuseArmed[CmdSetParameters] && r.payload.size() == K7paramSize) {
                refuseArmed[CmdSetParameters] = false;
                // Refused: the fields it would have changed show the unit's value from now on.
                for (int f = 0; f < FieldCount; ++f)
                    if (valueIn(r.payload.data(), f) != valueIn(u->params().data(), f))
                        expect[f].known = false;
            }
        }
    }

    // Every answer in, the write-back idle: no parameter request for a while.
    void quiet()
    {
        if (!unit())
            return;
        int still = 0;
        size_t last = unit()->requests().size();
        for (int i = 0; i < 8000 && still < 1200; ++i) {
            tick();
            size_t now = unit()->requests().size();
            bool paramRequest = false;
            for (size_t k = last; k < now; ++k) {
                const int c = unit()->requests()[k].command;
                paramRequest |= c == CmdSetParameters || c == CmdGetParameters || c == CmdFactoryParameters;
            }
            last = now;
            still = paramRequest || unit()->pendingInput() > 0 ? 0 : still + 1;
        }
    }

    // ---- Controls.
    QWidget* control(const char* name) { return *name ? bench.w<QWidget>(name) : nullptr; }

    void goTo(const char* to)
    {
        if (page == to)
            return;
        leave();
        formpages::show(bench, formpages::named(to));
        page = to;
    }
    void reveal(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(w, 10, 10);
                QCoreApplication::processEvents();
                return;
            }
    }

    // What a control shows, in the field's terms. Text typed into a box counts as the box takes it
    // when left, whether or not it has taken it yet.
    int shows(int f, QWidget* w)
    {
        if (std::string(fields[f].key) == "Illumination" && bench.w<QCheckBox>("checkBoxAutoAmbientLight")->isChecked())
            return 255;
        if (auto* time = qobject_cast<QTimeEdit*>(w)) {
            const QString text = taken(time);
            if (!text.isEmpty())
                return QTime(0, 0).secsTo(QTime::fromString(text, time->displayFormat()));
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            QString text = taken(spin);
            if (!text.isEmpty()) {
                text.remove(0, spin->prefix().size()).chop(spin->suffix().size());
                return spin->locale().toInt(text.trimmed());
            }
        }
        const QVariant v = onscreen::shown(w);
        if (v.type() == QVariant::Time)
            return QTime(0, 0).secsTo(v.toTime());
        if (std::string(fields[f].key) == "Theater")
            return qobject_cast<QComboBox*>(w)->currentData().toInt();
        return v.toInt();
    }

    // The text of a box as the box takes it when left: as it stands, or as the box completes it
    // ("1:00:00" for 01:00:00); empty if the box puts back its value instead.
    static QString taken(const QAbstractSpinBox* box)
    {
        QString text = box->text();
        int pos = 0;
        if (box->validate(text, pos) == QValidator::Acceptable)
            return text;
        const QString typed = text;
        box->fixup(text);
        return text != typed && box->validate(text, pos) == QValidator::Acceptable ? text : QString();
    }

    void begin(int f, QWidget* w) { begin(f, w, shows(f, w)); }
    void begin(int f, QWidget* w, int from)
    {
        if (editing != w)
            leave();
        if (!editing) {
            editing = w;
            editField = f;
            editFrom = from;
        }
    }

    // Whether the window's focus is on w (a spin box's is on its line edit), also in a window
    // that is not active.
    bool focusOn(const QWidget* w)
    {
        const QWidget* at = bench.window->focusWidget();
        return at && (at == w || w->isAncestorOf(at));
    }

    // The edit under way is committed: focus goes elsewhere, as a click on the menu does.
    void leave()
    {
        if (!editing)
            return;
        if (!active)
            activate(true);
        const int f = editField;
        const int value = shows(f, editing);
        editing = nullptr;
        bench.w<QWidget>("pushButtonHome")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (value != editFrom.toInt())
            act(f, value);
    }

    // An act that may take the window's focus from the edit under way: a wheel notch over another
    // control that takes the wheel focus, also in a window that is not active, or the focus put
    // on another control. If it does, the edit commits what its control showed before the act; a
    // notch the form takes (it scrolls) leaves the edit as it was.
    template <typename Act>
    void focusMayMove(Act&& user)
    {
        if (!editing) {
            user();
            return;
        }
        const int f = editField;
        const int value = shows(f, editing);
        user();
        if (focusOn(editing))
            return;
        editing = nullptr;
        if (value != editFrom.toInt())
            act(f, value);
    }

    // ---- The checks once all is quiet.
    void checkQuiet()
    {
        quiet();
        sim::AppUnit* u = unit();
        if (!u || recordsAt.empty())
            return;
        const uint8_t* p = u->params().data();
        for (int f = 0; f < FieldCount; ++f) {
            // A field still being edited shows the user's value, not yet the unit's.
            if (f == editField && editing)
                continue;
            const int held = valueIn(p, f);
            if (fields[f].slot < 0 || fields[f].slot == slotShown) {
                for (const char* name : {fields[f].spin, fields[f].slider}) {
                    QWidget* w = control(name);
                    if (!w)
                        continue;
                    const int s = shows(f, w);
                    if (s != held)
                        fail(std::string(name) + " shows " + std::to_string(s) + ", the unit holds " + std::to_string(held));
                }
            }
            Expectation e = expect[f];
            if (!e.known)
                continue;
            const int partner = partnerOf(f);
            if (partner >= 0 && e.act > expect[partner].act) {
                const int bound = expect[partner].known ? expect[partner].value : valueIn(p, partner);
                e.value = isGreenYellow(f) ? std::min(e.value, bound - 1) : std::max(e.value, bound + 1);
            }
            if (held != e.value)
                fail(std::string(fields[f].key) + ": the unit holds " + std::to_string(held) + ", the last act set "
                     + std::to_string(e.value));
        }
    }

    std::string report() const
    {
        std::string out;
        for (const auto& b : broken)
            out += b + "\n";
        return out;
    }
};

} // namespace intake
