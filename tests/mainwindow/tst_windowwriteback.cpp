// The write-back: a committed value reaches the unit's record in one parameter write with its
// read-back, which keeps the edits made while it was on its way; the information record is
// written without one; a lost record is asked again without holding the link; the clock is
// asked every third periodic call.

#include "support/windowbench.h"

#include "protocol/commands.h"
#include "support/boxanswerer.h"
#include "widgets/st_spinbox.h"

#include <QComboBox>
#include <QLCDNumber>
#include <QLineEdit>
#include <QSignalSpy>
#include <algorithm>

using namespace windowbench;

namespace {

constexpr int AskAgainTicks = MainWindow::AskAgainMs / cApplication::PollIntervalMs;

// The requests from the first of command on.
std::vector<int> from(const sim::AppUnit& unit, int command)
{
    const std::vector<int> all = commands(unit);
    return std::vector<int>(std::find(all.begin(), all.end(), command), all.end());
}

// One edit as the user makes it: a list's choice, or a value left in a box.
void edit(Bench& bench, const QString& control, int value)
{
    if (auto* list = bench.window->findChild<QComboBox*>(control))
        list->setCurrentIndex(value);
    else
        commitValue(bench.w<st_spinbox>(control), value);
}

int shown(Bench& bench, const QString& control)
{
    if (auto* list = bench.window->findChild<QComboBox*>(control))
        return list->currentIndex();
    return bench.w<st_spinbox>(control)->value();
}

// The unit's field behind each control the tests edit.
int held(const sim::AppUnit& unit, const QString& control)
{
    const uint8_t* p = unit.params().data();
    for (int d = 0; d < K7param::Displays; ++d) {
        if (control == QStringLiteral("spinBoxLeq_%1").arg(d + 1))
            return K7param::leqTime(p, d);
        if (control == QStringLiteral("comboFilter_%1").arg(d + 1))
            return K7param::weighting(p, d);
    }
    if (control == "comboBoxTheaterMode")
        return K7param::theaterMode(p);
    // In seconds and whole decibels, as the boxes show them.
    if (control == "spinBoxSanctionDelay")
        return K7param::breakerDelay(p) / K7param::BreakerTicksPerSecond;
    if (control == "spinBoxSanctionTime")
        return K7param::breakerTime(p) / K7param::BreakerTicksPerSecond;
    if (control == "spinBoxMicrophoneCorrection")
        return int(K7param::micCorrection(p));
    qFatal("no field known for %s", qPrintable(control));
    return -1;
}

using Edits = QList<QPair<QString, int>>;

} // namespace

Q_DECLARE_METATYPE(Edits)

class tst_WindowWriteBack : public QObject {
    Q_OBJECT

private slots:
    void commitIsWrittenAndReadBack();
    void commitsOfOnePeriodGoInOneWrite();
    void valueSetBackSendsNothing();
    void editsWhileTheReadBackIsOutAreKept_data();
    void editsWhileTheReadBackIsOutAreKept();
    void readBackShowsTheUnitWhereNothingChanged();
    void readBackNeverAnsweredStopsFurtherWrites();
    void unitPluggedInDuringAReadBackKeepsItsRecord();
    void informationRecordIsWrittenWithoutReadBack();
    void informationEditedBeforeItsRecordIsNotWritten();
    void informationWriteWaitsForRoomInTheQueue();
    void clockIsAskedEveryThirdCall();
    void commitsGetPastAClockThatIsLateOrLost_data();
    void commitsGetPastAClockThatIsLateOrLost();
    void lostClockReplyHoldsACommitBackOnceAtMost();
    void lostParameterRecordIsAskedAgain_data();
    void lostParameterRecordIsAskedAgain();
    void lateAnswersWithinTheirLimitAreWaitedFor_data();
    void lateAnswersWithinTheirLimitAreWaitedFor();
    void lostParameterRepliesHoldNothing_data();
    void lostParameterRepliesHoldNothing();
    void lostInformationRecordIsAskedAgain();
    void lostFactoryResetAnswerHoldsWritesBackOnlyForAWhile();
};

