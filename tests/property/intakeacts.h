// The user's acts and the unit's behaviours, as commands on the World: drawn by the property test,
// replayed by name in the plain one.
#pragma once

#include "property/intakeworld.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

namespace intake {

// What decides which acts may come next.
struct Model {
    bool plugged = true;
    bool otherPlugged = false; // the unit plugged in is the second one
    bool active = true;
};

enum Kind {
    Wait,        // a: ticks
    Typed,       // a: field, b: value pick, c: 0 leave at once (Tab), else leave later
    Wheel,       // a: field, b: notches
    Arrows,      // a: field, b: steps, c: as Typed
    Dragged,     // a: field, b: pixels
    ListChoice,  // a: field (a list), b: row
    AutoLight,   // a: on
    ChooseSlot,  // a: slot, b: 1 with the wheel over the list
    Leave,
    Restore,     // a: field, b: value pick; the unit's record with that field changed
    FactoryReset,// a: 1 confirmed
    DefaultPlan,
    Backup,
    Reopen,
    AnswerLate,  // a: command, b: polls
    Refuse,      // a: command
    Lose,        // a: command
    Unasked,     // a: field, b: value pick
    Acknowledge, // a: on
    Unplug,
    Plug,        // a: 1 the other unit
    Activate,    // a: on
    KindCount
};

inline const char* kindName(int k)
{
    static const char* names[] = {"wait", "typed", "wheel", "arrows", "dragged", "list", "auto light", "slot",
                                  "leave", "restore", "factory reset", "default plan", "backup", "reopen",
                                  "answer late", "refuse", "lose", "unasked record", "acknowledge", "unplug",
                                  "plug", "activate"};
    return names[k];
}

inline uint8_t commandOf(int a)
{
    const uint8_t cmds[] = {CmdGetParameters, CmdSetParameters, CmdFactoryParameters};
    return cmds[std::abs(a) % 3];
}

struct Act : rc::state::Command<Model, World> {
    int kind = Wait;
    int a = 0, b = 0, c = 0;

    Act() = default;
    Act(int k, int a_, int b_ = 0, int c_ = 0) : kind(k), a(a_), b(b_), c(c_) {}

    int field() const { return std::abs(a) % FieldCount; }

    void checkPreconditions(const Model& m) const override
    {
        const bool needsUnit = kind != Wait && kind != Plug && kind != Activate && kind != AnswerLate
                               && kind != Refuse && kind != Lose && kind != Acknowledge;
        RC_PRE(!needsUnit || m.plugged);
        RC_PRE(kind != Plug || !m.plugged);
        // Keys and the mouse reach only the window the user works in.
        RC_PRE(m.active || (kind != Typed && kind != Arrows && kind != Dragged));
        const std::string key = fields[field()].key;
        const bool list = key == "Filter_1" || key == "Theater";
        if (kind == ListChoice)
            RC_PRE(list);
        if (kind == Typed || kind == Arrows || kind == Wheel)
            RC_PRE(!list && *fields[field()].spin);
        if (kind == Dragged)
            RC_PRE(*fields[field()].slider);
    }

    void apply(Model& m) const override
    {
        if (kind == Unplug)
            m.plugged = false;
        if (kind == Plug) {
            m.plugged = true;
            m.otherPlugged = a != 0;
        }
        if (kind == Activate)
            m.active = a != 0;
        if (kind == Reopen)
            m.active = true;
    }

    void show(std::ostream& os) const override { os << kindName(kind) << "(" << a << ", " << b << ", " << c << ")"; }

    void run(const Model&, World& w) const override { perform(w); }

