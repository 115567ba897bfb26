// Where an edit in progress begins and ends: a control the user committed, or only looked into,
// shows every record that comes later; one still being entered, the half-typed text of a box
// among them, keeps what the user set. The factory reset holds back what was not yet sent only
// while its request is out, and never past the connection it was made on.

#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "support/windowbench.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "support/boxanswerer.h"

#include <QAbstractSpinBox>
#include <QTimeEdit>

using namespace windowbench;
using namespace onscreen;

namespace {

enum Commit { Release, Return, LeaveAndComeBack };

// The unit's record before each test: every control away from its ends and from 0.
void prepare(sim::AppUnit& unit)
{
    uint8_t* p = unit.params().data();
    K7param::setBreakerDelay(p, uint16_t(13 * K7param::BreakerTicksPerSecond));
    K7param::setBreakerTime(p, uint16_t(39 * K7param::BreakerTicksPerSecond));
    K7param::setGreenYellow(p, 1, 60);
    K7param::setYellowRed(p, 1, 80);
    K7param::setLedBarGreenYellow(p, 60);
    K7param::setLedBarYellowRed(p, 80);
    K7param::setIllumination(p, 50);
    K7param::setEqBand(p, 4, uint8_t(K7param::EqBandZero - 4));
    K7param::setLevelCorrection(p, 0, 1, 0, -10);
}

// The unit changes the field behind a control to a value none of the tests enters; n picks one
// of two such values, for a second record.
QVariant changeInUnit(sim::AppUnit& unit, const QString& control, int n = 0)
{
    using namespace K7param;
    uint8_t* p = unit.params().data();
    if (control.contains("SanctionTime"))
        setBreakerTime(p, uint16_t((25 + n) * BreakerTicksPerSecond));
    else if (control.contains("SanctionDelay"))
        setBreakerDelay(p, uint16_t((25 + n) * BreakerTicksPerSecond));
    else if (control.endsWith("GrYe_4"))
        setLedBarGreenYellow(p, uint8_t(66 + n));
    else if (control.endsWith("YeRd_4"))
        setLedBarYellowRed(p, uint8_t(90 + n));
    else if (control.endsWith("YeRd_2"))
        setYellowRed(p, 1, uint8_t(95 + n));
    else if (control.contains("DisplayIllumination"))
        setIllumination(p, uint16_t(60 + n));
    else if (control == "spinBoxReduction_4")
        setLevelCorrection(p, 0, 1, 0, int8_t(-20 - n));
    else if (control == "timeEditor_2")
        setTimeSlotStart(p, 1, 0, BcdTime::withTime(timeSlotStart(p, 1, 0), 5, 30 + n, 0));
    else if (control == "EqSlider_5")
        setEqBand(p, 4, uint8_t(EqBandZero - 8 - n));
    else
        qFatal("no change known for %s", qPrintable(control));
    return held(unit, control);
}

// The unit sends its record on its own, as after a change made on the unit itself.
void unitSendsItsRecord(Bench& bench)
{
    const auto& p = bench.unit().params();
    bench.unit().sendMessage(CmdGetParameters, std::vector<uint8_t>(p.begin(), p.end()));
    bench.drain();
}

void leave(QWidget* to)
{
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void arrowUp(QWidget* w)
{
    if (auto* time = qobject_cast<QTimeEdit*>(w))
        time->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(w, Qt::Key_Up);
    QTest::keyClick(w, Qt::Key_Up);
}

void typeInto(QWidget* w, const QString& text)
{
    if (auto* time = qobject_cast<QTimeEdit*>(w))
        time->setSelectedSection(QDateTimeEdit::HourSection);
    else
        qobject_cast<QAbstractSpinBox*>(w)->selectAll();
    QTest::keyClicks(w, text);
}

struct Control {
    const char* name;
    const char* page;
    const char* partner; // what follows it; empty for none
    bool takesReturn;    // a box or time field, which Return commits
};

const Control settling[] = {
    {"spinBoxSanctionTime", "circuitbreaker", "horizontalSliderSanctionTime", true},
    {"horizontalSliderSanctionTime", "circuitbreaker", "spinBoxSanctionTime", false},
    {"horizontalSliderYeRd_2", "displays", "spinBoxYeRd_2", false},
    {"spinBoxReduction_4", "timeslots", "", true},
    {"timeEditor_2", "timeslots", "", true},
    {"EqSlider_5", "calibration", "labelEqValue_5", false},
};

void addControlColumns()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("partner");
}

// The window shown with the page of the control, the connected unit holding prepare()'s record.
struct Screen {
    explicit Screen(const QString& page, bool acknowledges = false)
    {
        prepare(bench.unit());
        bench.unit().setAcknowledgeRequests(acknowledges);
        bench.connectUnit();
        MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
        onScreen = std::make_unique<ShownWindow>(bench, QSize(1920, 1061));
        formpages::show(bench, formpages::named(qPrintable(page)));
        bench.w<QWidget>("groupBoxMicEq")->setVisible(page == "calibration"); // as "-cal" shows it
    }
    void checkShows(const QString& control, const QString& partner, const QVariant& value)
    {
        QCOMPARE(shown(bench.w<QWidget>(control)), value);
        if (!partner.isEmpty())
            QCOMPARE(partnerShows(bench.w<QWidget>(partner)), value);
    }
    Bench bench;
    std::unique_ptr<ShownWindow> onScreen;
};

void answerResetWithOk(k7test::BoxAnswerer& boxes, Bench& bench)
{
    boxes.answerNextWith(QMessageBox::Ok);
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "on_pushButtonDefaultParameters_clicked"));
}

} // namespace

