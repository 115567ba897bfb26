// A value the user is still entering, in a control that has the keyboard focus, is not undone by a
// record that arrives: the read-back of the write that left the previous box, or any other. The
// control and its partner keep showing it, and once the control is left the unit holds it. A
// focused control in which nothing was changed shows the record.

#include "commitwidgets/commitpage.h"
#include "commitwidgets/sliderhandle.h"
#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "support/windowbench.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

using namespace windowbench;
using namespace onscreen;

namespace {

enum Entry { Typed, Wheel, ArrowKeys, Dragged };

// The unit's record changed at the control's field, as the unit itself may change it.
void changeInUnit(sim::AppUnit& unit, const QString& control)
{
    uint8_t* p = unit.params().data();
    if (control == "spinBoxSanctionTime" || control == "horizontalSliderSanctionTime")
        K7param::setBreakerTime(p, uint16_t(25 * K7param::BreakerTicksPerSecond));
    else if (control == "spinBoxGrYe_2")
        K7param::setGreenYellow(p, 1, 66);
    else if (control == "timeEditor_2")
        K7param::setTimeSlotStart(p, 1, 0, BcdTime::withTime(K7param::timeSlotStart(p, 1, 0), 5, 30, 0));
    else
        qFatal("no change known for %s", qPrintable(control));
}

// The user leaves a control, as Tab or a click on another one does.
void leave(QWidget* to)
{
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// A number typed over what a spin box shows, or over the hours of a time field.
void typeInto(QWidget* w, const QString& text)
{
    if (auto* time = qobject_cast<QTimeEdit*>(w))
        time->setSelectedSection(QDateTimeEdit::HourSection);
    else
        qobject_cast<QAbstractSpinBox*>(w)->selectAll();
    QTest::keyClicks(w, text);
}

// Where a dragged slider's handle is held.
QPoint heldAt(QWidget* w) { return commitpage::handleCentre(qobject_cast<QSlider*>(w)) + QPoint(60, 0); }

void enter(QWidget* w, int how, const QString& text)
{
    switch (how) {
    case Dragged:
        QTest::mousePress(w, Qt::LeftButton, {}, commitpage::handleCentre(qobject_cast<QSlider*>(w)));
        commitpage::mouseMoveHeld(w, heldAt(w));
        break;
    case Typed:
        typeInto(w, text);
        break;
    case Wheel:
        wheelOver(w, 1);
        wheelOver(w, 1);
        break;
    default:
        if (auto* time = qobject_cast<QTimeEdit*>(w))
            time->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(w, Qt::Key_Up);
        QTest::keyClick(w, Qt::Key_Up);
        break;
    }
}

struct Row {
    const char* name;
    const char* page;
    const char* first;   // the box committed just before
    const char* control; // the one then entered into
    const char* partner; // what follows it; empty for none
    int how;
    const char* text;    // what is typed
    bool unitChangesIt;  // the record that comes changes the very field being entered
};

const Row rows[] = {
    {"breaker time typed", "circuitbreaker", "spinBoxSanctionDelay", "spinBoxSanctionTime",
     "horizontalSliderSanctionTime", Typed, "50", false},
    {"breaker time stepped with the wheel", "circuitbreaker", "spinBoxSanctionDelay", "spinBoxSanctionTime",
     "horizontalSliderSanctionTime", Wheel, "", false},
    {"breaker time stepped with the arrow keys", "circuitbreaker", "spinBoxSanctionDelay", "spinBoxSanctionTime",
     "horizontalSliderSanctionTime", ArrowKeys, "", false},
    {"breaker time slider moved with the arrow keys", "circuitbreaker", "spinBoxSanctionDelay",
     "horizontalSliderSanctionTime", "spinBoxSanctionTime", ArrowKeys, "", false},
    {"breaker time slider turned with the wheel", "circuitbreaker", "spinBoxSanctionDelay",
     "horizontalSliderSanctionTime", "spinBoxSanctionTime", Wheel, "", false},
    {"breaker time slider dragged", "circuitbreaker", "spinBoxSanctionDelay", "horizontalSliderSanctionTime",
     "spinBoxSanctionTime", Dragged, "", false},
    {"breaker time typed, the unit changes it meanwhile", "circuitbreaker", "spinBoxSanctionDelay",
     "spinBoxSanctionTime", "horizontalSliderSanctionTime", Typed, "50", true},
    {"threshold typed", "displays", "spinBoxLeq_1", "spinBoxGrYe_2", "horizontalSliderGrYe_2", Typed, "70", false},
    {"threshold typed, the unit changes it meanwhile", "displays", "spinBoxLeq_1", "spinBoxGrYe_2",
     "horizontalSliderGrYe_2", Typed, "70", true},
    {"threshold slider moved with the arrow keys", "displays", "spinBoxLeq_1", "horizontalSliderYeRd_2",
     "spinBoxYeRd_2", ArrowKeys, "", false},
    {"threshold slider dragged", "displays", "spinBoxLeq_1", "horizontalSliderYeRd_2", "spinBoxYeRd_2", Dragged, "",
     false},
    {"Leq slider moved with the arrow keys", "displays", "spinBoxLeq_1", "horizontalSliderLeq_3", "spinBoxLeq_3",
     ArrowKeys, "", false},
    {"illumination typed", "displays", "spinBoxLeq_1", "spinBoxDisplayIllumination",
     "horizontalSliderDisplayIllumination", Typed, "30", false},
    {"time-slot correction stepped with the arrow keys", "timeslots", "spinBoxReduction_1", "spinBoxReduction_4", "",
     ArrowKeys, "", false},
    {"time-slot start, hours typed", "timeslots", "spinBoxReduction_1", "timeEditor_2", "", Typed, "14", false},
    {"time-slot start, minutes stepped with the arrow keys", "timeslots", "spinBoxReduction_1", "timeEditor_2", "",
     ArrowKeys, "", false},
    {"time-slot start typed, the unit changes it meanwhile", "timeslots", "spinBoxReduction_1", "timeEditor_2", "",
     Typed, "14", true},
    {"equaliser slider moved with the arrow keys", "calibration", "spinBoxMicrophoneCorrection", "EqSlider_5",
     "labelEqValue_5", ArrowKeys, "", false},
    {"microphone correction slider moved with the arrow keys", "calibration", "EqSlider_5",
     "horizontalSliderMicrophoneCorrection", "spinBoxMicrophoneCorrection", ArrowKeys, "", false},
};

// The unit's record before the test: values that every entry can move in either direction.
void prepare(sim::AppUnit& unit)
{
    uint8_t* p = unit.params().data();
    K7param::setBreakerDelay(p, uint16_t(13 * K7param::BreakerTicksPerSecond));
    K7param::setBreakerTime(p, uint16_t(39 * K7param::BreakerTicksPerSecond));
    K7param::setBreakerSource(p, 0);
    K7param::setResponse(p, 0, ResponseMode::LeqSeconds);
    K7param::setLeqTime(p, 0, 30);
    K7param::setLeqTime(p, 2, 30);
    K7param::setGreenYellow(p, 1, 60);
    K7param::setYellowRed(p, 1, 80);
    K7param::setIllumination(p, 50);
    K7param::setEqBand(p, 4, K7param::EqBandZero);
    K7param::setLevelCorrection(p, 0, 0, 0, -10);
    K7param::setLevelCorrection(p, 0, 1, 0, -10);
}

QSize screen(bool fits) { return fits ? QSize(1920, 1061) : QSize(1366, 705); }

} // namespace

class tst_EditInProgress : public QObject {
    Q_OBJECT

private slots:
    void entryOutlivesARecord_data();
    void entryOutlivesARecord();
    void untouchedFocusedControlShowsTheRecord_data();
    void untouchedFocusedControlShowsTheRecord();
    void entryOutlivesTheFirstRecord();
};

void tst_EditInProgress::entryOutlivesARecord_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("fits");         // the form fits the window, or scrolls
    QTest::addColumn<bool>("acknowledges"); // the unit acknowledges what it answers
    for (int i = 0; i < int(std::size(rows)); ++i) {
        QTest::newRow(qPrintable(QStringLiteral("%1, form fits").arg(rows[i].name))) << i << true << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, form scrolls").arg(rows[i].name))) << i << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, unit acknowledges").arg(rows[i].name))) << i << true << true;
    }
}

