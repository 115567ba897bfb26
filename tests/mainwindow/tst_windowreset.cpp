// The factory reset as the user meets it on a unit that is slow to answer: asked twice, refused,
// answered while records come and go. The unit ends with the record the reset left, and only what
// the user changed after the last reset that the unit carried out stands over it.

#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "support/windowbench.h"

#include "protocol/commands.h"
#include "support/boxanswerer.h"

#include <QComboBox>
#include <QLCDNumber>
#include <QPushButton>

using namespace windowbench;
using namespace onscreen;

namespace {

constexpr uint8_t Refused = 1;
// Longer than the link waits for a record before it goes on without it.
constexpr int BeyondGiveUp = cApplication::QuickReplyTimeoutTicks + 100;

using Record = sim::AppUnit::ParamRecord;

enum class LeaveBy { Tab, Click };

// Focus on the box as Tab gives it (its text selected), the digits typed, and the box left.
void type(Bench& bench, const QString& box, int value, LeaveBy leave = LeaveBy::Tab)
{
    auto* w = bench.w<QSpinBox>(box);
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(w->hasFocus());
    QTest::keyClicks(w, QString::number(value));
    if (leave == LeaveBy::Tab) {
        QTest::keyClick(w, Qt::Key_Tab);
    } else {
        // Another number box of the page, away from its step buttons.
        auto* other = bench.w<QSpinBox>(box == QLatin1String("spinBoxLeq_3") ? "spinBoxLeq_2" : "spinBoxLeq_3");
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
    }
    QCoreApplication::processEvents();
    QVERIFY(!w->hasFocus());
}

// A click on "Restore factory default", answered with Ok; back on the displays page after it.
void confirmFactoryReset(Bench& bench, k7test::BoxAnswerer& boxes)
{
    formpages::show(bench, formpages::named("system"));
    const int asked = boxes.count();
    boxes.answerNextWith(QMessageBox::Ok);
    QTest::mouseClick(bench.w<QPushButton>("pushButtonDefaultParameters"), Qt::LeftButton);
    QCOMPARE(boxes.count(), asked + 1);
    QCOMPARE(boxes.boxes().last().title, QStringLiteral("Default settings"));
    // The box gone, the user works in the window again.
    QApplication::setActiveWindow(bench.window.get());
    QVERIFY(QTest::qWaitForWindowActive(bench.window.get()));
    formpages::show(bench, formpages::named("displays"));
}

// The window on screen at full HD and on its displays page, with the answerer of its boxes.
struct DisplaysPage {
    explicit DisplaysPage(Bench& bench) : onScreen(bench, {1920, 1061})
    {
        shown = QTest::qWaitForWindowActive(onScreen.window);
        formpages::show(bench, formpages::named("displays"));
    }
    const ShownWindow onScreen;
    bool shown = false;
    k7test::BoxAnswerer boxes;
};

// The unit sends its record on its own, as after a change made on the unit itself.
void unitSendsItsRecord(sim::AppUnit& unit)
{
    const auto& p = unit.params();
    unit.sendMessage(CmdGetParameters, std::vector<uint8_t>(p.begin(), p.end()));
}

bool tickUntilUnitHas(Bench& bench, int command, int count)
{
    return k7test::tickUntil(bench.app(), [&] { return countOf(bench.unit(), command) >= count; }, 2000);
}

// What the unit holds where the two records differ, for a readable failure.
QString differences(const Record& unit, const Record& expected)
{
    QStringList out;
    for (size_t i = 0; i < unit.size(); ++i)
        if (unit[i] != expected[i])
            out << QStringLiteral("byte %1: %2, not %3").arg(i).arg(unit[i]).arg(expected[i]);
    return out.join(QStringLiteral("; "));
}

// Long enough for every late answer of these tests, well short of the time after which the window
// asks again for a record it lost.
void settle(Bench& bench)
{
    bench.tick(400);
    bench.writeBackPeriod();
    bench.writeBackPeriod();
}

// Once the reset's record shows, the Leq times show the factory's, and one typed then goes out
// over the factory record.
void showsTheFactoryRecordAndTakesAChange(Bench& bench)
{
    const Record factory = sim::AppUnit::factoryParams();
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), int(K7param::leqTime(factory.data(), 0)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->value(), int(K7param::leqTime(factory.data(), 1)));
    type(bench, "spinBoxLeq_3", 33);
    settle(bench);