void tst_WindowWriteBack::commitIsWrittenAndReadBack()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    const auto before = unit.params();
    unit.clearRequests();

    commitValue(bench.w<st_spinbox>("spinBoxLeq_2"), 33);
    QCOMPARE(countOf(unit, CmdSetParameters), 0); // nothing is sent at once
    bench.writeBackPeriod();

    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(from(unit, CmdSetParameters).at(1), int(CmdGetParameters));
    auto expected = before;
    K7param::setLeqTime(expected.data(), 1, 33);
    QVERIFY(unit.params() == expected);
    const auto& write = *std::find_if(unit.requests().begin(), unit.requests().end(),
                                      [](const auto& r) { return r.command == CmdSetParameters; });
    QVERIFY(std::equal(write.payload.begin(), write.payload.end(), expected.begin(), expected.end()));
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_2")->value(), 33);

    // Written once: the read-back brought both copies in step again.
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
}

void tst_WindowWriteBack::commitsOfOnePeriodGoInOneWrite()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    auto expected = unit.params();
    unit.clearRequests();

    bench.w<QComboBox>("comboFilter_1")->setCurrentIndex(2);
    bench.tick(5 * 4);
    commitValue(bench.w<st_spinbox>("spinBoxLeq_3"), 7);
    bench.w<QComboBox>("comboBoxResponse_2")->setCurrentIndex(0); // Slow
    bench.writeBackPeriod();

    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(countOf(unit, CmdGetParameters), 1);
    K7param::setWeighting(expected.data(), 0, Weighting::Unweighted);
    K7param::setLeqTime(expected.data(), 2, 7);
    K7param::setResponse(expected.data(), 1, ResponseMode::Slow);
    QVERIFY(unit.params() == expected);
}

void tst_WindowWriteBack::valueSetBackSendsNothing()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    const auto before = unit.params();
    unit.clearRequests();

    auto* leq = bench.w<st_spinbox>("spinBoxLeq_1");
    const int shown = leq->value();
    commitValue(leq, shown + 5);
    bench.w<QComboBox>("comboFilter_3")->setCurrentIndex(0);
    commitValue(leq, shown);
    bench.w<QComboBox>("comboFilter_3")->setCurrentIndex(1);
    bench.writeBackPeriod();
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 0);
    QCOMPARE(countOf(unit, CmdGetParameters), 0);
    QVERIFY(unit.params() == before);
}

void tst_WindowWriteBack::editsWhileTheReadBackIsOutAreKept_data()
{
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<int>("gapTicks");
    QTest::newRow("two boxes 200 ms apart") << Edits{{"spinBoxLeq_1", 20}, {"spinBoxLeq_2", 33}} << 20;
    QTest::newRow("four lists 150 ms apart")
        << Edits{{"comboFilter_1", 2}, {"comboFilter_2", 1}, {"comboFilter_3", 0}, {"comboBoxTheaterMode", 2}}
        << 15;
    // Values of several bytes kept whole, and the field right behind one not passed over: the
    // delay's low byte alone would read 4 s, and the time changes in its low byte only.
    QTest::newRow("breaker delay, then breaker time")
        << Edits{{"spinBoxLeq_1", 20}, {"spinBoxSanctionDelay", 100}, {"spinBoxSanctionTime", 20}} << 20;
    // 0 dB to 3 dB changes the float's last byte only.
    QTest::newRow("microphone correction, then the list behind it")
        << Edits{{"spinBoxLeq_2", 33}, {"spinBoxMicrophoneCorrection", 3}, {"comboFilter_1", 2}} << 15;
}