// A box committed, the next control entered into before the box's read-back comes half a second
// later: the read-back leaves the entry as it is, and leaving the control takes it to the unit.
void tst_EditInProgress::entryOutlivesARecord()
{
    QFETCH(int, row);
    QFETCH(bool, fits);
    QFETCH(bool, acknowledges);
    const Row& r = rows[row];

    Bench bench;
    auto& unit = bench.unit();
    prepare(unit);
    unit.setAcknowledgeRequests(acknowledges);
    bench.connectUnit();
    const ShownWindow onScreen(bench, screen(fits));
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named(r.page));
    bench.w<QWidget>("groupBoxMicEq")->setVisible(QByteArray(r.page) == "calibration"); // as "-cal" shows it
    unit.delayReplies(CmdGetParameters, 50);

    auto* first = bench.w<QWidget>(r.first);
    auto* control = bench.w<QWidget>(r.control);
    QWidget* partner = *r.partner ? bench.w<QWidget>(r.partner) : nullptr;
    const QVariant firstBefore = held(unit, r.first);
    const QVariant before = shown(control);
    leave(first);
    QTest::keyClick(first, Qt::Key_Down);
    const QVariant firstEntry = shown(first);
    QVERIFY(firstEntry != firstBefore);
    leave(control);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; }, 100));
    QVERIFY(!MainWindowProbe::paramsReceived(*bench.window));
    if (r.unitChangesIt)
        changeInUnit(unit, r.control);

    enter(control, r.how, QString::fromLatin1(r.text));
    const QVariant entry = shown(control);
    QVERIFY(entry != before);
    if (partner)
        QCOMPARE(partnerShows(partner), entry);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 200));
    QCOMPARE(held(unit, r.first), firstEntry);

    QVERIFY(control->hasFocus());
    QCOMPARE(shown(control), entry);
    if (r.how == Dragged)
        QVERIFY(qobject_cast<QSlider*>(control)->isSliderDown());
    if (partner)
        QCOMPARE(partnerShows(partner), entry);

    if (r.how == Dragged)
        QTest::mouseRelease(control, Qt::LeftButton, {}, heldAt(control));
    else
        leave(bench.w<QWidget>("pushButtonHome"));
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return held(unit, r.control) == entry; }, 500));
    bench.writeBackPeriod();
    bench.tick(100);
    bench.drain();
    QCOMPARE(held(unit, r.first), firstEntry);
    QCOMPARE(held(unit, r.control), entry);
    QCOMPARE(shown(control), entry);
    if (partner)
        QCOMPARE(partnerShows(partner), entry);
}