    Record expected = factory;
    K7param::setLeqTime(expected.data(), 2, 33);
    QVERIFY2(bench.unit().params() == expected, qPrintable(differences(bench.unit().params(), expected)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_3")->value(), 33);
}

} // namespace

class tst_WindowReset : public QObject {
    Q_OBJECT

private slots:
    void resetAskedTwiceOneRefused_data();
    void resetAskedTwiceOneRefused();
    void firstResetsAnswerLostTheSecondRefused();
    void recordOfBeforeTheResetComingLateIsNotTaken_data();
    void recordOfBeforeTheResetComingLateIsNotTaken();
    void recordWhileTheResetsAnswerIsOutDoesNotEndIt();
    void recordAskedAgainWhileTheResetsAnswerIsOutShowsTheReset();
    void resetAnsweredAfterTheRecordWasAskedAgainWaitsForThatRecord();
    void changeAfterTheConfirmReachesTheUnitWhenTheResetIsRefused_data();
    void changeAfterTheConfirmReachesTheUnitWhenTheResetIsRefused();
    void resetAskedAgainAndBothRefusedGoesBackToWhereItWas();
    void thresholdTypedBeforeTheFirstRecordReachesTheUnit_data();
    void thresholdTypedBeforeTheFirstRecordReachesTheUnit();
};

void tst_WindowReset::resetAskedTwiceOneRefused_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<bool>("acknowledges");
    for (int refused : {1, 2}) {
        const QString name = refused == 1 ? QStringLiteral("the first refused") : QStringLiteral("the second refused");
        QTest::newRow(qPrintable(name)) << refused << false;
        QTest::newRow(qPrintable(name + QStringLiteral(", unit acknowledges"))) << refused << true;
    }
}

// Green/yellow 61 on display 1 typed, the reset confirmed twice on a unit slow to answer, 63 typed
// on display 2 meanwhile: one reset is carried out, so 61 is gone and 63 stands over the factory record.
void tst_WindowReset::resetAskedTwiceOneRefused()
{
    QFETCH(int, refused);
    QFETCH(bool, acknowledges);
    Bench bench;
    auto& unit = bench.unit();
    for (int d = 0; d < K7param::Displays; ++d)
        K7param::setGreenYellow(unit.params().data(), d, 52);
    unit.setAcknowledgeRequests(acknowledges);
    bench.connectUnit();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    unit.delayReplies(CmdFactoryParameters, 120);
    if (refused == 1)
        unit.answerWithStatus(CmdFactoryParameters, Refused);
    type(bench, "spinBoxGrYe_1", 61);
    confirmFactoryReset(bench, page.boxes);
    confirmFactoryReset(bench, page.boxes);
    if (refused == 2) {
        QVERIFY(tickUntilUnitHas(bench, CmdFactoryParameters, 1));
        unit.answerWithStatus(CmdFactoryParameters, Refused);
    }
    type(bench, "spinBoxGrYe_2", 63, LeaveBy::Click);
    settle(bench);

    QCOMPARE(countOf(unit, CmdFactoryParameters), 2);
    Record expected = sim::AppUnit::factoryParams();
    K7param::setGreenYellow(expected.data(), 1, 63);
    QVERIFY2(unit.params() == expected, qPrintable(differences(unit.params(), expected)));
    const int shows[] = {85, 63, 90};
    for (int d = 0; d < K7param::Displays; ++d) {
        QCOMPARE(bench.w<QSpinBox>(QStringLiteral("spinBoxGrYe_%1").arg(d + 1))->value(), shows[d]);
        QCOMPARE(bench.w<QSlider>(QStringLiteral("horizontalSliderGrYe_%1").arg(d + 1))->value(), shows[d]);
    }
}

