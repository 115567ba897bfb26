// The user's acts and the unit's behaviours, as commands on the World: drawn by the property test,
// replayed by name in the plain one.
#pragma once

#include "property/intakeworld.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>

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
    Wait,        // a: ticks, past the give-up time where a % 8 == 7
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
    Activate,    // a: on, b: 1 off with the text cursor left where it is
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
        // Keys, drags and clicks reach only the window the user works in (a click in another
        // window makes it the active one first); only the wheel turns a control in a window that
        // is not active.
        const bool keysOrClicks = kind == Typed || kind == Arrows || kind == Dragged || kind == ListChoice
                                  || kind == AutoLight || kind == Restore || kind == FactoryReset
                                  || kind == DefaultPlan || kind == Backup;
        RC_PRE(m.active || !keysOrClicks);
        const std::string key = fields[field()].key;
        const bool list = key == "Filter_1" || key == "Theater";
        if (kind == ListChoice)
            RC_PRE(list);
        if (kind == Typed || kind == Arrows || kind == Wheel)
            RC_PRE(!list && *fields[field()].spin);
        if (kind == Dragged)
            RC_PRE(*fields[field()].slider);
        // A start steps by the part the cursor is in, wrapping at its bounds: typed only here.
        RC_PRE(!isStart(field()) || (kind != Arrows && kind != Wheel));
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
            m.active = a % 2 != 0; // as perform reads it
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
            // One wait in eight outlasts the time after which a lost answer is given up.
            w.tick(std::abs(a) % 8 == 7 ? 1000 + std::abs(a) % 300 : std::abs(a) % 300 + 1);
            break;
        case Typed:
        case Arrows:
        case Wheel: {
            // The user sees what the box shows: what the model holds of the working copy.
            if (!w.viewShown(f) && !(kind == Typed && !isStart(f)))
                break;
            // A box held to a partner the model cannot tell the controls' showing of.
            if (partnerOf(f) >= 0 && w.showingUnknown(partnerOf(f)))
                break;
            w.goTo(fd.page);
            lightByHand(w, f);
            // The grid shows the slot's fields once the slot is chosen.
            if (fd.slot >= 0)
                chooseSlot(w, fd.slot, false);
            const auto from = w.viewShown(f);
            QWidget* ctl = w.control(fd.spin);
            if (!ctl->isEnabled())
                break;
            w.reveal(ctl);
            if (kind == Wheel) {
                QPointer<QWidget> was = w.editing;
                const int notch = b % 2 ? 1 : -1;
                const int start = was == ctl && w.editValue ? shownOf(f, *w.editValue) : *from;
                // The user sees whether the form moved under the pointer instead.
                QScrollArea* area = nullptr;
                for (QWidget* p = ctl->parentWidget(); p && !area; p = p->parentWidget())
                    area = qobject_cast<QScrollArea*>(p);
                const auto scrolled = [area] {
                    return area ? std::make_pair(area->verticalScrollBar()->value(), area->horizontalScrollBar()->value())
                                : std::make_pair(0, 0);
                };
                const auto before = scrolled();
                QWidget* under = ctl->window()->childAt(ctl->mapTo(ctl->window(), ctl->rect().center()));
                const bool over = under && (under == ctl || ctl->isAncestorOf(under));
                w.focusMayMove([&] { onscreen::wheelOver(ctl, notch); });
                if (w.focusOn(ctl) && over && scrolled() == before) {
                    const int to = w.boxHolds(f, std::clamp(start + notch, fd.low, fd.high));
                    if (w.editing == ctl)
                        w.editValue = to == *from ? std::optional<int>() : std::optional<int>(fromShown(f, to));
                    else
                        w.begin(f, ctl, to == start ? std::optional<int>() : std::optional<int>(fromShown(f, to)));
                }
                break;
            }
            if (kind == Typed && isStart(f)) {
                // Left out when the time field's typing is known to go wrong, to look past it.
                if (std::getenv("INTAKE_UNTYPED_TIMES"))
                    break;
                typeTime(w, f, ctl, from);
                break;
            }
            const bool same = w.editing == ctl;
            const std::optional<int> pending = w.editValue;
            enter(w, ctl);
            if (same && w.editing == ctl)
                w.editValue = pending;
            if (kind == Typed) {
                const int v = w.boxHolds(f, drawn(w, f));
                w.begin(f, ctl, fromShown(f, v));
                auto* spin = qobject_cast<QAbstractSpinBox*>(ctl);
                spin->selectAll();
                QTest::keyClicks(ctl, QString::number(v));
            } else {
                const int steps = std::abs(b) % 4 + 1;
                const int start = w.editing == ctl && w.editValue ? shownOf(f, *w.editValue) : *from;
                int to = start;
                for (int i = 0; i < steps; ++i)
                    to = w.boxHolds(f, std::clamp(to + (c % 2 ? -1 : 1), fd.low, fd.high));
                w.begin(f, ctl, to == *from ? std::optional<int>() : std::optional<int>(fromShown(f, to)));
                for (int i = 0; i < steps; ++i)
                    QTest::keyClick(ctl, c % 2 ? Qt::Key_Down : Qt::Key_Up);
            }
            if (c == 0)
                w.leave();
            break;
        }
        case Dragged: {
            w.leave();
            const auto from = w.viewShown(f);
            if (!from || w.pairOutOfOrder(f))
                break;
            w.goTo(fd.page);
            if (std::string(fd.key) == "Illumination" && *from == Auto)
                break; // its slider is off under the automatic light
            auto* slider = qobject_cast<QSlider*>(w.control(fd.slider));
            if (!slider->isEnabled())
                break;
            w.reveal(slider);
            w.leave();
            const int dx = b % 120 - 60;
            const QRect handle = handleAt(slider, *from);
            // The slider stops at its partner's bound as the controls show the partner, as a box
            // does: before the window's first record a green/yellow one holds at its lowest.
            const int to = w.boxHolds(f, dragged(slider, handle, dx));
            QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
            const QPoint end = handle.center() + (slider->orientation() == Qt::Horizontal ? QPoint(dx, 0) : QPoint(0, dx));
            commitpage::mouseMoveHeld(slider, end);
            QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
            // A release where the slider stood changes nothing.
            if (to != *from)
                w.act(f, fromShown(f, to));
            break;
        }
        case ListChoice: {
            w.leave();
            // A row the list already shows changes nothing, though a restore not yet shown differs.
            const auto from = w.viewShown(f);
            if (!from)
                break;
            w.goTo(fd.page);
            w.leave();
            auto* list = qobject_cast<QComboBox*>(w.control(fd.spin));
            const int row = std::abs(b) % list->count();
            list->setCurrentIndex(row);
            if (row != *from)
                w.act(f, row);
            break;
        }
        case AutoLight: {
            const int light = fieldIndex("Illumination");
            w.leave();
            const auto from = w.viewShown(light);
            if (!from)
                break;
            w.goTo("displays");
            w.leave();
            const bool on = a % 2 != 0;
            if ((*from == Auto) != on) {
                const int slider = w.lightSlider;
                w.bench.w<QCheckBox>("checkBoxAutoAmbientLight")->click();
                w.act(light, on ? Auto : slider);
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
            Record param = w.unitRec;
            setValueIn(param.data(), f, c % 2 ? outsideValue(param.data(), f, b) : validValue(param.data(), f, b));
            if (c % 4 == 2)
                K7param::setLeqTime(param.data(), 2, uint8_t(b % 70)); // a field no control here reaches
            if (c % 4 == 3)
                K7param::setLevelCorrection(param.data(), 1, K7param::DefaultTemplateRow, 0, int8_t(-(b % 31)));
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
                w.actRecord(param.data());
            break;
        }
        case FactoryReset: {
            w.leave();
            const bool confirmed = a % 2 != 0;
            const bool twice = confirmed && b % 3 == 1;
            if (confirmed && c % 2)
                w.unit()->delayNextReply(CmdFactoryParameters, 150); // a unit slow to answer
            for (int ask = 0; ask < (twice ? 2 : 1); ++ask) {
                w.boxes.answerNextWith(confirmed ? QMessageBox::Ok : QMessageBox::Cancel);
                w.bench.w<QPushButton>("pushButtonDefaultParameters")->click();
                // Asked: whether the unit carries it out shows when the request reaches it.
                if (confirmed) {
                    w.resetsAsked.push_back(++w.acts);
                    w.showAgain();
                }
                QCoreApplication::processEvents();
            }
            break;
        }
        case DefaultPlan: {
            w.leave();
            w.goTo("timeslots");
            w.boxes.answerNextWith(QMessageBox::Ok);
            const int boxes = w.boxes.count();
            w.bench.w<QPushButton>("pushButtonDefaultTimeSlots")->click();
            // Before the program has taken a record of the unit the working copy holds no plan of
            // the unit's: the plan is refused, with a box, and nothing changes.
            if (!w.programRec) {
                if (w.boxes.count() != boxes + 1 || w.boxes.boxes().last().icon != QMessageBox::Critical)
                    w.fail("the default plan was taken before the program had the unit's record");
                break;
            }
            // The template's slots into every day, start words whole, as the working copy holds them.
            using namespace K7param;
            Record view{};
            for (size_t i = 0; i < K7paramSize; ++i)
                view[i] = w.viewByte(i).value_or(0);
            for (int g = 0; g < FieldCount; ++g)
                if (const auto v = w.view(g))
                    setValueIn(view.data(), g, *v);
            Record plan = view;
            for (int row = 0; row < DefaultTemplateRow; ++row)
                for (int slot = 0; slot < 3; ++slot) {
                    setTimeSlotStart(plan.data(), row, slot, timeSlotStart(view.data(), DefaultTemplateRow, slot));
                    for (int d = 0; d < Displays; ++d)
                        setLevelCorrection(plan.data(), d, row, slot, levelCorrection(view.data(), d, DefaultTemplateRow, slot));
                }
            ++w.acts;
            for (int g = 0; g < FieldCount; ++g)
                if (fields[g].slot >= 0)
                    w.unsent[g].push_back({valueIn(plan.data(), g), w.acts, false});
            for (int row = 0; row < DefaultTemplateRow; ++row)
                for (int slot = 0; slot < 3; ++slot) {
                    std::vector<size_t> at;
                    for (size_t i = 0; i < 4; ++i)
                        at.push_back(48 + 16 * size_t(row) + 4 * size_t(slot) + i);
                    for (size_t d = 0; d < size_t(Displays); ++d)
                        at.push_back(176 + 32 * d + 4 * size_t(row) + size_t(slot));
                    for (size_t i : at)
                        if (otherBits()[i])
                            w.actBits(i, plan[i]);
                }
            // The grid shows its slot anew, with the plan's bounds.
            w.showSlot();
            break;
        }
        case Backup: {
            w.leave();
            const bool due = !w.resetsAsked.empty() || w.resetRecordDue >= 0;
            const QString name = w.dir.filePath(QStringLiteral("backup.s89"));
            QFile::remove(name);
            k7test::FileDialogAnswerer dialogs;
            dialogs.answerNextWith(name);
            w.bench.w<QPushButton>("pushButtonSaveSettings")->click();
            QFile file(name);
            if (dialogs.count() == 0 || !file.open(QIODevice::ReadOnly))
                break; // refused before the dialog
            if (due) {
                w.fail("a backup was written while a factory reset's record was due");
                break;
            }
            if (!w.recordSeen) {
                w.fail("a backup was written before the unit's first record");
                break;
            }
            const QByteArray bytes = file.readAll();
            if (bytes.size() < 363) {
                w.fail("the backup file is " + std::to_string(bytes.size()) + " bytes");
                break;
            }
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + 3;
            for (int g = 0; g < FieldCount; ++g) {
                const UserAct* act = w.standing(g);
                const int v = valueIn(p, g);
                const bool ok = act ? v == act->value || v == w.heldInWrite(g, *act, p)
                                          || (act->maybeCarried && v == valueIn(w.unitRec.data(), g))
                                    : v == *w.view(g);
                if (!ok)
                    w.fail(std::string("the backup holds ") + fields[g].key + " " + std::to_string(v) + ", the working copy "
                           + std::to_string(*w.view(g)));
            }
            for (size_t i = 0; i < K7paramSize; ++i)
                if (otherBits()[i] && (p[i] & otherBits()[i]) != (*w.viewByte(i) & otherBits()[i])
                    && !(!w.unsentBits[i].empty() && w.unsentBits[i].back().maybeCarried
                         && (p[i] & otherBits()[i]) == (w.unitRec[i] & otherBits()[i])))
                    w.fail("the backup holds byte " + std::to_string(i) + " " + std::to_string(p[i] & otherBits()[i])
                           + ", the working copy " + std::to_string(*w.viewByte(i) & otherBits()[i]));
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
                w.unit()->delayNextReply(commandOf(a), std::abs(b) % 600 + 20);
            break;
        case Refuse:
            if (w.unit() && commandOf(a) != CmdGetParameters) {
                w.unit()->answerWithStatus(commandOf(a), sim::AppUnit::StatusBadRequest);
                w.armed().refuse[commandOf(a)] = true;
            }
            break;
        case Lose:
            if (w.unit()) {
                w.unit()->dropNextReply(commandOf(a));
                w.armed().drop[commandOf(a)] = true;
            }
            break;
        case Unasked: {
            // Sent between writes, so that no write of the program's is on its way meanwhile; an
            // edit under way stays, and takes the record's bounds.
            w.quiet();
            // A change to the value the unit holds has reached it, and the acts before it with it:
            // the unit's own change stands over them.
            for (int g = 0; g < FieldCount; ++g)
                if (!w.unsent[g].empty() && w.unsent[g].back().value == valueIn(w.unitRec.data(), g))
                    while (!w.unsent[g].empty() && !w.setAside(w.unsent[g].back()))
                        w.unsent[g].pop_back();
            uint8_t* p = w.unit()->params().data();
            setValueIn(p, f, c % 2 ? outsideValue(p, f, b) : validValue(p, f, b));
            w.unitSends();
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
            // Off: the user clicks elsewhere in the window first, or goes straight to another
            // window, the focus staying where it was; losing it with the activation commits.
            if (a % 2 == 0 && b % 2 == 0)
                w.leave();
            w.activate(a % 2 != 0);
            break;
        }
        QCoreApplication::processEvents();
        // A box the program showed (a restore's, a reset's, an error's) gives the activation
        // back to the window as it closes, as the window system does.
        if (w.active && QApplication::activeWindow() != w.bench.window.get())
            w.activate(true);
    }

    // Into a box as a person gets there: Tab, which selects its text, or a click and select-all.
    void enter(World& w, QWidget* ctl) const
    {
        QWidget* text = ctl->findChild<QLineEdit*>();
        if (b % 5 == 2 && text && w.editing != ctl) {
            w.focusMayMove([&] { QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center()); });
            QTest::keyClick(ctl, Qt::Key_A, Qt::ControlModifier);
        } else {
            w.focusMayMove([&] {
                ctl->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
            });
        }
    }

    // A start time typed as people type one: entered by Tab or by a click on a part, the parts
    // apart by Tab, by a colon (which takes Shift) or not at all; an hour no day has is not taken.
    void typeTime(World& w, int f, QWidget* ctl, std::optional<int> from) const
    {
        auto* time = qobject_cast<QTimeEdit*>(ctl);
        const bool withSeconds = time->displayFormat().contains(QLatin1String("ss"));
        const int k = std::abs(b);
        const int entry = k / 100000 % 3; // 0 Tab, 1 a click on the hours, 2 on the minutes
        const int form = k / 10000 % 3;   // 0 Tab between the parts, 1 colons, 2 digits alone
        const int h = k % 28, m = k / 28 % 60, s = k / 7 % 60;
        const bool seconds = withSeconds && k / 1000 % 2;
        const bool beyond = h >= 24;
        QStringList parts;
        int first = 0; // 0 hours, 1 minutes
        if (entry == 2 && !beyond) {
            first = 1;
            parts << QString::number(m).rightJustified(2, '0');
        } else {
            parts << QString::number(h).rightJustified(2, '0');
            if (!beyond)
                parts << QString::number(m).rightJustified(2, '0');
        }
        if (seconds && !beyond)
            parts << QString::number(s).rightJustified(2, '0');
        // Entered anew: a field the cursor is already in is left first.
        w.leave();
        // Keys go to the active window: the user types once the window is active again (after a
        // box, say), as it becomes when clicked.
        if (QApplication::activeWindow() != ctl->window())
            w.focusMayMove([&] {
                QApplication::setActiveWindow(ctl->window());
                QCoreApplication::processEvents();
            });
        if (w.focusOn(ctl)) {
            w.bench.w<QWidget>("pushButtonHome")->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        }
        from = w.viewShown(f);
        if (!from)
            return;
        if (entry == 0) {
            w.focusMayMove([&] {
                ctl->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
            });
        } else {
            w.focusMayMove([&] { clickOnPart(ctl, first); });
        }
        // What the typed parts mean: the others keep what the field shows.
        int value = *from;
        const int hh = first == 0 ? h : value / 3600;
        const int mm = first == 0 && parts.size() < 2 ? value / 60 % 60 : m;
        const int ss = seconds ? s : value % 60;
        w.begin(f, ctl, beyond ? std::optional<int>() : std::optional<int>(hh * 3600 + mm * 60 + ss));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                if (form == 0)
                    QTest::keyClick(ctl, Qt::Key_Tab);
                else if (form == 1)
                    QTest::keyClick(ctl, ':', Qt::ShiftModifier);
            }
            QTest::keyClicks(ctl, parts[i]);
        }
        if (c != 0)
            return;
        const bool atLastPart = (seconds || !withSeconds) && !beyond;
        if (form == 0 && atLastPart) {
            // Tab from the last part leaves the field.
            QPointer<QWidget> was = w.editing;
            QTest::keyClick(ctl, Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (w.editing == was && !w.focusOn(ctl))
                w.commitEdit();
        }
        w.leave();
    }

    // A click on a part of a time field: on its hours (0) or its minutes (1), where the text shows them.
    static void clickOnPart(QWidget* ctl, int part)
    {
        auto* text = ctl->findChild<QLineEdit*>();
        const QString shown = text->text();
        int at = 0;
        for (int i = 0; i < part; ++i)
            at = shown.indexOf(QLatin1Char(':'), at) + 1;
        int end = shown.indexOf(QLatin1Char(':'), at);
        if (end < 0)
            end = shown.size();
        const QFontMetrics metrics(text->font());
        QRect area = text->contentsRect().marginsRemoved(text->textMargins());
        area.adjust(2, 0, -2, 0);
        const int width = metrics.horizontalAdvance(shown);
        const Qt::Alignment align = QStyle::visualAlignment(text->layoutDirection(), text->alignment());
        const int left = align & Qt::AlignRight ? area.right() - width : align & Qt::AlignHCenter ? area.center().x() - width / 2 : area.left();
        const int x = left + (metrics.horizontalAdvance(shown.left(at)) + metrics.horizontalAdvance(shown.left(end))) / 2;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        QCoreApplication::processEvents();
    }

    // A value for a box: across its range, or next to its partner's bound.
    int drawn(World& w, int f) const
    {
        const int low = fields[f].low, high = fields[f].high;
        const int partner = partnerOf(f);
        if (partner >= 0 && c % 3 != 1)
            if (const auto bound = w.viewShown(partner))
                return std::clamp(*bound + std::abs(b) % 7 - 3, low, high);
        return low + std::abs(b) % (high - low + 1);
    }

    // Where the handle of a slider showing value is drawn.
    static QRect handleAt(const QSlider* slider, int value)
    {
        const QStyleOptionSlider opt = commitpage::sliderOption(slider, value);
        return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    }
    // The value a slider's handle dragged by pixels stands for, as the style maps a position.
    static int dragged(const QSlider* slider, const QRect& handle, int pixels)
    {
        const QStyleOptionSlider opt = commitpage::sliderOption(slider, slider->minimum());
        const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, slider);
        const bool across = slider->orientation() == Qt::Horizontal;
        const int length = across ? handle.width() : handle.height();
        const int low = across ? groove.x() : groove.y();
        const int high = (across ? groove.right() : groove.bottom()) - length + 1;
        const int pos = (across ? handle.x() : handle.y()) + pixels;
        return QStyle::sliderValueFromPosition(slider->minimum(), slider->maximum(), pos - low, high - low, opt.upsideDown);
    }

    // The illumination is set by hand with the automatic box off, as the user must.
    static void lightByHand(World& w, int f)
    {
        if (std::string(fields[f].key) != "Illumination")
            return;
        // Before the new unit's record the check box shows what it showed for the unit before.
        const auto shown = w.programRec ? w.viewShown(f) : w.shownRaw(f);
        if (shown != std::optional<int>(Auto))
            return;
        w.leave();
        const int slider = w.lightSlider;
        w.bench.w<QCheckBox>("checkBoxAutoAmbientLight")->click();
        w.act(f, slider);
    }

    static void chooseSlot(World& w, int slot, bool byWheel)
    {
        auto* list = w.bench.w<QComboBox>("comboBoxSelectTimeSlot");
        if (w.slotShown == slot)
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
        w.showSlot();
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