class tst_EditMarks : public QObject {
    Q_OBJECT

private slots:
    void committedControlShowsLaterRecords_data();
    void committedControlShowsLaterRecords();
    void untouchedFocusedControlShowsEveryRecord_data();
    void untouchedFocusedControlShowsEveryRecord();
    void leftEntryGivesWayToLaterRecords_data();
    void leftEntryGivesWayToLaterRecords();
    void halfTypedTextOutlivesARecord();
    void entryOutlivesARecordThatChangesIt_data();
    void entryOutlivesARecordThatChangesIt();
    void wheeledInAWindowThatIsNotActiveOutlivesARecord_data();
    void wheeledInAWindowThatIsNotActiveOutlivesARecord();
    void changeAfterARefusedResetGoesWithTheNextStep();
    void resetThatCouldNotBeSentThrowsNothingAway();
    void lostResetsHoldEndsWithTheConnection();
};

void tst_EditMarks::committedControlShowsLaterRecords_data()
{
    addControlColumns();
    QTest::addColumn<int>("commit");
    for (const Control& c : settling) {
        QTest::newRow(qPrintable(QStringLiteral("%1, released").arg(c.name))) << c.name << c.page << c.partner
                                                                                << int(Release);
        if (c.takesReturn)
            QTest::newRow(qPrintable(QStringLiteral("%1, Return").arg(c.name))) << c.name << c.page << c.partner
                                                                                  << int(Return);
        QTest::newRow(qPrintable(QStringLiteral("%1, left and entered again").arg(c.name)))
            << c.name << c.page << c.partner << int(LeaveAndComeBack);
    }
}

// Changed and committed with the focus still there, or back there: what the user set has gone to
// the unit, and a record that then changes the field shows in the control.
void tst_EditMarks::committedControlShowsLaterRecords()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(QString, partner);
    QFETCH(int, commit);
    Screen screen(page);
    Bench& bench = screen.bench;
    QVERIFY(QTest::qWaitForWindowActive(screen.onScreen->window));
    auto* w = bench.w<QWidget>(control);
    const QVariant before = shown(w);
    leave(w);
    arrowUp(w);
    const QVariant entry = shown(w);
    QVERIFY(entry != before);
    switch (commit) {
    case Release:
        QTest::mouseRelease(w, Qt::LeftButton);
        break;
    case Return:
        QTest::keyClick(w, Qt::Key_Return);
        break;
    default:
        leave(bench.w<QWidget>("pushButtonHome"));
        leave(w);
        break;
    }
    bench.writeBackPeriod();
    QCOMPARE(held(bench.unit(), control), entry);

    const QVariant later = changeInUnit(bench.unit(), control);
    unitSendsItsRecord(bench);
    QVERIFY(w->hasFocus());
    screen.checkShows(control, partner, later);
}

void tst_EditMarks::untouchedFocusedControlShowsEveryRecord_data()
{
    addControlColumns();
    QTest::addColumn<QString>("typedBefore"); // typed, left and entered again first
    for (const Control& c : settling)
        QTest::newRow(c.name) << c.name << c.page << c.partner << QString();
    QTest::newRow("box typed in, left and entered again")
        << "spinBoxSanctionTime" << "circuitbreaker" << "horizontalSliderSanctionTime" << "50";
    QTest::newRow("correction typed in, left and entered again") << "spinBoxReduction_4" << "timeslots" << ""
                                                                << "-15";
    QTest::newRow("time field typed in, left and entered again") << "timeEditor_2" << "timeslots" << ""
                                                                 << "08";
}

