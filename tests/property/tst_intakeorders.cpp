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
    // Slot 1 starts at 19:00: the box refuses the 9 and keeps 1:00:00, which it takes when left.
    QTest::newRow("start hour typed past the next slot's start")
        << true << Acts{{Typed, f("Start_1/0"), 19, 0}};
    // Known to go wrong: after a box opened from a button (here a factory reset cancelled) the
    // hour the box has not yet taken is shown once left but never committed: the box shows 01:00,
    // the unit keeps 07:00.
    QTest::newRow("start hour left half typed after a box from a button")
        << true << Acts{{FactoryReset, 0}, {Typed, f("Start_1/0"), 19, 0}};
    // Known to go wrong: the window opened anew, its records not yet in, the green/yellow box of
    // display 2 is stepped up (it shows 30 and does not move); the unit ends with 109, the bound
    // below yellow/red, and should keep 60.
    QTest::newRow("threshold box stepped before the new window's first record")
        << true << Acts{{Reopen, 0}, {Arrows, GrYe2, 0, 0}};
    QTest::newRow("slider pushed against its end before the new window's first record")
        << true << Acts{{Reopen, 0}, {Dragged, f("Leq_1"), 0}};
    QTest::newRow("factory reset confirmed, then refused by the unit when the request reaches it")
        << true << Acts{{FactoryReset, 3}, {Refuse, 380}};
    QTest::newRow("slider released where it stood after a factory reset, before its record")
        << true << Acts{{Unasked, f("YeRd_4"), 96}, {FactoryReset, 3}, {Dragged, f("YeRd_4"), 0}};
    QTest::newRow("brightness slider left after the automatic light was switched on")
        << true << Acts{{Dragged, f("Illumination"), 0}, {AutoLight, 1}, {Typed, GrYe2, 0, 0}};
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
