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
    void onlyTheUsersValuesAreHeld();
    void slotStartOutOfOrder_data();
    void slotStartOutOfOrder();
    void restoreIsLaidWhole();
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
    const auto held = ParamRules::keep(work.data(), changes);
    QCOMPARE(int(K7param::greenYellow(work.data(), 1)), greenYellow);
    QCOMPARE(int(K7param::yellowRed(work.data(), 1)), yellowRed);
    QVERIFY(!held.empty());
    sim::AppUnit device;
    device.params() = unit;
    QVERIFY(device.rulesBrokenBy(work.data()).empty());
}

// The unit's own values, and a restored record, go as they stand however far from the controls'
// ranges; only what a control committed is held, also after a restore.
void tst_ParamChanges::onlyTheUsersValuesAreHeld()
{
    using namespace K7param;
    Record unit = sim::AppUnit::factoryParams();
    setLeqTime(unit.data(), 0, 0);
    setGreenYellow(unit.data(), 0, 100);
    setYellowRed(unit.data(), 0, 90);
    setTimeSlotStart(unit.data(), 2, 1, BcdTime::encode(23, 30, 0)); // after slot 3 at 23:00
    Record work = unit;
    ParamChanges changes;
    changes.take(work.data(), [](uint8_t* p) { setTheaterMode(p, TheaterMode::DisplayRed); });
    Record file = unit;
    setEqBand(file.data(), 5, 30);
    setLevelCorrection(file.data(), 1, 4, 0, 3);
    changes.takeRecord(file.data());
    changes.layOver(work.data());
    const Record laid = work;
    QVERIFY(ParamRules::keep(work.data(), changes).empty());
    QCOMPARE(work, laid);

    // Afterwards a control's commit is held as always, against the restored partner.
    changes.take(work.data(), [](uint8_t* p) { setGreenYellow(p, 0, 95); });
    const auto held = ParamRules::keep(work.data(), changes);
    QCOMPARE(int(held.size()), 1);
    QCOMPARE(held.front().field + ' ' + held.front().from + ' ' + held.front().to, QStringLiteral("display 1 green/yellow 95 89"));
    QCOMPARE(int(greenYellow(work.data(), 0)), 89);
    QCOMPARE(int(yellowRed(work.data(), 0)), 90);
    QCOMPARE(int(leqTime(work.data(), 0)), 0);
}

void tst_ParamChanges::slotStartOutOfOrder_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QTime>("typed");
    QTest::addColumn<QTime>("sent");
    QTest::addColumn<QString>("logged");
    // Wednesday as the unit holds it: 08:00:30, 12:00:00, 18:00:00.
    QTest::newRow("slot 2 after slot 3") << 1 << QTime(20, 0) << QTime(17, 59)
                                         << "time-slot start 3/2 20:00:00 17:59:00";
    QTest::newRow("slot 2 before slot 1, the seconds of slot 1 kept") << 1 << QTime(7, 0) << QTime(8, 1, 30)
                                                                      << "time-slot start 3/2 07:00:00 08:01:30";
    QTest::newRow("slot 2 a minute after slot 1") << 1 << QTime(8, 1, 30) << QTime(8, 1, 30) << "";
    QTest::newRow("slot 1 at midnight") << 0 << QTime(0, 0) << QTime(0, 1) << "time-slot start 3/1 00:00:00 00:01:00";
    QTest::newRow("slot 1 at slot 2") << 0 << QTime(12, 0) << QTime(11, 59) << "time-slot start 3/1 12:00:00 11:59:00";
    QTest::newRow("slot 3 at 23:59:30") << 2 << QTime(23, 59, 30) << QTime(23, 59) << "time-slot start 3/3 23:59:30 23:59:00";
    QTest::newRow("slot 3 before slot 2") << 2 << QTime(11, 0) << QTime(12, 1) << "time-slot start 3/3 11:00:00 12:01:00";
    QTest::newRow("slot 3 in order") << 2 << QTime(21, 0) << QTime(21, 0) << "";
}

// A start committed out of its day's order gives way to the bound its neighbours set; the bits
// of the word beside the time stay the unit's.
void tst_ParamChanges::slotStartOutOfOrder()
{
    QFETCH(int, slot);
    QFETCH(QTime, typed);
    QFETCH(QTime, sent);
    QFETCH(QString, logged);
    constexpr int Wednesday = 2;
    Record unit = sim::AppUnit::factoryParams();
    const uint32_t starts[] = {BcdTime::encode(8, 0, 30), BcdTime::encode(12, 0, 0), BcdTime::encode(18, 0, 0)};
    for (int s = 0; s < 3; ++s)
        K7param::setTimeSlotStart(unit.data(), Wednesday, s, starts[s] | 0x80000000u);
    Record work = unit;
    ParamChanges changes;
    const uint32_t word = BcdTime::encode(typed.hour(), typed.minute(), typed.second());
    changes.take(work.data(), [&](uint8_t* p) { K7param::setTimeSlotStart(p, Wednesday, slot, word); });

    const auto held = ParamRules::keep(work.data(), changes);
    QStringList lines;
    for (const auto& h : held)
        lines << QStringLiteral("%1 %2 %3").arg(h.field, h.from, h.to);
    QCOMPARE(lines.join(QLatin1Char('|')), logged);
    QCOMPARE(K7param::timeSlotStart(work.data(), Wednesday, slot),
             BcdTime::withTime(0x80000000u, sent.hour(), sent.minute(), sent.second()));
    // Held again from the user's values, over the unit's record once more, it is the same.
    Record again = unit;
    changes.layOver(again.data());
    ParamRules::keep(again.data(), changes);
    QCOMPARE(again, work);
    sim::AppUnit device;
    device.params() = unit;
    QVERIFY(device.rulesBrokenBy(work.data()).empty());
}

// A restored record is the user's whole: the template row and the bits of a start word beside
// its time too, also under a record that comes later. A start committed afterwards changes only
// its time.
void tst_ParamChanges::restoreIsLaidWhole()
{
    using namespace K7param;
    Record file = sim::AppUnit::factoryParams();
    for (int row = 0; row < TimeSlotRows; ++row)
        for (int s = 0; s < TimeSlotsPerRow; ++s)
            setTimeSlotStart(file.data(), row, s, timeSlotStart(file.data(), row, s) | 0x5A800080u);
    setLevelCorrection(file.data(), 2, DefaultTemplateRow, 1, -17);
    Record work = sim::AppUnit::factoryParams();
    ParamChanges changes;
    changes.takeRecord(file.data());
    changes.layOver(work.data());
    QCOMPARE(work, file);
    const uint32_t typed = BcdTime::encode(9, 30, 0);
    changes.take(work.data(), [typed](uint8_t* p) { setTimeSlotStart(p, 1, 0, typed); });

    Record record = sim::AppUnit::factoryParams();
    setLeqTime(record.data(), 0, 55);
    changes.layOver(record.data());
    Record expected = file;
    setTimeSlotStart(expected.data(), 1, 0, BcdTime::withTime(timeSlotStart(file.data(), 1, 0), 9, 30, 0));
    QCOMPARE(record, expected);
}

QTEST_MAIN(tst_ParamChanges)
#include "tst_paramchanges.moc"