// The first reset is carried out, its answer lost; green/yellow 63 typed on display 2 after it, a
// second reset asked and refused. The link gives the first answer up and sends the second: its
// refusal is the second's, and gives 63 back over the factory record.
void tst_WindowReset::firstResetsAnswerLostTheSecondRefused()
{
    Bench bench;
    auto& unit = bench.unit();
    bench.connectUnit();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    unit.dropNextReply(CmdFactoryParameters);
    confirmFactoryReset(bench, page.boxes);
    QVERIFY(tickUntilUnitHas(bench, CmdFactoryParameters, 1));
    type(bench, "spinBoxGrYe_2", 63, LeaveBy::Click);
    unit.answerWithStatus(CmdFactoryParameters, Refused);
    confirmFactoryReset(bench, page.boxes);
    QVERIFY(tickUntilUnitHas(bench, CmdFactoryParameters, 2));
    settle(bench);

    Record expected = sim::AppUnit::factoryParams();
    K7param::setGreenYellow(expected.data(), 1, 63);
    QVERIFY2(unit.params() == expected, qPrintable(differences(unit.params(), expected)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxGrYe_2")->value(), 63);
}

void tst_WindowReset::recordOfBeforeTheResetComingLateIsNotTaken_data()
{
    QTest::addColumn<bool>("acknowledges");
    QTest::newRow("the link gives the read-back up") << false;
    QTest::newRow("the unit acknowledges the read-back") << true;
}

// The read-back of a write comes only after the factory reset's record: it holds the settings of
// before the reset, so it is not taken for what the unit holds, and the next change goes out over
// the factory record.
void tst_WindowReset::recordOfBeforeTheResetComingLateIsNotTaken()
{
    QFETCH(bool, acknowledges);
    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), 1, 44);
    unit.setAcknowledgeRequests(acknowledges);
    bench.connectUnit();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    type(bench, "spinBoxLeq_1", 21);
    const int asked = countOf(unit, CmdGetParameters);
    unit.delayNextReply(CmdGetParameters, BeyondGiveUp);
    QVERIFY(tickUntilUnitHas(bench, CmdGetParameters, asked + 1));
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 21);
    k7test::LogCapture log;
    confirmFactoryReset(bench, page.boxes);
    bench.tick(BeyondGiveUp + 200);
    QCOMPARE(log.contains(QStringLiteral("Debug: UsbWrite-> no answer to command 20, packet given up!")), !acknowledges);
    QCOMPARE(countOf(unit, CmdFactoryParameters), 1);
    showsTheFactoryRecordAndTakesAChange(bench);
    if (QTest::currentTestFailed())
        return;
    const Record factory = sim::AppUnit::factoryParams();
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), int(K7param::leqTime(factory.data(), 0)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->value(), int(K7param::leqTime(factory.data(), 1)));
}

// The unit sends its record, of before the reset, while the reset's answer is still out: that
// record does not end the reset, so a change made meanwhile goes out over the factory record and
// not as the old record behind the reset.
void tst_WindowReset::recordWhileTheResetsAnswerIsOutDoesNotEndIt()
{
    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), 1, 44);
    bench.connectUnit();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    unit.delayNextReply(CmdFactoryParameters, 200);
    confirmFactoryReset(bench, page.boxes);
    unitSendsItsRecord(unit);
    bench.tick(5);
    QCOMPARE(countOf(unit, CmdFactoryParameters), 1);
    type(bench, "spinBoxLeq_1", 21);
    bench.writeBackPeriod();
    settle(bench);

    Record expected = sim::AppUnit::factoryParams();
    K7param::setLeqTime(expected.data(), 0, 21);
    QVERIFY2(unit.params() == expected, qPrintable(differences(unit.params(), expected)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), 21);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->value(), int(K7param::leqTime(expected.data(), 1)));
}