// Entered and left alone: two records that change the field both show, and leaving the control
// then writes nothing.
void tst_EditMarks::untouchedFocusedControlShowsEveryRecord()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(QString, partner);
    QFETCH(QString, typedBefore);
    Screen screen(page);
    Bench& bench = screen.bench;
    QVERIFY(QTest::qWaitForWindowActive(screen.onScreen->window));
    auto* w = bench.w<QWidget>(control);
    leave(w);
    if (!typedBefore.isEmpty()) {
        typeInto(w, typedBefore);
        leave(bench.w<QWidget>("pushButtonHome"));
        bench.writeBackPeriod();
        QCOMPARE(held(bench.unit(), control), shown(w));
        leave(w);
    }
    const int writes = countOf(bench.unit(), CmdSetParameters);

    for (int n = 0; n < 2; ++n) {
        const QVariant later = changeInUnit(bench.unit(), control, n);
        unitSendsItsRecord(bench);
        QVERIFY(w->hasFocus());
        screen.checkShows(control, partner, later);
    }
    const QVariant last = held(bench.unit(), control);
    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(countOf(bench.unit(), CmdSetParameters), writes);
    QCOMPARE(held(bench.unit(), control), last);
}

void tst_EditMarks::leftEntryGivesWayToLaterRecords_data()
{
    addControlColumns();
    for (const Control& c : settling)
        QTest::newRow(c.name) << c.name << c.page << c.partner;
}

// An entry kept over a record and then left: the records after it reach the control.
void tst_EditMarks::leftEntryGivesWayToLaterRecords()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(QString, partner);
    Screen screen(page);
    Bench& bench = screen.bench;
    QVERIFY(QTest::qWaitForWindowActive(screen.onScreen->window));
    auto* w = bench.w<QWidget>(control);
    leave(w);
    arrowUp(w);
    const QVariant entry = shown(w);
    unitSendsItsRecord(bench);
    QCOMPARE(shown(w), entry);

    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(held(bench.unit(), control), entry);
    const QVariant later = changeInUnit(bench.unit(), control);
    unitSendsItsRecord(bench);
    screen.checkShows(control, partner, later);
}

// 7 in a box that starts at 10 is not a value yet, but it is the user's: a record leaves it, and
// the next digit makes the value that reaches the unit.
void tst_EditMarks::halfTypedTextOutlivesARecord()
{
    Screen screen("displays");
    Bench& bench = screen.bench;
    QVERIFY(QTest::qWaitForWindowActive(screen.onScreen->window));
    auto* box = bench.w<QSpinBox>("spinBoxDisplayIllumination");
    QCOMPARE(box->minimum(), 10);
    leave(box);
    typeInto(box, "7");
    QCOMPARE(box->cleanText(), QStringLiteral("7"));
    changeInUnit(bench.unit(), "spinBoxDisplayIllumination");
    unitSendsItsRecord(bench);
    QCOMPARE(box->cleanText(), QStringLiteral("7"));

    QTest::keyClicks(box, "5");
    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(held(bench.unit(), "spinBoxDisplayIllumination"), QVariant(75));
    QCOMPARE(box->value(), 75);
}

void tst_EditMarks::entryOutlivesARecordThatChangesIt_data()
{
    addControlColumns();
    QTest::addColumn<bool>("acknowledges");
    const Control controls[] = {
        {"spinBoxGrYe_4", "displays", "horizontalSliderGrYe_4", true},
        {"horizontalSliderGrYe_4", "displays", "spinBoxGrYe_4", false},
        {"spinBoxYeRd_4", "displays", "horizontalSliderYeRd_4", true},
        {"horizontalSliderYeRd_4", "displays", "spinBoxYeRd_4", false},
        {"spinBoxSanctionDelay", "circuitbreaker", "horizontalSliderSanctionDelay", true},
        {"horizontalSliderSanctionDelay", "circuitbreaker", "spinBoxSanctionDelay", false},
    };
    for (const Control& c : controls) {
        QTest::newRow(c.name) << c.name << c.page << c.partner << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, unit acknowledges").arg(c.name)))
            << c.name << c.page << c.partner << true;
    }
}

// The LED bar's thresholds and the breaker delay, entered while the unit changes them itself:
// the entry stays, and leaving the control takes it to the unit.
void tst_EditMarks::entryOutlivesARecordThatChangesIt()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(QString, partner);
    QFETCH(bool, acknowledges);
    Screen screen(page, acknowledges);
    Bench& bench = screen.bench;
    QVERIFY(QTest::qWaitForWindowActive(screen.onScreen->window));
    auto* w = bench.w<QWidget>(control);
    const QVariant before = shown(w);
    leave(w);
    arrowUp(w);
    const QVariant entry = shown(w);
    QVERIFY(entry != before);
    changeInUnit(bench.unit(), control);
    unitSendsItsRecord(bench);
    screen.checkShows(control, partner, entry);

    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(held(bench.unit(), control), entry);
    screen.checkShows(control, partner, entry);
}