void tst_EditInProgress::untouchedFocusedControlShowsTheRecord_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("partner");
    QTest::newRow("spin box") << "circuitbreaker" << "spinBoxSanctionTime" << "horizontalSliderSanctionTime";
    QTest::newRow("slider") << "circuitbreaker" << "horizontalSliderSanctionTime" << "spinBoxSanctionTime";
    QTest::newRow("time field") << "timeslots" << "timeEditor_2" << "";
    // Entered and set back by the user: nothing of theirs is left to keep.
    QTest::newRow("spin box stepped up and back") << "displays" << "spinBoxGrYe_2" << "horizontalSliderGrYe_2";
}

// Tabbed into and left as it was, while a list's change is written and read back: the unit
// changes the control's value before the read-back, and the focused control shows what the unit holds.
void tst_EditInProgress::untouchedFocusedControlShowsTheRecord()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, partner);
    Bench bench;
    auto& unit = bench.unit();
    prepare(unit);
    bench.connectUnit();
    const ShownWindow onScreen(bench, screen(true));
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named(qPrintable(page)));
    auto* w = bench.w<QWidget>(control);
    leave(w);
    if (control == "spinBoxGrYe_2") {
        QTest::keyClick(w, Qt::Key_Up);
        QTest::keyClick(w, Qt::Key_Down);
    }

    // A list commits at once, without taking the focus.
    unit.delayReplies(CmdGetParameters, 50);
    bench.w<QComboBox>("comboBoxTheaterMode")->setCurrentIndex(2);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; }, 100));
    changeInUnit(unit, control);
    const QVariant unitValue = held(unit, control);
    QVERIFY(shown(w) != unitValue);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 200));
    QVERIFY(w->hasFocus());
    QCOMPARE(shown(w), unitValue);
    if (!partner.isEmpty())
        QCOMPARE(partnerShows(bench.w<QWidget>(partner)), unitValue);

    // Leaving it sends nothing of its own: the unit keeps its value.
    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(held(unit, control), unitValue);
}

// Typing started as soon as the unit connected, before its first record came: the record fills
// every other control, the entry stays, and leaving the box takes it to the unit.
void tst_EditInProgress::entryOutlivesTheFirstRecord()
{
    Bench bench;
    auto& unit = bench.unit();
    prepare(unit);
    unit.delayReplies(CmdGetParameters, 50);
    const ShownWindow onScreen(bench, screen(true));
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("displays"));
    bench.device.plugApplication();
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return bench.app()->Connected(); }, 10));
    auto* box = bench.w<QWidget>("spinBoxLeq_1");
    QVERIFY(box->isEnabled());
    leave(box);
    typeInto(box, QStringLiteral("50"));
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 200));
    bench.drain();

    QCOMPARE(shown(box), QVariant(50));
    QCOMPARE(shown(bench.w<QWidget>("horizontalSliderLeq_1")), QVariant(50));
    QCOMPARE(shown(bench.w<QWidget>("horizontalSliderLeq_3")), held(unit, "horizontalSliderLeq_3"));
    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(held(unit, "spinBoxLeq_1"), QVariant(50));
    QCOMPARE(held(unit, "horizontalSliderLeq_3"), QVariant(30));
}

QTEST_MAIN(tst_EditInProgress)
#include "tst_editinprogress.moc"
