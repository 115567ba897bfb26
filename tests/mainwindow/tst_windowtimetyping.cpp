// Start times typed into the time-slot page of the shown window as a person types them, the
// unit's record coming in meanwhile: once the field is left, the unit holds the time typed, held
// between the day's other two starts as they stand then, and nothing else of its record changed.

#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "screens/thursdayslots.h"
#include "support/windowbench.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

using namespace windowbench;
using namespace onscreen;

namespace {

using thursday::Slot1;
using thursday::Slot2;
constexpr int Thursday = thursday::Day;

// The unit sends its record on its own, as after a change made on the unit itself.
void unitSendsItsRecord(sim::AppUnit& unit)
{
    const auto& p = unit.params();
    unit.sendMessage(CmdGetParameters, std::vector<uint8_t>(p.begin(), p.end()));
}

// The keys as a US keyboard sends them: the colon with Shift.
void typeKeys(const QString& keys)
{
    for (const QChar c : keys) {
        QWidget* to = QApplication::focusWidget();
        if (c == QLatin1Char(':'))
            QTest::keyClick(to, Qt::Key_Colon, Qt::ShiftModifier);
        else
            QTest::keyClick(to, c.toLatin1());
    }
}

// A click between the two digits of the hours.
void clickOnTheHours(QTimeEdit* field)
{
    auto* line = field->findChild<QLineEdit*>();
    const int y = line->height() / 2;
    for (int x = 0; x < line->width(); ++x) {
        if (line->cursorPositionAt(QPoint(x, y)) == 1) {
            QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            return;
        }
    }
    QFAIL("no place in the hours");
}

} // namespace

class tst_WindowTimeTyping : public QObject {
    Q_OBJECT

private slots:
    void typedStartReachesTheUnit_data();
    void typedStartReachesTheUnit();
};

void tst_WindowTimeTyping::typedStartReachesTheUnit_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("click"); // entered by a click on the hours, else by Tab
    QTest::addColumn<QString>("typed");
    QTest::addColumn<uint>("slot3"); // where the unit's record moves slot 3 after the hours; 0: no record
    QTest::addColumn<QTime>("time"); // of the slot afterwards

    QTest::newRow("Tab, within the neighbours") << Slot2 << false << "08:30" << 0u << QTime(8, 30);
    QTest::newRow("click on the hours, within") << Slot2 << true << "08:30" << 0u << QTime(8, 30);
    QTest::newRow("click on the hours, past the next slot") << Slot2 << true << "20:15" << 0u << QTime(17, 59);
    QTest::newRow("hour 24") << Slot1 << false << "24:00" << 0u << QTime(8, 0);
    QTest::newRow("next slot moved before the typed time") << Slot2 << false << "17:30" << 0x00160000u
                                                           << QTime(15, 59);
    QTest::newRow("next slot moved after the typed time") << Slot2 << true << "19:30" << 0x00200000u
                                                          << QTime(19, 30);
}

void tst_WindowTimeTyping::typedStartReachesTheUnit()
{
    QFETCH(int, slot);
    QFETCH(bool, click);
    QFETCH(QString, typed);
    QFETCH(uint, slot3);
    QFETCH(QTime, time);

    Bench bench;
    auto& unit = bench.unit();
    thursday::setSlots(unit.params().data());
    bench.connectUnit();
    const ShownWindow onScreen(bench, QSize(1920, 1061));
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("timeslots"));
    bench.w<QComboBox>("comboBoxSelectTimeSlot")->setCurrentIndex(slot);
    bench.drain();
    auto* field = bench.w<QTimeEdit>("timeEditor_4");
    const uint32_t start = K7param::timeSlotStart(unit.params().data(), Thursday, slot);
    QCOMPARE(field->time(), BcdTime::toTime(start));

    if (click)
        clickOnTheHours(field);
    else
        field->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());
    typeKeys(typed.left(3));
    if (slot3) {
        K7param::setTimeSlotStart(unit.params().data(), Thursday, 2, slot3);
        unitSendsItsRecord(unit);
        bench.drain();
        QVERIFY(field->hasFocus());
    }
    sim::AppUnit::ParamRecord expected = unit.params();
    typeKeys(typed.mid(3));
    bench.w<QWidget>("spinBoxReduction_1")->setFocus(Qt::MouseFocusReason);
    QCOMPARE(field->time(), time);

    bench.writeBackPeriod();
    K7param::setTimeSlotStart(expected.data(), Thursday, slot,
                              BcdTime::withTime(start, time.hour(), time.minute(), time.second()));
    QCOMPARE(unit.params(), expected);
    QCOMPARE(field->time(), time);
}

QTEST_MAIN(tst_WindowTimeTyping)
#include "tst_windowtimetyping.moc"
