// Closing the window: a value typed and confirmed with Return is committed at once, and a change
// the write-back has not yet taken to the unit is written before the window goes, within a bound
// counted in link ticks; a unit that cannot take it is named in the log.

#include "support/windowbench.h"

#include "protocol/commands.h"
#include "widgets/st_spinbox.h"

#include <QLineEdit>
#include <algorithm>

using namespace windowbench;

namespace {

const QString NotSent = QStringLiteral("Debug: WriteBackBeforeClose-> changed settings could not be sent to the unit!");

// Typed over the shown value and confirmed with Return, the focus staying in the box.
void typeAndConfirm(st_spinbox* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class tst_WindowClose : public QObject {
    Q_OBJECT

private slots:
    void confirmedValueIsWrittenBeforeTheWindowCloses();
    void informationRecordIsWrittenBeforeTheWindowCloses();
    void writeStillOnItsWayIsAwaited();
    void informationWriteStillOnItsWayIsAwaited();
    void lateAnswerWithinTheBoundIsAwaited_data();
    void lateAnswerWithinTheBoundIsAwaited();
    void unitThatCannotTakeTheChangeIsLogged_data();
    void unitThatCannotTakeTheChangeIsLogged();
    void nothingChangedClosesAtOnce();
};

void tst_WindowClose::confirmedValueIsWrittenBeforeTheWindowCloses()
{
    Bench bench;
    bench.connectUnit();
    int waitedMs = 0;
    MainWindowProbe::setCloseWaitPause(*bench.window, [&waitedMs](int ms) { waitedMs += ms; });
    auto& unit = bench.unit();
    unit.clearRequests();
    auto expected = unit.params();
    K7param::setLeqTime(expected.data(), 1, 33);

    typeAndConfirm(bench.w<st_spinbox>("spinBoxLeq_2"), "33");
    QCOMPARE(countOf(unit, CmdSetParameters), 0);
    k7test::LogCapture log;
    QVERIFY(bench.window->close());

    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QVERIFY(unit.params() == expected);
    QVERIFY(!log.contains(NotSent));
    QVERIFY(waitedMs < MainWindow::CloseWriteBackMs);
}

// An accepted serial number stamps the date into the information record, which has no read-back.
void tst_WindowClose::informationRecordIsWrittenBeforeTheWindowCloses()
{
    Bench bench;
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    auto& unit = bench.unit();
    unit.clearRequests();
    auto* entry = bench.w<QLineEdit>("lineEditSetSerialNumber");
    entry->setText("123456");
    emit entry->editingFinished();
    const QByteArray stamped(reinterpret_cast<const char*>(MainWindowProbe::infoWork(*bench.window)), K7infoSize);
    QVERIFY(stamped != QByteArray(reinterpret_cast<const char*>(unit.info().data()), K7infoSize));

    QVERIFY(bench.window->close());

    QCOMPARE(countOf(unit, CmdSetInforMation), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(unit.info().data()), K7infoSize), stamped);
}

// The write-back step has already queued the record (both copies equal again), but the unit has
// not yet had all of it: closing waits for the read-back all the same.
void tst_WindowClose::writeStillOnItsWayIsAwaited()
{
    Bench bench;
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    auto& unit = bench.unit();
    auto expected = unit.params();
    K7param::setLeqTime(expected.data(), 2, 44);
    typeAndConfirm(bench.w<st_spinbox>("spinBoxLeq_3"), "44");
    auto& w = *bench.window;
    for (int i = 0; i < 200 && MainWindowProbe::paramsReceived(w); ++i)
        bench.tick();
    QVERIFY(!MainWindowProbe::paramsReceived(w));
    QVERIFY(unit.params() != expected);
    k7test::LogCapture log;

    QVERIFY(w.close());

    QVERIFY(unit.params() == expected);
    QVERIFY(MainWindowProbe::paramsReceived(w));
    QVERIFY(!log.contains(NotSent));
}

// The same for the information record, which has no read-back: queued by the write-back step but
// not yet with the unit.
void tst_WindowClose::informationWriteStillOnItsWayIsAwaited()
{
    Bench bench;
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    auto& unit = bench.unit();
    auto& w = *bench.window;
    auto* app = bench.app();
    auto expected = unit.info();
    uint8_t* info = MainWindowProbe::infoWork(w);
    K7info::setDateStamp(info, 0x00260309);
    K7info::setDateStamp(expected.data(), 0x00260309);
    unit.clearRequests();
    QVERIFY(k7test::tickUntil(app, [&] { return app->IsQueued(CmdSetInforMation); }, 100));
    QCOMPARE(countOf(unit, CmdSetInforMation), 0);
    QVERIFY(std::equal(info, info + K7infoSize, MainWindowProbe::infoShadow(w)));
    k7test::LogCapture log;

    QVERIFY(w.close());

    QCOMPARE(countOf(unit, CmdSetInforMation), 1);
    QVERIFY(unit.info() == expected);
    QVERIFY(!log.contains(NotSent));
}

void tst_WindowClose::lateAnswerWithinTheBoundIsAwaited_data()
{
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("lateMs");
    QTest::newRow("write answered half a second late") << int(CmdSetParameters) << 500;
    QTest::newRow("write answered 1.5 s late") << int(CmdSetParameters) << 1500;
    // The write then reaches the unit only after that answer.
    QTest::newRow("clock answered half a second late") << int(CmdGetTimeDate) << 500;
}

// A unit that is slow over an answer, but not slower than closing waits: the change arrives and
// its read-back comes in. The times are spelt out, so that a shorter wait at closing shows here.
void tst_WindowClose::lateAnswerWithinTheBoundIsAwaited()
{
    QFETCH(int, late);
    QFETCH(int, lateMs);
    Bench bench;
    bench.connectUnit();
    int waitedMs = 0;
    MainWindowProbe::setCloseWaitPause(*bench.window, [&waitedMs](int ms) { waitedMs += ms; });
    auto& unit = bench.unit();
    auto expected = unit.params();
    K7param::setLeqTime(expected.data(), 0, 21);
    unit.delayNextReply(uint8_t(late), lateMs / 10); // polled once a tick, every 10 ms
    if (late == CmdGetTimeDate) {
        const int asked = countOf(unit, CmdGetTimeDate);
        QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdGetTimeDate) == asked + 1; }, 100));
    }
    typeAndConfirm(bench.w<st_spinbox>("spinBoxLeq_1"), "21");
    unit.clearRequests();
    k7test::LogCapture log;

    QVERIFY(bench.window->close());

    QVERIFY(unit.params() == expected);
    QCOMPARE(countOf(unit, CmdGetParameters), 1);
    QVERIFY(MainWindowProbe::paramsReceived(*bench.window));
    QVERIFY(!log.contains(NotSent));
    QVERIFY(waitedMs >= lateMs);
}