// A write's read-back is lost; the reset is confirmed just before the window asks for the record
// again, so that request goes after the reset's: its record is the reset's and shows at once,
// and a change made then goes out over the factory record.
void tst_WindowReset::recordAskedAgainWhileTheResetsAnswerIsOutShowsTheReset()
{
    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), 1, 44);
    bench.connectUnit();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    k7test::LogCapture log;
    type(bench, "spinBoxLeq_1", 21);
    unit.dropNextReply(CmdGetParameters);
    const int asked = countOf(unit, CmdGetParameters);
    QVERIFY(tickUntilUnitHas(bench, CmdGetParameters, asked + 1));
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 21);
    const int askAgainPolls = MainWindow::AskAgainMs / cApplication::PollIntervalMs;
    bench.tick(askAgainPolls - 100);
    unit.delayNextReply(CmdFactoryParameters, 300);
    confirmFactoryReset(bench, page.boxes);
    const QString askedAgain = QStringLiteral("Debug: TimerTimeOut-> no parameter record received within 10 s, asked again!");
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return log.contains(askedAgain); }, 200));
    const QString answered = QStringLiteral("Debug: UsbProcessMsg-> CmdFactoryParameters: succesfull restored");
    QVERIFY(!log.contains(answered));
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return log.contains(answered); }, 400));
    bench.tick(50);
    showsTheFactoryRecordAndTakesAChange(bench);
}

// The reset confirmed twice on a unit that acknowledges, the first answer lost: the window asks
// for the record again before the link gives that answer up, and the record comes late. The
// second reset's answer asks for no other record, so no write goes out before the late one is in
// and the late one cannot stand over what was typed.
void tst_WindowReset::resetAnsweredAfterTheRecordWasAskedAgainWaitsForThatRecord()
{
    Bench bench;
    auto& unit = bench.unit();
    unit.setAcknowledgeRequests(true);
    bench.connectUnit();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    k7test::LogCapture log;
    unit.dropNextReply(CmdFactoryParameters);
    confirmFactoryReset(bench, page.boxes);
    confirmFactoryReset(bench, page.boxes);
    unit.delayNextReply(CmdGetParameters, 300);
    const QString answered = QStringLiteral("Debug: UsbProcessMsg-> CmdFactoryParameters: succesfull restored");
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return log.contains(answered); }, cApplication::ReplyTimeoutTicks + 200));
    const QStringList lines = log.lines();
    const int askedAgain = lines.indexOf(QStringLiteral("Debug: TimerTimeOut-> no parameter record received within 10 s, asked again!"));
    QVERIFY(askedAgain >= 0 && askedAgain < lines.indexOf(answered));
    type(bench, "spinBoxGrYe_2", 63, LeaveBy::Click);
    settle(bench);

    QCOMPARE(countOf(unit, CmdFactoryParameters), 2);
    Record expected = sim::AppUnit::factoryParams();
    K7param::setGreenYellow(expected.data(), 1, 63);
    QVERIFY2(unit.params() == expected, qPrintable(differences(unit.params(), expected)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxGrYe_2")->value(), 63);
    QCOMPARE(bench.w<QSlider>("horizontalSliderGrYe_2")->value(), 63);
}

void tst_WindowReset::changeAfterTheConfirmReachesTheUnitWhenTheResetIsRefused_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("a number box typed") << "spinBoxLeq_1";
    QTest::newRow("a list stepped with the keys") << "comboFilter_1";
}

// The reset confirmed, a control changed while its answer is out, and the unit refuses the reset:
// the change reaches the unit and the control keeps showing it.
void tst_WindowReset::changeAfterTheConfirmReachesTheUnitWhenTheResetIsRefused()
{
    QFETCH(QString, control);
    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), 1, 44);
    bench.connectUnit();
    const Record before = unit.params();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    unit.delayNextReply(CmdFactoryParameters, 150);
    unit.answerWithStatus(CmdFactoryParameters, Refused);
    confirmFactoryReset(bench, page.boxes);
    QVERIFY(tickUntilUnitHas(bench, CmdFactoryParameters, 1));
    auto* w = bench.w<QWidget>(control);
    Record expected = before;
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        QCOMPARE(list->currentIndex(), int(Weighting::A));
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Tab);
        K7param::setWeighting(expected.data(), 0, Weighting::C);
    } else {
        type(bench, control, 21);
        K7param::setLeqTime(expected.data(), 0, 21);
    }
    settle(bench);

    QCOMPARE(countOf(unit, CmdFactoryParameters), 1);
    QVERIFY2(unit.params() == expected, qPrintable(differences(unit.params(), expected)));
    QCOMPARE(shown(w), held(unit, control));
}

