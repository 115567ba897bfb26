// Orders of events the property test found, and the ones known to go wrong, replayed by name with
// the same acts: each must end with every property holding.

#include "property/intakeacts.h"

using namespace intake;

Q_DECLARE_METATYPE(intake::Acts)

namespace {
int f(const char* key) { return fieldIndex(key); }
} // namespace

class tst_IntakeOrders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { commitpage::initTestCase(); }
    void order_data();
    void order();
};

void tst_IntakeOrders::order_data()
{
    QTest::addColumn<bool>("fits");
    QTest::addColumn<Acts>("acts");
    const int GrYe2 = f("GrYe_2"), YeRd2 = f("YeRd_2");
    // Display 2 at 60/110; the factory's yellow/red is 90.
    QTest::newRow("threshold typed while a factory reset lowers its partner")
        << true << Acts{{AnswerLate, 2, 100}, {FactoryReset, 1}, {Typed, GrYe2, 95, 1}, {Leave, 0}};
    QTest::newRow("threshold typed while a refused raise of its partner is read back")
        << true << Acts{{Typed, YeRd2, 30, 1}, {Leave, 0}, {Wait, 120}, {Refuse, 1}, {Typed, YeRd2, 50, 1}, {Leave, 0},
                        {AnswerLate, 0, 100}, {Typed, GrYe2, 75, 1}, {Wait, 150}, {Leave, 0}};
    QTest::newRow("threshold slider left over a record that lowers its partner")
        << false << Acts{{Arrows, GrYe2, 3, 1}, {Unasked, YeRd2, 0}, {Leave, 0}};
    QTest::newRow("restore while a factory reset's answer is out")
        << true << Acts{{AnswerLate, 2, 200}, {FactoryReset, 1}, {Restore, f("Leq_1"), 7}};
    QTest::newRow("refused factory reset keeps the change not yet sent")
        << true << Acts{{Refuse, 2}, {Typed, f("Leq_1"), 21, 0}, {FactoryReset, 1}};
    QTest::newRow("grid box focused while the slot list turns in a window that is not active")
        << true << Acts{{Arrows, f("Reduction_1/0"), 0, 1}, {Leave, 0}, {Activate, 0}, {Wheel, f("Reduction_1/0"), 1},
                        {ChooseSlot, 1, 1}};
    QTest::newRow("grid box committed as the window goes, the slot list turned, a record")
        << true << Acts{{Arrows, f("Reduction_1/0"), 0, 1}, {Activate, 0, 1}, {ChooseSlot, 1, 1},
                        {Unasked, f("Reduction_1/1"), 3}};
    QTest::newRow("LED bar yellow/red typed in a new window before the record, held at its partner there")
        << false << Acts{{Typed, f("GrYe_4"), 2, 0}, {Reopen, 0}, {Typed, f("YeRd_4"), 0, 0}};
    QTest::newRow("LED bar green/yellow restored over its partner, then the partner stepped")
        << false << Acts{{Restore, f("GrYe_4"), 0, 1}, {Wait, 57}, {Arrows, f("YeRd_4"), 0, 0}};
    // Display 2's green/yellow typed to 107 and queued to go: a reset asked then shows what goes
    // out ahead of it, and a step from there is held to the factory's yellow/red of 90.
    QTest::newRow("threshold stepped after a reset asked behind a write of it")
        << false << Acts{{Typed, GrYe2, 0, 0}, {Wait, 49}, {FactoryReset, 3}, {Arrows, GrYe2, 0, 0}};
    QTest::newRow("threshold stepped once a reset asked behind a write of it has reached the unit")
        << false << Acts{{Typed, GrYe2, 0, 0}, {Wait, 49}, {FactoryReset, 3}, {Wait, 60}, {Arrows, GrYe2, 0, 0}};
    QTest::newRow("factory reset carried out, its answer lost; a threshold typed, a second reset refused")
        << false << Acts{{FactoryReset, 15}, {Lose, 752}, {Wait, 0}, {Refuse, 191}, {Typed, GrYe2, 0, 0}, {FactoryReset, 3}};
    // The LED bar's green/yellow sent by the unit at 111, over its yellow/red of 100, and a record
    // after it: the yellow/red slider stays at 100, and a notch down is held at 112.
    QTest::newRow("wheel on a threshold its partner passed two records ago")
        << true << Acts{{Unasked, f("GrYe_4"), 0, 1}, {Unasked, GrYe2, 0, 0}, {Wheel, f("YeRd_4"), 0, 0}};
    // A reset asked shows the working copy again: the restore's write is in it.
    QTest::newRow("threshold restored and written, a reset asked, then stepped")
        << false << Acts{{Restore, GrYe2, 0, 0}, {Wait, 56}, {FactoryReset, 15}, {Arrows, GrYe2, 0, 0}};
    // The first plan's write, refused, may go out before the second plan or after it.
    QTest::newRow("default plan twice, the first write refused")
        << false << Acts{{Wait, 468}, {Wait, 870}, {Refuse, 4}, {DefaultPlan, 0}, {Wait, 309}, {DefaultPlan, 0}};
    QTest::newRow("threshold typed between two restores, the second of what the unit holds")
        << false << Acts{{Restore, GrYe2, 0, 0}, {Wait, 31}, {Typed, GrYe2, 0, 0}, {Restore, GrYe2, 0, 0}};
    QTest::newRow("theater mode chosen, the other unit plugged in and a restore, chosen again")
        << false << Acts{{Unplug, 0}, {Plug, 1}, {Restore, 0, 0, 0}, {ListChoice, f("Theater"), 0, 0}};
    QTest::newRow("theater mode chosen, a restore not yet shown, the same row chosen again")
        << false << Acts{{ListChoice, f("Theater"), 4, 0}, {Restore, 0, 0, 0}, {ListChoice, f("Theater"), 4, 0}};
    QTest::newRow("default plan twice, the write refused, a backup")
        << false << Acts{{DefaultPlan, 0}, {DefaultPlan, 0}, {Refuse, 562}, {Wait, 57}, {Backup, 0}};
    // In a window opened anew a reset is asked before the unit's first record: there is no record
    // to show, so the green/yellow box keeps its bound of 0 until the record comes.
    QTest::newRow("factory reset asked in a new window before the record, a threshold typed and stepped")
        << false << Acts{{Reopen, 0}, {FactoryReset, 3}, {Typed, f("GrYe_4"), 0, 0}, {Arrows, f("GrYe_4"), 164, 0}};
    QTest::newRow("second control turned in a window that is not active")
        << true << Acts{{Activate, 0}, {Wheel, f("SanctionDelay"), 1}, {Wheel, f("SanctionTime"), 1}, {Wait, 100}};
    QTest::newRow("backup after a factory reset whose record has not come")
        << true << Acts{{Typed, f("Leq_1"), 21, 0}, {Wait, 100}, {AnswerLate, 2, 200}, {FactoryReset, 1}, {Backup, 0}};
    // Found by the property test.
    QTest::newRow("correction typed, then another slot chosen")
        << true << Acts{{Typed, f("Reduction_1/1"), 0, 1}, {ChooseSlot, 0, 15}};
    QTest::newRow("start of the middle slot restored, the first slot shown")
        << false << Acts{{Restore, f("Start_1/1"), 1, 0}};
    QTest::newRow("start of the last slot restored, then its slot chosen")
        << false << Acts{{Restore, f("Start_1/2"), 0, 0}, {ChooseSlot, 2, 0}};
    QTest::newRow("correction of the second slot typed, then the window opened anew")
        << false << Acts{{Typed, f("Reduction_1/1"), 0, 0}, {Reopen, 0}};
    QTest::newRow("threshold slider released where it stood after a restore not yet shown")
        << false << Acts{{Restore, f("GrYe_2"), 0, 0}, {Typed, YeRd2, 0, 0}, {Dragged, GrYe2, 57, 0}};
    // Slot 1 starts at 19:00: 19 Tab 00 is held a minute before it.
    QTest::newRow("start hour typed past the next slot's start")
        << true << Acts{{Typed, f("Start_1/0"), 19, 0}};
    QTest::newRow("start hour left half typed after a box from a button")
        << true << Acts{{FactoryReset, 0}, {Typed, f("Start_1/0"), 19, 0}};
    // Starts typed as keys: 14:33:14 with colons typed with Shift; 03 typed after a click on the
    // minutes; 04 Tab 07 Tab 28 after a click on the hours; 24 is no hour.
    QTest::newRow("start typed with a shifted colon") << true << Acts{{Typed, f("Start_1/0"), 11018, 0}};
    QTest::newRow("start minutes typed after a click on them") << true << Acts{{Typed, f("Start_1/0"), 200005, 0}};
    QTest::newRow("start typed after a click on its hours") << true << Acts{{Typed, f("Start_1/0"), 101000, 0}};
    QTest::newRow("start hour beyond the day") << true << Acts{{Typed, f("Start_1/0"), 24, 0}};
    // 21:00 typed for the second slot while the unit moves the third to 19:01: held at 19:00.
    QTest::newRow("record moves the next slot while a start is typed")
        << true << Acts{{Typed, f("Start_1/1"), 21, 1}, {Unasked, f("Start_1/2"), 0}, {Leave, 0}};
    // Green/yellow 61 before both asks, the theater mode after them.
    QTest::newRow("second factory reset asked while the first is due, the first refused")
        << true << Acts{{Typed, GrYe2, 31, 1}, {Leave, 0}, {Wait, 100}, {Refuse, 2}, {FactoryReset, 1, 1, 1},
                        {ListChoice, f("Theater"), 2}};
    QTest::newRow("second factory reset asked while the first is due, the second refused")
        << true << Acts{{Typed, GrYe2, 31, 1}, {Leave, 0}, {Wait, 100}, {FactoryReset, 1, 1, 1}, {Wait, 10}, {Refuse, 2},
                        {ListChoice, f("Theater"), 2}};
    // A start typed while a factory reset's answer is out: only that start stands over the reset.
    QTest::newRow("start typed while a factory reset's answer is out")
        << true << Acts{{AnswerLate, 2, 100}, {FactoryReset, 1}, {Typed, f("Start_1/0"), 8, 0}};
    // The unit refuses the write of the second start; the first start, typed before the
    // read-back comes, carries only itself.
    QTest::newRow("start typed while a refused start's read-back is out")
        << true << Acts{{Refuse, 1}, {AnswerLate, 0, 200}, {Typed, f("Start_1/1"), 20, 0}, {Wait, 100},
                        {Typed, f("Start_1/0"), 8, 0}};
    // A reset whose answer is lost is given up once its record is asked again: what was set
    // aside for it is gone, and what the user changes next reaches the unit.
    QTest::newRow("change after a factory reset whose answer was lost")
        << true << Acts{{Typed, f("Leq_1"), 20, 0}, {Lose, 2}, {FactoryReset, 1}, {Wait, 299}, {Wait, 299}, {Wait, 299},
                        {Wait, 299}, {Wait, 299}, {ListChoice, f("Theater"), 2}};
    QTest::newRow("refused reset after one whose answer was lost")
        << true << Acts{{Typed, f("Leq_1"), 20, 0}, {Lose, 2}, {FactoryReset, 1}, {Wait, 299}, {Wait, 299}, {Wait, 299},
                        {Wait, 299}, {Wait, 299}, {Refuse, 2}, {FactoryReset, 1}};
    // The Leq time set aside for a reset the unit carried out does not come back with a later
    // reset that it refuses.
    QTest::newRow("reset refused after a reset carried out")
        << true << Acts{{Typed, f("Leq_1"), 20, 0}, {FactoryReset, 1}, {Wait, 100}, {Refuse, 2}, {FactoryReset, 1}};
    // Values no control can show go back as the unit holds them when another field is changed.
    QTest::newRow("Leq time 0 held by the unit") << true << Acts{{Unasked, f("Leq_1"), 1, 1}, {ListChoice, f("Theater"), 2}};
    QTest::newRow("equaliser band at +14 dB held by the unit")
        << true << Acts{{Unasked, f("Eq_5"), 1, 1}, {ListChoice, f("Theater"), 2}};
    QTest::newRow("thresholds out of order held by the unit")
        << true << Acts{{Unasked, GrYe2, 2, 1}, {ListChoice, f("Theater"), 2}};
    QTest::newRow("threshold box stepped before the new window's first record")
        << true << Acts{{Reopen, 0}, {Arrows, GrYe2, 0, 0}};
    // Until the window's first record a green/yellow box has no bound above 0 and holds at its lowest.
    QTest::newRow("green/yellow typed before the new window's first record")
        << true << Acts{{Reopen, 0}, {Typed, GrYe2, 20, 1}, {Leave, 0}};
    // 100 typed over the LED bar's yellow/red of 100 shows 99 at once: the notch down gives 98.
    QTest::newRow("threshold typed over its partner, then turned by the wheel")
        << true << Acts{{Typed, f("GrYe_4"), 193498, 1}, {Wheel, f("GrYe_4"), 0, 0}};
    QTest::newRow("slider pushed against its end before the new window's first record")
        << true << Acts{{Reopen, 0}, {Dragged, f("Leq_1"), 0}};
    QTest::newRow("factory reset confirmed, then refused by the unit when the request reaches it")
        << true << Acts{{FactoryReset, 3}, {Refuse, 380}};
    QTest::newRow("slider released where it stood after a factory reset, before its record")
        << true << Acts{{Unasked, f("YeRd_4"), 96}, {FactoryReset, 3}, {Dragged, f("YeRd_4"), 0}};
    // The read-back of the threshold's write comes while the brightness is turned: the slider
    // keeps the turned value, and the automatic light switched off again gives that back.
    QTest::newRow("automatic light on and off after a brightness turned during a read-back")
        << true << Acts{{Typed, GrYe2, 0, 0}, {Wheel, f("Illumination"), 0, 0}, {Wait, 46}, {AutoLight, 15}, {Wait, 30},
                        {AutoLight, 0}};
    // A write refused by one unit, asked before it was unplugged: the other unit takes the restore.
    QTest::newRow("restore on the other unit after a refusal asked of the first")
        << true << Acts{{Refuse, 1}, {Unplug, 0}, {Plug, 1}, {Restore, GrYe2, 0, 0}};
    // The window made inactive, a threshold typed once it is active again, and another window
    // taken up.
    QTest::newRow("typed after the window was left and taken up again")
        << true << Acts{{Activate, 2}, {Activate, 1}, {Typed, GrYe2, 0, 0}, {Activate, 0}};
    // The second slot's start restored to 07:01 while the first slot is shown; the second slot
    // chosen, its minutes clicked and 11 typed: 07:11.
    QTest::newRow("minutes typed into a start restored, then its slot chosen")
        << true << Acts{{Restore, f("Start_1/1"), 0, 0}, {Typed, f("Start_1/1"), 800000, 0}};
    QTest::newRow("brightness slider left after the automatic light was switched on")
        << true << Acts{{Dragged, f("Illumination"), 0}, {AutoLight, 1}, {Typed, GrYe2, 0, 0}};
    // The unit's record turns the automatic light off with a brightness of 0, under the slider's
    // least: the record's brightness stands, nothing is written.
    QTest::newRow("record of a brightness under the slider's range after the automatic light")
        << true << Acts{{AutoLight, 1}, {Unasked, f("Illumination"), 0, 1}};
    // A new window's brightness slider starts at its least; under the automatic light the record
    // does not move it.
    QTest::newRow("brightness turned in a window opened anew under the automatic light")
        << true << Acts{{AutoLight, 3}, {Reopen, 0}, {Wait, 1}, {Wheel, f("Illumination"), 0, 0}};
    QTest::newRow("threshold typed after a factory reset asked of a unit plugged in anew")
        << true << Acts{{Unplug, 0}, {Plug, 1}, {FactoryReset, 63}, {Typed, GrYe2, 45, 0}};
    // The LED bar's green/yellow typed to 97, a restore not yet shown, the yellow/red dragged
    // down: it stops above 97, as the controls show it.
    QTest::newRow("threshold slider dragged towards its partner after a restore not yet shown")
        << true << Acts{{Typed, f("GrYe_4"), 0, 0}, {Restore, 0, 0, 0}, {Dragged, f("YeRd_4"), 0, 0}};
    // The write of the threshold typed is queued (49) or half sent (54) when the reset is asked:
    // it reaches the unit ahead of the reset's request.
    QTest::newRow("factory reset asked while a threshold's write is queued")
        << false << Acts{{Typed, GrYe2, 0, 0}, {Wait, 49}, {FactoryReset, 765}};
    QTest::newRow("factory reset asked while a threshold's write is half sent")
        << false << Acts{{Typed, GrYe2, 0, 0}, {Wait, 54}, {FactoryReset, 765}};
    // The write of a restore goes out; until its read-back comes the box shows the 107 typed
    // before the restore, and an arrow key steps from there.
    QTest::newRow("arrow key in a box whose restore is written but not yet read back")
        << true << Acts{{Typed, GrYe2, 0, 0}, {Restore, 0, 0, 0}, {Wait, 355, 1}, {Arrows, GrYe2, 0, 0}};
    // The second slot's correction restored to -30 while the first slot is shown; an arrow key in
    // it, the second slot chosen first: -29.
    QTest::newRow("arrow key in a correction restored, its slot chosen")
        << true << Acts{{Restore, f("Reduction_1/1"), 0, 0}, {Arrows, f("Reduction_1/1"), 0, 0}};
    // The unit refuses the reset and the refusal is lost: what was set aside gives way.
    QTest::newRow("factory reset refused, the refusal lost, both told the unit before")
        << true << Acts{{Refuse, 2}, {Lose, 2}, {Typed, GrYe2, 0, 0}, {FactoryReset, 3}};
    QTest::newRow("factory reset refused, the refusal lost, both told the unit after")
        << true << Acts{{Typed, GrYe2, 0, 0}, {FactoryReset, 3}, {Lose, 2}, {Refuse, 2}};
    // The LED bar's green/yellow restored to 111, over its yellow/red, not yet shown: a click into
    // the yellow/red box holds nothing, and 71 typed there is held above 111 as it is committed.
    QTest::newRow("click into a threshold box whose partner's restore is not yet shown")
        << true << Acts{{Restore, f("GrYe_4"), 0, 1}, {Typed, f("YeRd_4"), 5012, 0}};
    // The unit's LED bar at 70/40: green/yellow stays where it stood, yellow/red shows 71, and a
    // step starts from there.
    QTest::newRow("arrow key on a threshold the unit holds under its partner")
        << true << Acts{{Unasked, f("YeRd_4"), 0, 1}, {Arrows, f("YeRd_4"), 0, 0}};
    QTest::newRow("wheel on a threshold restored under its partner")
        << true << Acts{{Restore, f("YeRd_4"), 0, 1}, {Wait, 57}, {Wheel, f("YeRd_4"), 0, 0}};
    // Leq 1 typed, a reset asked and refused: the refusal is on its way when the box is stepped,
    // so the box shows the unit's 10 and the step gives 11, the 1 coming back under it.
    QTest::newRow("arrow key while a reset's refusal is on its way")
        << false << Acts{{Typed, f("Leq_1"), 0, 0}, {FactoryReset, 15}, {Refuse, 2}, {Wait, 0}, {Arrows, f("Leq_1"), 0, 0}};
    // In a window opened anew, before the unit's record: the green/yellow slider stands at its
    // box's 30, so a press on its handle, dragged nowhere, leaves the restore's 60.
    QTest::newRow("threshold slider pressed in a new window before the unit's record")
        << false << Acts{{Reopen, 0}, {Typed, GrYe2, 0, 0}, {Restore, 1, 0, 0}, {Dragged, GrYe2, 0, 0}};
    // The sanction time typed, its write queued, a reset asked, and the same time typed again:
    // the write carries the first, the second stands over the reset.
    QTest::newRow("same value typed again after a reset asked while its first write was queued")
        << false << Acts{{Typed, f("SanctionTime"), 0, 0}, {Wait, 49}, {FactoryReset, 3}, {Typed, f("SanctionTime"), 0, 0}};
    // Brightness 10 typed, a reset asked: the slider shows the unit's 80 again, and the
    // automatic light switched on and off gives that.
    QTest::newRow("automatic light on and off after a reset set the brightness typed aside")
        << false << Acts{{Typed, f("Illumination"), 0, 0}, {FactoryReset, 3}, {AutoLight, 3}, {AutoLight, 0}};
    // The unit pulled out while its record is on its way late: it sends nothing of it once
    // plugged in again.
    QTest::newRow("unit plugged in again after a late record was on its way")
        << false << Acts{{Unplug, 0}, {Plug, 1}, {AnswerLate, 0, 0}, {Wait, 0}, {Unplug, 0}, {Plug, 1}};
    // A restore, then a reset the unit refuses: the refusal shows the restore's 30, and an arrow
    // key steps from there.
    QTest::newRow("arrow key after a refused reset gave back a restore not yet shown")
        << false << Acts{{Refuse, 575}, {Restore, 0, 0, 0}, {FactoryReset, 3}, {Wait, 301}, {Arrows, GrYe2, 0, 0}};
    // In a window opened anew a reset is carried out while the first record is late: that record
    // is left aside, and the box shows no record yet.
    QTest::newRow("arrow key in a new window whose first record came after a reset")
        << false << Acts{{Reopen, 0}, {FactoryReset, 3}, {AnswerLate, 0, 61134}, {Wait, 560}, {Wait, 292}, {Arrows, GrYe2, 0, 0}};
    // A restore, a correction typed, the same restore again: its write refused, the box shows
    // the unit's record, which the restore held too, and a step starts from there.
    QTest::newRow("restore, a correction typed, the same restore refused, a record, an arrow key")
        << false << Acts{{Restore, 0, 0, 0}, {Refuse, 4}, {Typed, 66, 0, 0}, {Restore, 0, 0, 0}, {Unasked, 0, 0, 0}, {Arrows, 786, 0, 0}};
    // Two restores set display 2's green/yellow to 60 over the unit's 30, and their write is
    // refused: whether it carried the second, the unit's record cannot tell, so the box is typed.
    QTest::newRow("two restores of one threshold, their write refused, a record, an arrow key")
        << false << Acts{{Refuse, 130}, {FactoryReset, 3}, {Restore, 1, 0, 0}, {Restore, 0, 533830, 0}, {Unasked, 0, 0, 0}, {Arrows, 0, 0, 0}};
    // The automatic light switched on and off before its write went: the unit holds what the
    // window shows, and a record of the unit's own stands over both.
    QTest::newRow("automatic light on and off, then a record of the unit's own")
        << false << Acts{{AutoLight, 15, 0, 0}, {AutoLight, 0, 0, 0}, {Unasked, 0, 0, 0}};
    QTest::newRow("automatic light on, written, off and on again, then a record of the unit's own")
        << false << Acts{{AutoLight, 3, 0, 0}, {Wait, 39, 0, 0}, {AutoLight, 0, 0, 0}, {AutoLight, 3, 0, 0}, {Unasked, 0, 0, 0}};
    // Display 2's yellow/red typed to 70, its write refused while the wheel turns the box to 71;
    // the record shows 110 under it, and a notch back to 70 is the user's, which goes out.
    QTest::newRow("wheel back over a refused write's record to what the box showed before it")
        << true << Acts{{Refuse, 322, 0, 0}, {Typed, 991, 0, 0}, {Wheel, 559, 3, 0}, {Unasked, 0, 0, 0}, {Wheel, 199, 0, 0}};
    // A restore of what the unit holds asks for its record, which comes late, after the link gave
    // it up: a threshold typed meanwhile goes out only once that record is in, so it cannot
    // stand over the write.
    QTest::newRow("threshold typed while a restore's record, given up, is on its way late")
        << false << Acts{{Restore, 0, 0, 0}, {Wait, 57, 0, 0}, {AnswerLate, 0, 187, 0}, {Restore, 0, 0, 0}, {Typed, 0, 0, 0}};
    // A restore not yet shown sets Monday's second start to 07:01; the third start's field still
    // holds a typed time to the bounds the record it showed gave it.
    QTest::newRow("start typed under a neighbour restored but not yet shown")
        << false << Acts{{Typed, 518, 0, 0}, {Restore, 700, 0, 0}, {Typed, 269, 0, 0}};
    // A reset's record comes late, past the link's give-up, after a threshold typed went out: the
    // write waits for it, so the record cannot stand over what was typed.
    QTest::newRow("threshold typed after a factory reset whose record comes late")
        << false << Acts{{FactoryReset, 3, 0, 0}, {AnswerLate, 20, 2832, 0}, {Typed, 0, 0, 0}, {AnswerLate, 0, 25787, 0}};
    // Display 2's green/yellow dragged to 40, the slider keeping the focus; the unit's own record
    // sets yellow/red to 40 as well: leaving the slider sends nothing, the pair stays as it is.
    QTest::newRow("threshold slider dragged, left after a record holds its pair out of order")
        << false << Acts{{Dragged, 0, 15, 0}, {Unasked, 307, 0, 1}};
    // A restore of what the unit holds asks for its record, which comes late, past the give-up;
    // a reset carried out meanwhile: that record is of before it, and the reset's shows.
    QTest::newRow("factory reset after a restore whose record comes late")
        << false << Acts{{Restore, 0, 0, 0}, {Wait, 57, 0, 0}, {Restore, 184, 89769, 0}, {FactoryReset, 15, 0, 0}, {AnswerLate, 0, 182, 0}};
    // The automatic light switched on, the unit plugged out before it was sent and in again: the
    // box still shows it on, so a brightness typed before the record switches it off first.
    QTest::newRow("brightness typed after the unit came back, the automatic light still shown on")
        << false << Acts{{AutoLight, 3, 0, 0}, {Unplug, 0, 0, 0}, {Plug, 0, 0, 0}, {Typed, 132, 0, 0}, {AutoLight, 3, 0, 0}};
    // A threshold typed over a restore and left as a second restore, of what the unit now holds,
    // undoes it: that restore sends nothing, and the record it asks for is lost. It is asked
    // again, and the box shows what the unit holds.
    QTest::newRow("restore of what the unit holds over an edit, its record lost")
        << false << Acts{{Restore, 0, 0, 0}, {Typed, 0, 0, 2}, {Wait, 57, 0, 0}, {Lose, 0, 0, 0}, {Restore, 0, 0, 0}};
    // The sanction time wheeled up while a write's read-back comes, then back: no change. The
    // unit's own record then sets it to 1 s under the box; leaving it keeps the unit's value.
    QTest::newRow("wheel up and back over a read-back, then a record of the unit's own changes it")
        << true << Acts{{Wait, 29, 0, 0}, {Typed, 0, 0, 0}, {Wheel, 98, 3, 0}, {Wait, 27, 0, 0}, {Wheel, 458, 0, 0}, {Unasked, 548, 0, 0}};
    // In a new window before the record the LED bar's green/yellow slider holds at its lowest, as
    // its box does: dragged, it stays, whatever a restore not yet shown holds.
    QTest::newRow("threshold slider dragged in a new window before the record, over a restore")
        << false << Acts{{Reopen, 0, 0, 0}, {Typed, 524, 0, 0}, {Restore, 0, 0, 0}, {Dragged, 488, 55, 0}};
    // In a new window before the record nothing holds a commit to its partner but the controls:
    // the write holds it to the record, a restore not yet shown included.
    QTest::newRow("thresholds typed in a new window before the record, over a restore")
        << false << Acts{{Reopen, 0, 0, 0}, {Typed, 93, 32, 0}, {Restore, 0, 0, 0}, {Typed, 326, 1730, 0}, {Typed, 3, 0, 0}};
    // A typed threshold's read-back lost; a reset asked before the record is asked again: that
    // record is asked after the reset's request, so it is the reset's, and a step starts from it.
    QTest::newRow("threshold stepped after a reset asked while a lost read-back is asked again")
        << false << Acts{{Lose, 0, 0, 0}, {Typed, 0, 0, 0}, {Wait, 327, 0, 0}, {FactoryReset, 7, 0, 1}, {Wait, 79, 0, 0}, {Arrows, 0, 0, 0}};
    // In a new window a record and then a reset's answer lost; a threshold typed once the record
    // is asked again after the reset: it is the reset's record, and the typed value goes over it.
    QTest::newRow("threshold typed after a lost reset's answer, the record asked again")
        << false << Acts{{Reopen,0,0,0},{Lose,0,0,0},{Lose,143,0,0},{FactoryReset,3,0,0},{Wait,511,0,0},{Typed,0,0,0}};
    // Brightness typed, a restore sends the unit's own 80, the automatic light switched on and off
    // before the restore shows: the slider still shows the typed value, and that is what goes.
    QTest::newRow("automatic light on and off over a restore not yet shown")
        << false << Acts{{Typed,834,0,0},{Restore,0,0,0},{Wait,355,0,0},{AutoLight,3,0,0},{Typed,906,0,1},{Wait,39,0,0}};
    // The default plan shown in the grid gives the time field its new bounds, so a start typed
    // next is held to the plan's neighbours.
    QTest::newRow("start typed after the default plan")
        << true << Acts{{Typed,13,0,0},{DefaultPlan,0,0,0},{Typed,286,180062,0}};
    // Two resets asked of a unit that acknowledges, the first's answer lost: the record is asked
    // again before the second's answer and comes late; a threshold typed then waits for it.
    QTest::newRow("threshold typed after two resets, the first's answer lost and the record asked again")
        << false << Acts{{Acknowledge,3,0,0},{FactoryReset,3,334,0},{Lose,191,0,0},{AnswerLate,0,38,0},{Typed,0,0,0}};
    // Leq typed, another window made active, which commits it: the wheel over the box, which keeps
    // the window's focus, steps it though the form scrolls.
    QTest::newRow("wheel over the focused box of a window that is not active")
        << false << Acts{{Typed,508,0,1},{Activate,0,3,0},{Wheel,166,3,0}};
    // A restore's write carries a grid value before its record comes: another slot chosen then
    // shows it, as the working copy holds it, and a notch steps from there.
    QTest::newRow("grid box wheeled on another slot after a restore is written, before its record")
        << true << Acts{{Restore, 464, 0, 0}, {Wait, 355, 0, 0}, {Wheel, 32, 0, 0}};
    // A reset asked, two restores of display 2 after it, their write refused: the controls may
    // show either. A third restore shows only with its record, so until then they still may.
    QTest::newRow("restore after two restores whose write was refused, then the wheel")
        << true << Acts{{FactoryReset, 3, 0, 0}, {Refuse, 286, 0, 0}, {Restore, 1, 0, 0}, {Restore, 1, 0, 0}, {Wait, 31, 0, 0}, {Restore, 0, 0, 0}, {Wheel, 0, 0, 0}};
    // A restore in a new window before the record shows with the record, the brightness slider
    // with it: the automatic light switched on and off then gives the restored brightness.
    QTest::newRow("automatic light on and off after a restore shown with the first record")
        << false << Acts{{Reopen, 0, 0, 0}, {Restore, 0, 0, 0}, {Wait, 1, 0, 0}, {AutoLight, 15, 0, 0}, {AutoLight, 0, 0, 0}};
    // The unit sends display 2 at 111/110; a restore not yet shown, the yellow/red typed up: the
    // green/yellow box stays at 109, where the record left it, and an arrow key steps it to 110.
    QTest::newRow("threshold stepped over a restore not yet shown after its partner was raised")
        << false << Acts{{Unasked, 0, 0, 1}, {Restore, 0, 0, 0}, {Typed, 91, 0, 0}, {Arrows, 0, 0, 0}};
    // The unit sends display 2 at 111/110; a restore written but not yet shown: the yellow/red box
    // stays at 110, where the record left it, and an arrow key steps it to 111.
    QTest::newRow("threshold stepped after a restore is written, its pair held out of order before")
        << false << Acts{{Unasked, 0, 0, 1}, {Restore, 0, 0, 0}, {Wait, 36, 0, 0}, {Arrows, 343, 0, 0}};
    // A restore moves slot 2 of Monday, not yet shown; slot 1 typed beyond it within the field's
    // bounds of before: the commit holds it to the restored neighbour, and a backup holds that.
    QTest::newRow("start typed over a restore not yet shown, then a backup")
        << false << Acts{{Restore,556,0,0},{Typed,555,8,0},{Backup,0,0,0}};
    // A new window's first record comes late, after a reset it asked reached the unit but before
    // the reset's answer: the window shows it, and the default plan made then is of its template.
    QTest::newRow("default plan from a record of before a reset, its answer not yet in")
        << false << Acts{{Reopen,0,0,0},{FactoryReset,3,0,0},{AnswerLate,0,471189,0},{Wait,809,0,0},{DefaultPlan,0,0,0}};
    // The LED bar's green/yellow typed over the partner of before a reset; the factory record
    // holds it below the new partner, and the box and slider show that: an arrow steps from it.
    QTest::newRow("threshold stepped after the reset's record held what was typed before it")
        << false << Acts{{FactoryReset,3,0,0},{Typed,164,0,0},{Wait,302,0,0},{Arrows,884,0,1}};
    // The same with the reset's answer lost: until the link gives it up the window knows nothing
    // of the reset, and shows the record.
    QTest::newRow("default plan from a record of before a reset, its answer lost")
        << false << Acts{{Reopen,0,0,0},{Lose,2,0,0},{FactoryReset,3,0,0},{AnswerLate,0,471189,0},{Wait,809,0,0},{DefaultPlan,0,0,0}};
    // The unit holds a grid correction above 0, which its box shows as 0: an arrow down kept
    // through a read-back, a notch up back to 0 changes nothing, and the unit keeps its value.
    QTest::newRow("grid box stepped back to the end it shows of a value beyond its range")
        << true << Acts{{Unasked,463,0,1},{Typed,0,0,0},{Arrows,355,0,1},{Wait,38,0,0},{Wheel,823,3,0}};
    // Display 2's green/yellow typed, then its yellow/red below it while a reset's record holds
    // the green/yellow to the factory yellow/red: the backup, which commits the yellow/red, holds
    // the pair as the write then sends it.
    QTest::newRow("backup after a reset's record held a threshold whose partner was being typed")
        << true << Acts{{FactoryReset,15,0,1},{Wait,640,0,0},{Typed,0,0,0},{Typed,163,0,1},{Wait,412,0,0},{Backup,0,0,0}};
    // A notch over a box of a window that is not active, another window made active again: the
    // box loses no focus, so nothing commits, and a notch back leaves it as it was.
    QTest::newRow("wheel turned and back in a window that stays not active")
        << true << Acts{{FactoryReset,3,0,0},{Activate,0,0,0},{Wheel,0,0,0},{Activate,0,3,0},{Wheel,0,3,0}};
    // A new window whose first record comes after the time the link waits for it, a reset asked
    // meanwhile and answered first: the record is left aside, and the window has none of the
    // unit's when the default plan is asked for.
    QTest::newRow("default plan before the window has the unit's record, a reset answered first")
        << false << Acts{{AnswerLate,0,190,0},{Reopen,0,0,0},{FactoryReset,3,0,0},{Wait,810,0,0},{DefaultPlan,0,0,0}};
    // The LED bar's green/yellow typed beyond its partner and held; a restore not yet shown; the
    // same typed again, which the box shows at the bound at once: the typing is the user's act.
    QTest::newRow("threshold typed over two restores during a factory reset")
        << false << Acts{{FactoryReset,3,0,0},{Wait,0,0,0},{Restore,0,0,0},{Typed,758,0,0},{Restore,0,0,0},{Typed,758,0,0}};
    // A threshold typed, its write queued before a reset is asked: it reaches the unit ahead of
    // the reset's request, and until the reset's record the box may show it or the record.
    QTest::newRow("wheel over a threshold whose write went ahead of a reset's request")
        << true << Acts{{Wait,307,0,0},{Typed,165,0,0},{Wait,41,0,0},{FactoryReset,3,0,0},{Wait,305,0,0},{Wheel,741,0,0}};
    // A notch on a grid correction committed with a write the unit refuses, a notch back kept as
    // the read-back comes and holds it, then the unit's own record: the notch is the user's still.
    QTest::newRow("grid correction wheeled and back over a refused write, then the unit's own record")
        << true << Acts{{Wheel,518,0,0},{Refuse,4,0,0},{Typed,0,0,0},{Wheel,698,3,0},{Unasked,842,0,0}};
}

void tst_IntakeOrders::order()
{
    QFETCH(bool, fits);
    QFETCH(Acts, acts);
    World world(fits);
    run(world, acts);
    QVERIFY2(world.broken.empty(), world.report().c_str());
}

QTEST_MAIN(tst_IntakeOrders)
#include "tst_intakeorders.moc"
