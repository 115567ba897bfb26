// Closing the window: a value typed and confirmed with Return is committed at once, one left in
// the focused box is committed by the close, and a change the write-back has not yet taken to the
// unit is written before the window goes, within a bound counted in link ticks, with no box
// opening meanwhile; a unit that cannot take it is named in the log.

#include "support/windowbench.h"

#include "protocol/commands.h"
#include "support/boxanswerer.h"
#include "widgets/st_spinbox.h"
#include "widgets/timeslotspinbox.h"
#include "widgets/timeslottimeedit.h"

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
    void valueLeftInTheFocusedBoxIsWritten_data();
    void valueLeftInTheFocusedBoxIsWritten();
    void noBoxOpensWhileClosing_data();
    void noBoxOpensWhileClosing();
    void windowDeletedWhileAControlHasTheFocus_data();
    void windowDeletedWhileAControlHasTheFocus();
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

void tst_WindowClose::valueLeftInTheFocusedBoxIsWritten_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("display 2 green/yellow, typed") << "spinBoxGrYe_2" << "84" << false;
    QTest::newRow("display 1 Leq time, typed") << "spinBoxLeq_1" << "27" << false;
    QTest::newRow("display 1 Leq time, confirmed with Return") << "spinBoxLeq_1" << "27" << true;
}

// A number typed into a box, the focus left there and the window closed a second later.
void tst_WindowClose::valueLeftInTheFocusedBoxIsWritten()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    Bench bench;
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    auto& unit = bench.unit();
    unit.clearRequests();
    auto expected = unit.params();
    if (box == "spinBoxGrYe_2")
        K7param::setGreenYellow(expected.data(), 1, uint8_t(typed.toInt()));
    else
        K7param::setLeqTime(expected.data(), 0, uint8_t(typed.toInt()));
    QVERIFY(expected != unit.params());

    bench.window->show();
    QVERIFY(QTest::qWaitForWindowActive(bench.window.get()));
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "ShowPageMenuControl",
                                      Q_ARG(int, MainWindow::ControlDisplays)));
    auto* spin = bench.w<st_spinbox>(box);
    spin->setFocus(Qt::MouseFocusReason);
    QVERIFY(spin->hasFocus());
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    if (confirmed)
        QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), typed.toInt());
    bench.tick(100);
    QCOMPARE(countOf(unit, CmdSetParameters), confirmed ? 1 : 0);
    k7test::LogCapture log;

    QVERIFY(bench.window->close());

    QVERIFY(unit.params() == expected);
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QVERIFY(!log.contains(NotSent));
}

void tst_WindowClose::noBoxOpensWhileClosing_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("decoded"); // logged when the reply is taken; the clock shows instead
    QTest::newRow("clock question") << int(CmdGetTimeDate) << QString();
    QTest::newRow("calibration result") << int(CmdCalibratePreAmp)
                                        << "Debug: UsbProcessMsg-> CmdCalibratePreAmp: New Gain 1.250000 x";
    QTest::newRow("stored samples deleted") << int(CmdResetSampleCntr)
                                            << "Debug: UsbProcessMsg-> CmdResetSampleCntr: flash erased!";
}

// A reply that would open a box arrives while the window writes its last change.
void tst_WindowClose::noBoxOpensWhileClosing()
{
    QFETCH(int, command);
    QFETCH(QString, decoded);
    Bench bench;
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    auto& unit = bench.unit();
    const int before = countOf(unit, command);
    if (command == CmdGetTimeDate) {
        unit.setClockOffset(3600);
        unit.delayReplies(CmdGetTimeDate, 30);
    } else {
        unit.delayNextReply(uint8_t(command), 30);
        const char* slot =
            command == CmdCalibratePreAmp ? "on_pushButtonPreAmp_clicked" : "on_pushButtonDeleteSamples_clicked";
        QVERIFY(QMetaObject::invokeMethod(bench.window.get(), slot));
    }
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, command) == before + 1; }, 100));
    typeAndConfirm(bench.w<st_spinbox>("spinBoxLeq_1"), "21");
    auto* clock = bench.w<QLineEdit>("lineEditTimeValue");
    clock->clear();
    k7test::BoxAnswerer boxes;
    k7test::LogCapture log;

    QVERIFY(bench.window->close());

    // The reply came while the window was closing, and no box opened for it.
    if (decoded.isEmpty())
        QVERIFY(!clock->text().isEmpty());
    else
        QVERIFY(log.contains(decoded));
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 21);
    QVERIFY(!log.contains(NotSent));
}

QTEST_MAIN(tst_WindowClose)
#include "tst_windowclose.moc"

void tst_WindowClose::windowDeletedWhileAControlHasTheFocus_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("edited");
    QTest::newRow("start-time field") << int(MainWindow::ControlTimeSlots) << "timeEditor_3" << false;
    QTest::newRow("start-time field, minute stepped") << int(MainWindow::ControlTimeSlots) << "timeEditor_3" << true;
    QTest::newRow("time-slot correction") << int(MainWindow::ControlTimeSlots) << "spinBoxReduction_4" << false;
    QTest::newRow("time-slot correction, stepped") << int(MainWindow::ControlTimeSlots) << "spinBoxReduction_4" << true;
    QTest::newRow("number box, stepped") << int(MainWindow::ControlDisplays) << "spinBoxLeq_1" << true;
    QTest::newRow("threshold slider, stepped") << int(MainWindow::ControlDisplays) << "horizontalSliderGrYe_2" << true;
}

// Deleting the shown window hides it, which takes the focus from the control: the form's widgets
// outlive the window's own members then, and none of them may reach into it.
void tst_WindowClose::windowDeletedWhileAControlHasTheFocus()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(bool, edited);
    Bench bench;
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    bench.window->show();
    QVERIFY(QTest::qWaitForWindowActive(bench.window.get()));
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "ShowPageMenuControl", Q_ARG(int, page)));
    auto* widget = bench.w<QWidget>(control);
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    if (edited)
        QTest::keyClick(widget, Qt::Key_Down);

    bench.window.reset();

    QVERIFY(!bench.window);
}