// The reset asked again while the first is still out, and the unit refuses both: the window goes
// back to where it stood, so what was changed before, between and after the two asks goes out and
// live values show again, without waiting for a record that nothing asked for.
void tst_WindowReset::resetAskedAgainAndBothRefusedGoesBackToWhereItWas()
{
    Bench bench;
    auto& unit = bench.unit();
    bench.connectUnit();
    const Record before = unit.params();
    DisplaysPage page(bench);
    QVERIFY(page.shown);

    unit.delayReplies(CmdFactoryParameters, 60);
    unit.answerWithStatus(CmdFactoryParameters, Refused);
    type(bench, "spinBoxLeq_2", 25);
    confirmFactoryReset(bench, page.boxes);
    type(bench, "spinBoxLeq_3", 33, LeaveBy::Click);
    confirmFactoryReset(bench, page.boxes);
    QVERIFY(tickUntilUnitHas(bench, CmdFactoryParameters, 1));
    unit.answerWithStatus(CmdFactoryParameters, Refused);
    type(bench, "spinBoxLeq_1", 21);
    const int recordsAsked = countOf(unit, CmdGetParameters);
    QVERIFY(tickUntilUnitHas(bench, CmdFactoryParameters, 2));
    bench.tick(100);
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    Record expected = before;
    K7param::setLeqTime(expected.data(), 0, 21);
    K7param::setLeqTime(expected.data(), 1, 25);
    K7param::setLeqTime(expected.data(), 2, 33);
    QVERIFY2(unit.params() == expected, qPrintable(differences(unit.params(), expected)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), 21);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->value(), 25);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_3")->value(), 33);
    // Only the write's read-back asked for the record.
    QCOMPARE(countOf(unit, CmdGetParameters), recordsAsked + 1);

    unit.setLevel(0, 77, 70);
    unit.sendLive();
    bench.drain();
    QCOMPARE(bench.w<QLCDNumber>("lcdNumberTopDisplay")->intValue(), 77);
}

void tst_WindowReset::thresholdTypedBeforeTheFirstRecordReachesTheUnit_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value");
    // Until the first record gives it a bound, a green/yellow slider holds at its lowest value.
    QTest::newRow("green/yellow") << "spinBoxGrYe_2" << 30;
    QTest::newRow("LED bar green/yellow") << "spinBoxGrYe_4" << 30;
    QTest::newRow("yellow/red") << "spinBoxYeRd_1" << 97;
    QTest::newRow("LED bar yellow/red") << "spinBoxYeRd_4" << 100;
}

// In a window opened anew the controls are enabled as the unit is found, before its first record
// is in: a threshold typed then has no partner to be held to yet, and reaches the unit as typed.
void tst_WindowReset::thresholdTypedBeforeTheFirstRecordReachesTheUnit()
{
    QFETCH(QString, box);
    QFETCH(int, value);
    Bench bench;
    auto& unit = bench.unit();
    K7param::setGreenYellow(unit.params().data(), 1, 60);
    K7param::setLedBarGreenYellow(unit.params().data(), 60);
    QVERIFY(held(unit, box) != QVariant(value));
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    unit.delayNextReply(CmdGetParameters, 150);
    bench.connectUnit();
    QVERIFY(!MainWindowProbe::paramsReceived(*bench.window));
    formpages::show(bench, formpages::named("displays"));

    type(bench, box, value);
    QCOMPARE(bench.w<QSpinBox>(box)->value(), value);
    settle(bench);

    QVERIFY(MainWindowProbe::paramsReceived(*bench.window));
    QCOMPARE(held(unit, box), QVariant(value));
    QCOMPARE(bench.w<QSpinBox>(box)->value(), value);
    const QString slider = QString(box).replace(QLatin1String("spinBox"), QLatin1String("horizontalSlider"));
    QCOMPARE(bench.w<QSlider>(slider)->value(), value);
    QVERIFY(unit.ruleBreaks().empty());
}

QTEST_MAIN(tst_WindowReset)
#include "tst_windowreset.moc"