// The unit answers every read-back a second late; edits made meanwhile are written by the next
// step instead of being undone by the read-back.
void tst_WindowWriteBack::editsWhileTheReadBackIsOutAreKept()
{
    QFETCH(Edits, edits);
    QFETCH(int, gapTicks);
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    for (const auto& e : edits)
        QVERIFY(held(unit, e.first) != e.second);
    unit.delayReplies(CmdGetParameters, 100);

    edit(bench, edits[0].first, edits[0].second);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; }, 100));
    for (int i = 1; i < edits.size(); ++i) {
        bench.tick(gapTicks);
        edit(bench, edits[i].first, edits[i].second);
    }
    const auto allHeld = [&] {
        return std::all_of(edits.begin(), edits.end(),
                           [&](const QPair<QString, int>& e) { return held(unit, e.first) == e.second; });
    };
    const auto heldNow = [&] {
        QStringList values;
        for (const auto& e : edits)
            values << QStringLiteral("%1 holds %2").arg(e.first).arg(held(unit, e.first));
        return values.join(QStringLiteral(", "));
    };
    QVERIFY2(k7test::tickUntil(bench.app(), allHeld, 1500), qPrintable(heldNow()));
    bench.tick(300);
    bench.drain();
    for (const auto& e : edits) {
        QCOMPARE(held(unit, e.first), e.second);
        QCOMPARE(shown(bench, e.first), e.second);
    }
    // In step again: nothing more is written.
    const int writes = countOf(unit, CmdSetParameters);
    bench.writeBackPeriod();
    bench.tick(150);
    QCOMPARE(countOf(unit, CmdSetParameters), writes);
}

// Where the user changed nothing between a write and its late read-back, the controls show what
// the unit holds: here the unit refused the write and changed another value itself.
void tst_WindowWriteBack::readBackShowsTheUnitWhereNothingChanged()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    const int before = held(unit, "spinBoxLeq_1");
    unit.delayReplies(CmdGetParameters, 100);
    unit.answerWithStatus(CmdSetParameters, sim::AppUnit::StatusBadRequest);

    commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 20);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; }, 100));
    K7param::setLeqTime(unit.params().data(), 2, 44);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 500));
    bench.drain();

    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_1")->value(), before);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_3")->value(), 44);
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(held(unit, "spinBoxLeq_1"), before);
}

void tst_WindowWriteBack::readBackNeverAnsweredStopsFurtherWrites()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    unit.dropNextReply(CmdGetParameters);
    commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 20);
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);

    // No live record is shown and no further write made until the record comes again.
    bench.unit().sendMessage(CmdGetLiveValues, LiveRecord().display(0, 1, 0, 99, 16, 0).bytes);
    commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 30);
    bench.writeBackPeriod();
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QVERIFY(bench.w<QLCDNumber>("lcdNumberTopDisplay")->intValue() != 99);
}

// The unit is pulled out while a read-back is on its way and another one is plugged in: an edit
// made meanwhile was meant for the first unit and must not overwrite the second one's record.
void tst_WindowWriteBack::unitPluggedInDuringAReadBackKeepsItsRecord()
{
    Bench bench;
    bench.connectUnit();
    auto& first = bench.unit();
    first.delayReplies(CmdGetParameters, 100);
    commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 20);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(first, CmdSetParameters) == 1; }, 100));
    commitValue(bench.w<st_spinbox>("spinBoxLeq_2"), 33);

    sim::Unit other(L"K7SIM0002");
    K7param::setLeqTime(other.app().params().data(), 0, 5);
    K7param::setLeqTime(other.app().params().data(), 1, 44);
    const auto own = other.app().params();
    bench.replaceUnit(other);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 500));
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    QCOMPARE(int(K7param::leqTime(other.app().params().data(), 1)), 44);
    QCOMPARE(countOf(other.app(), CmdSetParameters), 0);
    QVERIFY(other.app().params() == own);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_1")->value(), 5);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_2")->value(), 44);
}