    void perform(World& w) const
    {
        const int f = field();
        const Field& fd = fields[f];
        switch (kind) {
        case Wait:
            w.tick(std::abs(a) % 300 + 1);
            break;
        case Typed:
        case Arrows:
        case Wheel: {
            w.goTo(fd.page);
            lightByHand(w, f);
            if (fd.slot >= 0)
                chooseSlot(w, fd.slot, false);
            QWidget* ctl = w.control(fd.spin);
            w.reveal(ctl);
            const int from = w.shows(f, ctl);
            if (kind == Wheel) {
                w.focusMayMove([&] { onscreen::wheelOver(ctl, b % 2 ? 1 : -1); });
                if (w.focusOn(ctl))
                    w.begin(f, ctl, from);
            } else {
                w.focusMayMove([&] {
                    ctl->setFocus(Qt::TabFocusReason);
                    QCoreApplication::processEvents();
                });
                w.begin(f, ctl, from);
                if (kind == Typed) {
                    auto* spin = qobject_cast<QAbstractSpinBox*>(ctl);
                    if (auto* time = qobject_cast<QTimeEdit*>(ctl)) {
                        time->setSelectedSection(QDateTimeEdit::HourSection);
                        QTest::keyClicks(ctl, QString::number(std::abs(b) % 24).rightJustified(2, '0'));
                    } else {
                        spin->selectAll();
                        QTest::keyClicks(ctl, QString::number(drawn(w, f, ctl)));
                    }
                } else {
                    for (int i = 0; i < std::abs(b) % 4 + 1; ++i)
                        QTest::keyClick(ctl, c % 2 ? Qt::Key_Down : Qt::Key_Up);
                }
                if (c == 0)
                    w.leave();
            }
            break;
        }
        case Dragged: {
            w.goTo(fd.page);
            lightByHand(w, f);
            auto* slider = qobject_cast<QSlider*>(w.control(fd.slider));
            w.reveal(slider);
            w.leave();
            w.begin(f, slider);
            const QPoint from = commitpage::handleCentre(slider);
            const int before = w.shows(f, slider);
            QTest::mousePress(slider, Qt::LeftButton, {}, from);
            const QPoint to = from + QPoint(b % 120 - 60, 0);
            commitpage::mouseMoveHeld(slider, to);
            QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
            // Only a move is the user's: a release where the slider stood changes nothing, not a
            // restore not yet shown nor a factory reset whose record is due.
            w.editing = nullptr;
            if (w.shows(f, slider) != before)
                w.act(f, w.shows(f, slider));
            break;
        }
        case ListChoice: {
            w.goTo(fd.page);
            w.leave();
            auto* list = qobject_cast<QComboBox*>(w.control(fd.spin));
            const int row = std::abs(b) % list->count();
            if (row != list->currentIndex()) {
                list->setCurrentIndex(row);
                w.act(f, w.shows(f, list));
            }
            break;
        }
        case AutoLight: {
            w.goTo("displays");
            w.leave();
            auto* box = w.bench.w<QCheckBox>("checkBoxAutoAmbientLight");
            if (box->isChecked() != (a % 2 != 0)) {
                box->click();
                w.act(fieldIndex("Illumination"), w.shows(fieldIndex("Illumination"), w.control("spinBoxDisplayIllumination")));
            }
            break;
        }
        case ChooseSlot:
            w.goTo("timeslots");
            chooseSlot(w, std::abs(a) % 3, b % 2 != 0);
            break;
        case Leave:
            w.leave();
            break;
        case Restore: {
            w.leave();
            auto param = w.unit()->params();
            setValueIn(param.data(), f, validValue(param.data(), f, b));
            auto info = w.unit()->info();
            SettingsBackupFile::StampCrcs(param.data(), info.data());
            const QString name = w.dir.filePath(QStringLiteral("restore.s89"));
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(SettingsBackupFile::Encode(param.data(), info.data()));
            file.close();
            k7test::FileDialogAnswerer dialogs;
            dialogs.answerNextWith(name);
            const int boxesBefore = w.boxes.count();
            w.bench.w<QPushButton>("pushButtonLoadSettings")->click();
            if (w.boxes.count() > boxesBefore && w.boxes.boxes().last().title == QStringLiteral("Restored settings"))
                w.actAll(param.data());
            break;
        }
        case FactoryReset: {
            w.leave();
            const bool confirmed = a % 2 != 0;
            w.boxes.answerNextWith(confirmed ? QMessageBox::Ok : QMessageBox::Cancel);
            w.bench.w<QPushButton>("pushButtonDefaultParameters")->click();
            // Whether the unit refuses it shows when the request reaches it.
            const cApplication* link = w.bench.app();
            if (confirmed && (link->IsQueued(CmdFactoryParameters) || link->IsOutstanding(CmdFactoryParameters))) {
                World::ResetInFlight reset{std::vector<Expectation>(std::begin(w.expect), std::end(w.expect)), 0};
                w.actAll(sim::AppUnit::factoryParams().data());
                reset.act = w.acts;
                w.resetsInFlight.push_back(reset);
            }
            break;
        }
        case DefaultPlan: {
            w.leave();
            if (w.recordsAt.empty())
                break;
            w.goTo("timeslots");
            w.boxes.answerNextWith(QMessageBox::Ok);
            w.bench.w<QPushButton>("pushButtonDefaultTimeSlots")->click();
            const uint8_t* p = w.unit()->params().data();
            for (int slot = 0; slot < 3; ++slot) {
                w.act(fieldIndex("Reduction_1/" + std::to_string(slot)), K7param::levelCorrection(p, 0, 7, slot));
                w.act(fieldIndex("Start_1/" + std::to_string(slot)),
                      QTime(0, 0).secsTo(BcdTime::toTime(K7param::timeSlotStart(p, 7, slot))));
            }
            break;
        }
        case Backup: {
            w.leave();
            const QString name = w.dir.filePath(QStringLiteral("backup.s89"));
            QFile::remove(name);
            k7test::FileDialogAnswerer dialogs;
            dialogs.answerNextWith(name);
            w.bench.w<QPushButton>("pushButtonSaveSettings")->click();
            QFile file(name);
            if (dialogs.count() == 0 || !file.open(QIODevice::ReadOnly))
                break; // refused before the dialog
            const QByteArray bytes = file.readAll();
            if (bytes.size() < 363) {
                w.fail("the backup file is " + std::to_string(bytes.size()) + " bytes");
                break;
            }
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + 3;
            for (int g = 0; g < FieldCount; ++g) {
                const Expectation& e = w.expect[g];
                const int partner = partnerOf(g);
                if (!e.known || (partner >= 0 && !w.expect[partner].known))
                    continue;
                if (valueIn(p, g) != e.value)
                    w.fail(std::string("the backup holds ") + fields[g].key + " " + std::to_string(valueIn(p, g))
                           + ", the last act set " + std::to_string(e.value));
            }
            break;
        }
        case Reopen: {
            w.leave();
            w.quiet();
            w.bench.window->hide();
            w.bench.window.reset();
            w.openWindow();
            sim::Unit* u = w.plugged;
            w.plugged->unplug();
            w.plugged = nullptr;
            w.plug(u);
            break;
        }
        case AnswerLate:
            if (w.unit())
                w.unit()->delayNextReply(commandOf(a), std::abs(b) % 280 + 20);
            break;
        case Refuse:
            if (w.unit() && commandOf(a) != CmdGetParameters) {
                w.unit()->answerWithStatus(commandOf(a), sim::AppUnit::StatusBadRequest);
                w.refuseArmed[commandOf(a)] = true;
            }
            break;
        case Lose:
            if (w.unit())
                w.unit()->dropNextReply(commandOf(a));
            break;
        case Unasked: {
            // Sent between writes, so that no write of the program's is on its way meanwhile.
            w.quiet();
            uint8_t* p = w.unit()->params().data();
            const int before = valueIn(p, f);
            const int value = validValue(p, f, b);
            setValueIn(p, f, value);
            // A user's change that had reached the unit gives way; one still pending stays.
            if (!w.expect[f].known || w.expect[f].value == before || (w.editing && w.editField == f))
                w.expect[f] = {true, valueIn(p, f), ++w.acts};
            w.unit()->sendMessage(CmdGetParameters, std::vector<uint8_t>(w.unit()->params().begin(), w.unit()->params().end()));
            w.tick(20);
            break;
        }
        case Acknowledge:
            w.bench.unit().setAcknowledgeRequests(a % 2 != 0);
            w.other.app().setAcknowledgeRequests(a % 2 != 0);
            break;
        case Unplug:
            w.unplug();
            break;
        case Plug:
            w.plug(a ? &w.other : &w.bench.device);
            break;
        case Activate:
            if (a % 2 == 0)
                w.leave();
            w.activate(a % 2 != 0);
            break;
        }
        QCoreApplication::processEvents();
    }