void tst_EditMarks::wheeledInAWindowThatIsNotActiveOutlivesARecord_data()
{
    addControlColumns();
    QTest::newRow("box") << "spinBoxSanctionTime" << "circuitbreaker" << "horizontalSliderSanctionTime";
    QTest::newRow("slider") << "horizontalSliderSanctionTime" << "circuitbreaker" << "spinBoxSanctionTime";
    QTest::newRow("correction") << "spinBoxReduction_4" << "timeslots" << "";
}

// The wheel turns a control of the window while another window is active: it holds only its
// window's focus, and what it shows is the user's all the same.
void tst_EditMarks::wheeledInAWindowThatIsNotActiveOutlivesARecord()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(QString, partner);
    Screen screen(page);
    Bench& bench = screen.bench;
    QVERIFY(QTest::qWaitForWindowActive(screen.onScreen->window));
    leave(bench.w<QWidget>("pushButtonHome"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));

    auto* w = bench.w<QWidget>(control);
    const QVariant before = shown(w);
    wheelOver(w, 1);
    wheelOver(w, 1);
    const QVariant entry = shown(w);
    QVERIFY(entry != before);
    changeInUnit(bench.unit(), control);
    unitSendsItsRecord(bench);
    screen.checkShows(control, partner, entry);

    QVERIFY(bench.window->close());
    QCOMPARE(held(bench.unit(), control), entry);
}

// The unit refused the reset and kept its settings: nothing is held back any more.
void tst_EditMarks::changeAfterARefusedResetGoesWithTheNextStep()
{
    Bench bench;
    auto& unit = bench.unit();
    bench.connectUnit();
    k7test::BoxAnswerer boxes;
    unit.answerWithStatus(CmdFactoryParameters, 1);
    answerResetWithOk(boxes, bench);
    bench.drain();
    QCOMPARE(countOf(unit, CmdFactoryParameters), 1);

    commitValue(bench.w<QWidget>("spinBoxLeq_1"), 21);
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(held(unit, "spinBoxLeq_1"), QVariant(21));
}

// The send queue has no room for the reset's request: the unit was asked nothing, so the change
// not yet sent is still to be sent.
void tst_EditMarks::resetThatCouldNotBeSentThrowsNothingAway()
{
    Bench bench;
    auto& unit = bench.unit();
    bench.connectUnit();
    auto* app = bench.app();
    k7test::BoxAnswerer boxes;
    commitValue(bench.w<QWidget>("spinBoxLeq_1"), 21);
    while (app->FreePackets() > 0)
        QVERIFY(app->SendMsg(CmdGetTimeDate, nullptr, 0, true));
    answerResetWithOk(boxes, bench);
    bench.drain();
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    QCOMPARE(countOf(unit, CmdFactoryParameters), 0);
    QCOMPARE(held(unit, "spinBoxLeq_1"), QVariant(21));
    QCOMPARE(shown(bench.w<QWidget>("spinBoxLeq_1")), QVariant(21));
}

// The reset's answer is lost, a change is made while the writes are held back, and the unit is
// replaced by another: the change was meant for the first unit, and the second keeps its record.
void tst_EditMarks::lostResetsHoldEndsWithTheConnection()
{
    Bench bench;
    auto& first = bench.unit();
    bench.connectUnit();
    k7test::BoxAnswerer boxes;
    first.dropNextReply(CmdFactoryParameters);
    answerResetWithOk(boxes, bench);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(first, CmdFactoryParameters) == 1; }, 100));
    commitValue(bench.w<QWidget>("spinBoxLeq_1"), 21);
    bench.writeBackPeriod();
    QCOMPARE(countOf(first, CmdSetParameters), 0);

    sim::Unit other(L"K7SIM0002");
    K7param::setLeqTime(other.app().params().data(), 0, 5);
    const auto own = other.app().params();
    bench.replaceUnit(other);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 500));
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    QCOMPARE(countOf(other.app(), CmdSetParameters), 0);
    QVERIFY(other.app().params() == own);
    QCOMPARE(shown(bench.w<QWidget>("spinBoxLeq_1")), QVariant(5));
}

QTEST_MAIN(tst_EditMarks)
#include "tst_editmarks.moc"