void tst_WindowWriteBack::informationRecordIsWrittenWithoutReadBack()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    auto expected = unit.info();

    uint8_t* info = MainWindowProbe::infoWork(*bench.window);
    K7info::setDateStamp(info, 0x00260309);
    info[100] ^= 0x5a;
    K7info::setDateStamp(expected.data(), 0x00260309);
    expected[100] ^= 0x5a;
    commitValue(bench.w<st_spinbox>("spinBoxLeq_2"), 3); // and the parameter record in the same period
    // The read-back does not hold the queue: acknowledged, it lets the next write out before its answer.
    QStringList events;
    connect(bench.app(), &cApplication::MsgReceived, [&events](uint cmd, uint8_t*, uint) {
        events << QStringLiteral("reply %1").arg(cmd);
    });
    unit.clearRequests();
    unit.delayNextReply(CmdGetParameters, 30);
    bench.tickAcknowledging(5 * 10 + 60, &events);
    QVERIFY(events.indexOf(QStringLiteral("request 24")) >= 0);
    QVERIFY(events.indexOf(QStringLiteral("request 24")) < events.indexOf(QStringLiteral("reply 20")));
    bench.drain();

    std::vector<int> written = from(unit, CmdSetParameters);
    QVERIFY(written.size() >= 3);
    written.resize(3);
    QCOMPARE(written, std::vector<int>({CmdSetParameters, CmdGetParameters, CmdSetInforMation}));
    QCOMPARE(countOf(unit, CmdGetParameters), 1);
    QCOMPARE(countOf(unit, CmdGetInformation), 0);
    QVERIFY(unit.info() == expected);

    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetInforMation), 1);
}

// Before the unit's own information record is in there is nothing to compare an edit with: the
// edit is not written, and the record that then arrives replaces it.
void tst_WindowWriteBack::informationEditedBeforeItsRecordIsNotWritten()
{
    Bench bench;
    auto& unit = bench.unit();
    const auto original = unit.info();
    unit.delayNextReply(CmdGetInformation, 100);
    bench.device.plugApplication();
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetInformation) == 1; }, 100));

    uint8_t* info = MainWindowProbe::infoWork(*bench.window);
    K7info::setDateStamp(info, 0x00260309);
    bench.tick(5 * 10 + 5); // a write-back step while the record is still on its way
    QCOMPARE(K7info::dateStamp(info), 0x00260309u);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return K7info::dateStamp(info) != 0x00260309u; }, 200));
    QCOMPARE(K7info::dateStamp(info), K7info::dateStamp(original.data()));
    bench.drain(10);
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetInforMation), 0);
    QVERIFY(unit.info() == original);
}

// The queue is too full for the record's packets: the change stays a change, and goes out once the
// queue has room again.
void tst_WindowWriteBack::informationWriteWaitsForRoomInTheQueue()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    auto* app = bench.app();
    auto expected = unit.info();
    uint8_t* info = MainWindowProbe::infoWork(*bench.window);
    K7info::setDateStamp(info, 0x00260309);
    K7info::setDateStamp(expected.data(), 0x00260309);
    while (app->FreePackets() >= cApplication::PacketsFor(int(K7infoSize)))
        QVERIFY(app->SendMsg(CmdGetTimeDate, nullptr, 0, true));
    unit.clearRequests();
    k7test::LogCapture log;

    // A whole write-back period without a link tick, so the queue stays full.
    for (int call = 0; call < 10; ++call)
        emit app->TimeOutInterval_100ms();
    QVERIFY(log.contains(QStringLiteral("Debug: SendMsg-> send queue full, message 24 dropped!")));
    QVERIFY(std::equal(unit.info().begin(), unit.info().end(), MainWindowProbe::infoShadow(*bench.window)));

    bench.drain();
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetInforMation), 1);
    QVERIFY(unit.info() == expected);
}

void tst_WindowWriteBack::clockIsAskedEveryThirdCall()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    QSignalSpy calls(bench.app(), &cApplication::TimeOutInterval_100ms);
    // For each call: how many clock requests the unit had received before it.
    std::vector<int> asked;
    connect(bench.app(), &cApplication::TimeOutInterval_100ms,
            [&] { asked.push_back(countOf(unit, CmdGetTimeDate)); });
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return calls.count() == 31; }, 1000));

    // Every request goes out before the next call, so the count rises once every three calls.
    std::vector<int> steps;
    for (size_t k = 1; k < asked.size(); ++k)
        if (asked[k] != asked[k - 1])
            steps.push_back(int(k));
    QCOMPARE(int(steps.size()), 10);
    for (size_t k = 1; k < steps.size(); ++k)
        QCOMPARE(steps[k] - steps[k - 1], 3);
    for (size_t k = 1; k < asked.size(); ++k)
        QVERIFY(asked[k] - asked[k - 1] <= 1);
}