void tst_WindowClose::unitThatCannotTakeTheChangeIsLogged_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("write never answered") << "silent";
    QTest::newRow("unit pulled out") << "unplug";
}

void tst_WindowClose::unitThatCannotTakeTheChangeIsLogged()
{
    QFETCH(QString, fault);
    Bench bench;
    bench.connectUnit();
    int waitedMs = 0;
    MainWindowProbe::setCloseWaitPause(*bench.window, [&waitedMs](int ms) { waitedMs += ms; });
    if (fault == "silent")
        bench.unit().dropNextReply(CmdSetParameters);
    else
        bench.unit().unplugAtReport(1);

    typeAndConfirm(bench.w<st_spinbox>("spinBoxLeq_1"), "21");
    k7test::LogCapture log;
    QVERIFY(bench.window->close());

    QCOMPARE(log.count(NotSent), 1);
    QVERIFY(!bench.window->isVisible());
    QVERIFY(waitedMs <= MainWindow::CloseWriteBackMs);
    if (fault == "silent") // the whole bound, and no more
        QVERIFY(waitedMs >= MainWindow::CloseWriteBackMs - 2 * cApplication::PollIntervalMs);
}

void tst_WindowClose::nothingChangedClosesAtOnce()
{
    Bench bench;
    bench.connectUnit();
    int waitedMs = 0;
    MainWindowProbe::setCloseWaitPause(*bench.window, [&waitedMs](int ms) { waitedMs += ms; });
    bench.unit().clearRequests();
    k7test::LogCapture log;

    QVERIFY(bench.window->close());

    QCOMPARE(waitedMs, 0);
    QVERIFY(bench.unit().requests().empty());
    QVERIFY(!log.contains(NotSent));
}

QTEST_MAIN(tst_WindowClose)
#include "tst_windowclose.moc"