    // A value for a box: across its range, or next to its partner's bound.
    int drawn(World& w, int f, QWidget* ctl) const
    {
        auto* spin = qobject_cast<QSpinBox*>(ctl);
        const int low = spin ? spin->minimum() : 0;
        const int high = spin ? spin->maximum() : 99;
        const int partner = partnerOf(f);
        if (partner >= 0 && c % 3 != 1) {
            const int bound = w.shows(partner, w.control(fields[partner].spin));
            return std::clamp(bound + std::abs(b) % 7 - 3, low, high);
        }
        return low + std::abs(b) % (high - low + 1);
    }

    // The illumination is set by hand with the automatic box off, as the user must.
    static void lightByHand(World& w, int f)
    {
        auto* box = w.bench.w<QCheckBox>("checkBoxAutoAmbientLight");
        if (std::string(fields[f].key) != "Illumination" || !box->isChecked())
            return;
        w.leave();
        box->click();
        w.act(f, w.shows(f, w.control("spinBoxDisplayIllumination")));
    }

    static void chooseSlot(World& w, int slot, bool byWheel)
    {
        auto* list = w.bench.w<QComboBox>("comboBoxSelectTimeSlot");
        if (list->currentIndex() == slot)
            return;
        if (byWheel) {
            // The list takes the focus with the notch, so a grid box left pending commits to the
            // slot it was edited for before the grid shows another.
            w.reveal(list);
            while (list->currentIndex() != slot) {
                const int before = list->currentIndex();
                w.focusMayMove([&] { onscreen::wheelOver(list, list->currentIndex() < slot ? -1 : 1); });
                if (list->currentIndex() == before) {
                    // The form took the notch (it scrolls): the user clicks the list instead.
                    w.leave();
                    list->setCurrentIndex(slot);
                }
            }
        } else {
            w.leave();
            list->setCurrentIndex(slot);
        }
        w.slotShown = slot;
        QCoreApplication::processEvents();
    }
};

using Acts = std::vector<Act>;

inline Acts run(World& w, const Acts& acts)
{
    Model m;
    for (const Act& act : acts) {
        act.perform(w);
        act.apply(m);
    }
    w.leave();
    w.checkQuiet();
    return acts;
}

} // namespace intake