void tst_WindowWriteBack::commitsGetPastAClockThatIsLateOrLost_data()
{
    QTest::addColumn<int>("latePolls");
    QTest::addColumn<int>("droppedTicks");
    QTest::newRow("clock answered 300 ms late") << 30 << 0;
    QTest::newRow("clock replies dropped for 30 s") << 0 << 3000;
}

void tst_WindowWriteBack::commitsGetPastAClockThatIsLateOrLost()
{
    QFETCH(int, latePolls);
    QFETCH(int, droppedTicks);
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    k7test::LogCapture log;
    unit.delayReplies(CmdGetTimeDate, latePolls);
    unit.dropReplies(CmdGetTimeDate, droppedTicks > 0);

    // One commit while the clock is in trouble, one after a minute; 10 ms a tick.
    for (int t = 0; t < 6000; ++t) {
        if (t == droppedTicks)
            unit.dropReplies(CmdGetTimeDate, false);
        if (t == 2000)
            commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 21);
        bench.tick();
    }
    const int clockRequests = countOf(unit, CmdGetTimeDate);
    commitValue(bench.w<st_spinbox>("spinBoxLeq_2"), 42);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return K7param::leqTime(unit.params().data(), 1) == 42; }, 300));
    bench.drain();
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 21);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_1")->value(), 21);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_2")->value(), 42);
    QVERIFY(log.lines().filter("send queue full").isEmpty());
    bench.tick(100);
    QVERIFY(countOf(unit, CmdGetTimeDate) > clockRequests); // still asked

    // The window follows the unit again.
    unit.sendMessage(CmdGetLiveValues, LiveRecord().display(0, 1, 0, 99, 16, 0).bytes);
    bench.drain();
    QCOMPARE(bench.w<QLCDNumber>("lcdNumberTopDisplay")->intValue(), 99);
}

// While a clock request waits for its answer no other waits behind it, so a commit is held back by
// one lost clock reply at most: it reaches the unit within the link's give-up time.
void tst_WindowWriteBack::lostClockReplyHoldsACommitBackOnceAtMost()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    unit.dropReplies(CmdGetTimeDate, true);
    // Just after a clock request has gone out, so that it holds the queue for the whole time.
    const int asked = countOf(unit, CmdGetTimeDate);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetTimeDate) == asked + 1; }, 100));

    commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 21);
    // The give-up time of a clock request and a second, in 10 ms ticks.
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; },
                              cApplication::ReplyTimeoutTicksFor(CmdGetTimeDate) + 100));
    QCOMPARE(countOf(unit, CmdGetTimeDate), asked + 1);
    bench.drain();
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 21);
}

void tst_WindowWriteBack::lostParameterRecordIsAskedAgain_data()
{
    QTest::addColumn<bool>("onConnect");
    QTest::newRow("reply to the connect sequence") << true;
    QTest::newRow("read-back after a write") << false;
}

void tst_WindowWriteBack::lostParameterRecordIsAskedAgain()
{
    QFETCH(bool, onConnect);
    const QString retry = QStringLiteral("Debug: TimerTimeOut-> no parameter record received within 10 s, asked again!");
    Bench bench;
    auto& unit = bench.unit();
    k7test::LogCapture log;
    if (onConnect) {
        unit.dropNextReply(CmdGetParameters);
        bench.connectUnit();
    } else {
        bench.connectUnit();
        unit.dropNextReply(CmdGetParameters);
        commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 20);
        QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetParameters) == 2; }, 200));
    }
    const int asked = countOf(unit, CmdGetParameters);
    // Meanwhile the unit's record changed on the unit itself.
    K7param::setLeqTime(unit.params().data(), 2, 44);

    // Not before its time...
    bench.tick(AskAgainTicks - 100);
    QCOMPARE(countOf(unit, CmdGetParameters), asked);
    QVERIFY(!MainWindowProbe::paramsReceived(*bench.window));
    QVERIFY(!log.contains(retry));
    // ...but soon after it.
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetParameters) == asked + 1; }, 200));
    bench.drain();
    QCOMPARE(log.count(retry), 1);
    QVERIFY(MainWindowProbe::paramsReceived(*bench.window));
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_3")->value(), 44);

    // Commits reach the unit again.
    commitValue(bench.w<st_spinbox>("spinBoxLeq_2"), 9);
    bench.writeBackPeriod();
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 1)), 9);
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 2)), 44);
    QCOMPARE(log.count(retry), 1);
}

