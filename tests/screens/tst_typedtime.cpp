// A start time typed into the time-slot page of the shown window as people type a time: hours,
// Tab, minutes, Tab, seconds; with colons; or the digits alone, in the desktop's time format with
// seconds and in one without. Once the field is left, the unit holds that start time and nothing
// else of its record has changed.

#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "screens/thursdayslots.h"
#include "support/windowbench.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"

#include <QComboBox>
#include <QLocale>
#include <QTimeEdit>

using namespace windowbench;
using namespace onscreen;

namespace {

using thursday::Noon;
using thursday::Slot2;
constexpr int Thursday = thursday::Day;

// Thursday's slots, Time Slot 2 with -3 dB on every display.
void prepare(sim::AppUnit& unit)
{
    uint8_t* p = unit.params().data();
    thursday::setSlots(p);
    for (int d = 0; d < K7param::Displays; ++d)
        K7param::setLevelCorrection(p, d, Thursday, Slot2, -3);
}

// The window made while the desktop has the given locale, as its time fields take their format
// from it; what the program then sets for its language does not change them.
struct DesktopLocale {
    explicit DesktopLocale(const QLocale& desktop) { QLocale::setDefault(desktop); }
    ~DesktopLocale() { QLocale::setDefault(before); }
    QLocale before;
};

} // namespace

class tst_TypedTime : public QObject {
    Q_OBJECT

private slots:
    void typedStartTimeReachesTheUnit_data();
    void typedStartTimeReachesTheUnit();
};

void tst_TypedTime::typedStartTimeReachesTheUnit_data()
{
    QTest::addColumn<QLocale>("desktop");
    QTest::addColumn<QString>("typed"); // from the hours, the field entered with Tab
    QTest::addColumn<QTime>("time");

    const QLocale withSeconds = QLocale::c();
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    QTest::newRow("with seconds, Tab between the parts") << withSeconds << "13\t24\t35\t" << QTime(13, 24, 35);
    QTest::newRow("with seconds, colons") << withSeconds << "13:24:35\t" << QTime(13, 24, 35);
    QTest::newRow("with seconds, digits alone") << withSeconds << "132435\t" << QTime(13, 24, 35);
    QTest::newRow("without seconds, Tab between the parts") << dutch << "13\t24\t" << QTime(13, 24);
    QTest::newRow("without seconds, colon") << dutch << "13:24\t" << QTime(13, 24);
    QTest::newRow("without seconds, digits alone") << dutch << "1324\t" << QTime(13, 24);
}

void tst_TypedTime::typedStartTimeReachesTheUnit()
{
    QFETCH(QLocale, desktop);
    QFETCH(QString, typed);
    QFETCH(QTime, time);

    std::unique_ptr<Bench> made;
    {
        const DesktopLocale locale(desktop);
        made = std::make_unique<Bench>();
    }
    Bench& bench = *made;
    auto& unit = bench.unit();
    prepare(unit);
    bench.connectUnit();
    const ShownWindow onScreen(bench, QSize(1920, 1061));
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("timeslots"));
    bench.w<QComboBox>("comboBoxSelectTimeSlot")->setCurrentIndex(Slot2);
    bench.drain();

    auto* field = bench.w<QTimeEdit>("timeEditor_4");
    QCOMPARE(field->time(), QTime(12, 0));
    const sim::AppUnit::ParamRecord before = unit.params();
    QCOMPARE(countOf(unit, CmdSetParameters), 0);

    field->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->currentSection(), QDateTimeEdit::HourSection);
    // Key by key to whatever has the focus then, as the keyboard does.
    for (const QChar c : typed)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->time(), time);

    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) > 0; }, 500));
    bench.writeBackPeriod();
    sim::AppUnit::ParamRecord expected = before;
    K7param::setTimeSlotStart(expected.data(), Thursday, Slot2,
                              BcdTime::withTime(Noon, time.hour(), time.minute(), time.second()));
    QCOMPARE(unit.params(), expected);
    QCOMPARE(field->time(), time);
}

QTEST_MAIN(tst_TypedTime)
#include "tst_typedtime.moc"
