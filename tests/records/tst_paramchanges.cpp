// The user's changes of the parameter record and the rules every record sent is held to, as the
// unit would see them: the record that results from laying the changes over a record of its own.

#include "mainwindow/paramchanges.h"
#include "mainwindow/paramrules.h"

#include "protocol/bcdtime.h"
#include "sim/simappunit.h"

#include <QtTest>
#include <functional>

using Record = sim::AppUnit::ParamRecord;
using Edit = std::function<void(uint8_t*)>;
Q_DECLARE_METATYPE(Edit)

class tst_ParamChanges : public QObject {
    Q_OBJECT

private slots:
    void changeToTheValueHeldStands();
    void timeSlotChangeKeepsTheUnitsBits();
    void changeTheUnitHoldsIsForgotten();
    void pairOutOfOrder_data();
    void pairOutOfOrder();
};

// A commit that sets a field to the value it held is still the user's: a record that changes the
// field after it does not win.
void tst_ParamChanges::changeToTheValueHeldStands()
{
    Record work = sim::AppUnit::factoryParams();
    const uint8_t before = K7param::leqTime(work.data(), 1);
    ParamChanges changes;
    changes.take(work.data(), [before](uint8_t* p) { K7param::setLeqTime(p, 1, before); });
    changes.take(work.data(), [](uint8_t* p) { K7param::setBreakerTime(p, 25 * 16); });

    Record record = sim::AppUnit::factoryParams();
    K7param::setLeqTime(record.data(), 1, uint8_t(before + 7));
    K7param::setLeqTime(record.data(), 2, 44);
    K7param::setBreakerTime(record.data(), 3 * 16);
    changes.layOver(record.data());
    QCOMPARE(K7param::leqTime(record.data(), 1), before);
    QCOMPARE(K7param::breakerTime(record.data()), uint16_t(25 * 16)); // both bytes of the field
    QCOMPARE(K7param::leqTime(record.data(), 2), uint8_t(44));          // not changed: the record's
}

void tst_ParamChanges::timeSlotChangeKeepsTheUnitsBits()
{
    Record work = sim::AppUnit::factoryParams();
    ParamChanges changes;
    const uint32_t typed = BcdTime::encode(13, 24, 35);
    changes.take(work.data(), [typed](uint8_t* p) { K7param::setTimeSlotStart(p, 3, 1, typed); });

    Record record = sim::AppUnit::factoryParams();
    const uint32_t unitsWord = BcdTime::withTime(0x80808000u, 6, 0, 0);
    K7param::setTimeSlotStart(record.data(), 3, 1, unitsWord);
    changes.layOver(record.data());
    QCOMPARE(K7param::timeSlotStart(record.data(), 3, 1), BcdTime::withTime(unitsWord, 13, 24, 35));
}

void tst_ParamChanges::changeTheUnitHoldsIsForgotten()
{
    Record work = sim::AppUnit::factoryParams();
    ParamChanges changes;
    changes.take(work.data(), [](uint8_t* p) { K7param::setLeqTime(p, 0, 33); });
    changes.take(work.data(), [](uint8_t* p) { K7param::setLeqTime(p, 1, 34); });
    Record unit = sim::AppUnit::factoryParams();
    K7param::setLeqTime(unit.data(), 0, 33);
    changes.forgetHeld(unit.data());
    QVERIFY(!changes.holds(K7param::leqTimeOffset(0)));
    QVERIFY(changes.holds(K7param::leqTimeOffset(1)));
}

void tst_ParamChanges::pairOutOfOrder_data()
{
    QTest::addColumn<Edit>("users");
    QTest::addColumn<int>("greenYellow");
    QTest::addColumn<int>("yellowRed");
    // The unit holds 60/90 for display 2.
    QTest::newRow("green/yellow of the user's gives way") << Edit([](uint8_t* p) { K7param::setGreenYellow(p, 1, 95); }) << 89 << 90;
    QTest::newRow("yellow/red of the user's gives way") << Edit([](uint8_t* p) { K7param::setYellowRed(p, 1, 50); }) << 60 << 70;
    QTest::newRow("both the user's: green/yellow gives way")
        << Edit([](uint8_t* p) { K7param::setGreenYellow(p, 1, 100); K7param::setYellowRed(p, 1, 95); }) << 94 << 95;
}

void tst_ParamChanges::pairOutOfOrder()
{
    QFETCH(Edit, users);
    QFETCH(int, greenYellow);
    QFETCH(int, yellowRed);
    Record unit = sim::AppUnit::factoryParams();
    K7param::setGreenYellow(unit.data(), 1, 60);
    K7param::setYellowRed(unit.data(), 1, 90);
    Record work = unit;
    ParamChanges changes;
    changes.take(work.data(), users);
    const auto held = ParamRules::keep(work.data(), unit.data(), changes);
    QCOMPARE(int(K7param::greenYellow(work.data(), 1)), greenYellow);
    QCOMPARE(int(K7param::yellowRed(work.data(), 1)), yellowRed);
    QVERIFY(!held.empty());
    sim::AppUnit device;
    device.params() = unit;
    QVERIFY(device.rulesBrokenBy(work.data()).empty());
}

QTEST_MAIN(tst_ParamChanges)
#include "tst_paramchanges.moc"