void tst_WindowWriteBack::lateAnswersWithinTheirLimitAreWaitedFor_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("latePolls");
    QTest::newRow("read-back a second late") << int(CmdGetParameters) << 100;
    QTest::newRow("parameter write status 1.5 s late") << int(CmdSetParameters) << 150;
    QTest::newRow("calibration 4 s late") << int(CmdCalibratePreAmp) << 400;
}

// A unit that does not acknowledge what it answers, and answers late but within what that command
// may take: nothing else is sent to it until the answer is in, and the answer is taken.
void tst_WindowWriteBack::lateAnswersWithinTheirLimitAreWaitedFor()
{
    QFETCH(int, command);
    QFETCH(int, latePolls);
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    k7test::LogCapture log;
    k7test::BoxAnswerer boxes;
    unit.clearRequests();
    unit.delayNextReply(uint8_t(command), latePolls);
    // Requests the unit had received when the answer came, and where the answered one stood.
    int receivedThen = -1;
    int answeredAt = -1;
    connect(bench.app(), &cApplication::MsgReceived, [&](uint cmd, uint8_t*, uint) {
        if (int(cmd) != command || receivedThen >= 0)
            return;
        const std::vector<int> all = commands(unit);
        receivedThen = int(all.size());
        answeredAt = int(std::find(all.begin(), all.end(), command) - all.begin());
    });

    if (command == CmdCalibratePreAmp)
        QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "on_pushButtonPreAmp_clicked"));
    else
        commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 21);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return receivedThen >= 0; }, latePolls + 200));
    QCOMPARE(receivedThen, answeredAt + 1);
    bench.drain();
    bench.writeBackPeriod();
    QVERIFY(log.lines().filter("given up").isEmpty());

    if (command == CmdCalibratePreAmp) {
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("Calibration preamplifier succesfull"));
        QCOMPARE(Le::readF32(unit.params().data(), K7param::PreAmpGainOffset), unit.calibratedPreAmpGain);
    } else {
        QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 21);
        QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_1")->value(), 21);
        QVERIFY(MainWindowProbe::paramsReceived(*bench.window));
    }
}

void tst_WindowWriteBack::lostParameterRepliesHoldNothing_data()
{
    QTest::addColumn<bool>("acknowledges");
    QTest::addColumn<int>("minClockRequests"); // in 30 s; one every 150 ms would be 200
    QTest::addColumn<int>("infoWriteTicks");   // an information edit right after the record was asked again
    QTest::newRow("unit answers without acknowledging") << false << 150 << cApplication::QuickReplyTimeoutTicks + 110;
    QTest::newRow("unit acknowledges every request first") << true << 180 << 110;
}

// A unit that loses every parameter record it sends for 30 s: asking again must not stop the
// clock requests nor hold an information write for long, whether the unit acknowledges the
// request it answers or only answers it.
void tst_WindowWriteBack::lostParameterRepliesHoldNothing()
{
    QFETCH(bool, acknowledges);
    QFETCH(int, minClockRequests);
    QFETCH(int, infoWriteTicks);
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    unit.setAcknowledgeRequests(acknowledges);
    unit.dropReplies(CmdGetParameters, true);
    commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 20);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetParameters) == 2; }, 100));

    // 30 s: the record is asked again about every 10 s, the clock every 150 ms; no write is made
    // while the unit's record is not in.
    const int clocks = countOf(unit, CmdGetTimeDate);
    commitValue(bench.w<st_spinbox>("spinBoxLeq_3"), 5);
    bench.tick(3000);
    QVERIFY(countOf(unit, CmdGetParameters) >= 4);
    const int clockRequests = countOf(unit, CmdGetTimeDate) - clocks;
    QVERIFY2(clockRequests >= minClockRequests, qPrintable(QString::number(clockRequests)));
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QVERIFY(K7param::leqTime(unit.params().data(), 2) != 5);

    // An edit of the information record right after the record was asked again.
    const int asked = countOf(unit, CmdGetParameters);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetParameters) == asked + 1; }, 1100));
    auto* entry = bench.w<QLineEdit>("lineEditSetSerialNumber");
    entry->setText("123456");
    emit entry->editingFinished();
    const uint32_t stamp = K7info::dateStamp(MainWindowProbe::infoWork(*bench.window));
    QVERIFY(stamp != K7info::dateStamp(unit.info().data()));
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return K7info::dateStamp(unit.info().data()) == stamp; },
                              infoWriteTicks));

    // The unit answers again: its record is read, and values changed meanwhile reach it.
    commitValue(bench.w<st_spinbox>("spinBoxLeq_2"), 9);
    unit.dropReplies(CmdGetParameters, false);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return K7param::leqTime(unit.params().data(), 1) == 9; }, 1200));
    bench.drain();
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 20);
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 2)), 5);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_1")->value(), 20);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_2")->value(), 9);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_3")->value(), 5);
}

void tst_WindowWriteBack::lostInformationRecordIsAskedAgain()
{
    const QString retry =
        QStringLiteral("Debug: TimerTimeOut-> no information record received within 10 s, asked again!");
    Bench bench;
    auto& unit = bench.unit();
    k7test::LogCapture log;
    unit.dropNextReply(CmdGetInformation);
    bench.connectUnit();
    QCOMPARE(countOf(unit, CmdGetInformation), 1);

    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetInformation) == 2; },
                              AskAgainTicks + 300));
    bench.drain();
    QCOMPARE(log.count(retry), 1);
    const uint8_t* info = MainWindowProbe::infoWork(*bench.window);
    QVERIFY(std::equal(unit.info().begin(), unit.info().end(), info));
    QCOMPARE(bench.w<QLineEdit>("lineEditSerialNumber")->text(), QString::fromStdString(unit.serialNumber));
    QVERIFY(!bench.w<QLineEdit>("lineEditAppValue")->text().isEmpty());

    // Its edits reach the unit.
    auto* entry = bench.w<QLineEdit>("lineEditSetSerialNumber");
    entry->setText("123456");
    emit entry->editingFinished();
    auto expected = unit.info();
    K7info::setDateStamp(expected.data(), K7info::dateStamp(info));
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetInforMation), 1);
    QVERIFY(unit.info() == expected);
    bench.tick(AskAgainTicks);
    QCOMPARE(log.count(retry), 1);
}

// The unit resets and loses its answer: no write goes out while the reset may still be under way,
// and once the record asked again has come, a change made meanwhile reaches the unit on top of
// the factory settings.
void tst_WindowWriteBack::lostFactoryResetAnswerHoldsWritesBackOnlyForAWhile()
{
    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), 1, 44);
    bench.connectUnit();
    k7test::BoxAnswerer boxes;
    boxes.answerNextWith(QMessageBox::Ok);
    unit.dropNextReply(CmdFactoryParameters);
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "on_pushButtonDefaultParameters_clicked"));
    commitValue(bench.w<st_spinbox>("spinBoxLeq_1"), 21);
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 0);

    QVERIFY(k7test::tickUntil(bench.app(), [&] { return held(unit, "spinBoxLeq_1") == 21; }, AskAgainTicks + 500));
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    auto expected = sim::AppUnit::factoryParams();
    K7param::setLeqTime(expected.data(), 0, 21);
    QVERIFY(unit.params() == expected);
    bench.drain();
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_2")->value(), int(K7param::leqTime(expected.data(), 1)));
}

QTEST_MAIN(tst_WindowWriteBack)
#include "tst_windowwriteback.moc"
