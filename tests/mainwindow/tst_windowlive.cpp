// The live page and the connection state: live records shown with the unit's colours, lamps and
// values, the unit's error state, the bootloader's E3, and the blank page without a unit.

#include "support/windowbench.h"

#include "protocol/commands.h"
#include "widgets/st_slider.h"
#include "widgets/st_spinbox.h"

#include <QImage>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace windowbench;
using Bytes = std::vector<uint8_t>;

namespace {

// The tests compare these strings with what styleSheet() returns, and Qt gives a style sheet back
// as the text that was set. Every space and semicolon therefore counts, and two spellings of the
// same colour are not equal.
const QString Red = QStringLiteral("color:red;");
const QString Orange = QStringLiteral("color:darkorange;");
const QString Green = QStringLiteral("color:lime;");
const QString Dark = QStringLiteral("color:black;");
const QString Gold = QStringLiteral(
    "color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 gold , stop:1 #ffff7f);");
// A lamp that is off in a normal record is Grey. The error page uses Dark for the same labels, so
// the tests can tell a lamp that is off from one that was blanked.
const QString Grey = QStringLiteral(
    "color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(72, 72, 72), stop:1 black);");
// The small Leq number has its own spelling, without a semicolon. LeqOff is what a record without
// Leq gives it, while an error record gives it Dark, which looks the same but is a different
// string.
const QString LeqOn = QStringLiteral("color: orangered");
const QString LeqOff = QStringLiteral("color: black");
const QString BarRed = QStringLiteral(
    "QProgressBar::chunk{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 red, stop:1 orangered);}");
const QString BarOrange = QStringLiteral(
    "QProgressBar::chunk {background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 darkorange , stop:1 orange);}");
const QString BarGreen = QStringLiteral(
    "QProgressBar::chunk{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 limegreen, stop:1 rgb(150, 255, 144));}");
// The blank bar is not an empty one: the tests expect this style together with the value 130, the
// highest level ledBar() sees accepted.
const QString BarDark = QStringLiteral(
    "QProgressBar::chunk{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 black, stop:1 rgb(72, 72, 72));}");

// Object names of the widgets that make up one display. level and leq name QLCDNumbers, the other
// four name QLabels; Bench::w() is asked for them with that type.
struct Display {
    const char* level;
    const char* weighting;
    const char* caption;
    const char* seconds;
    const char* minutes;
    const char* leq;
};
// The index here is also the display number given to LiveRecord::display(): 0 top, 1 bottom left,
// 2 bottom right. The Leq controls are numbered from 1, so display 1 belongs to spinBoxLeq_2.
// Reordering the rows would check the wrong widgets.
const Display displays[] = {
    {"lcdNumberTopDisplay", "labelTopDisplayFilter", "labelTopLeq", "labelTopLeqSec", "labelTopLeqMin", "lcdDisplayTopLeq"},
    {"lcdNumberBottomLeftDisplay", "labelBottomLeftDisplayFilter", "labelBottomLeftLeq", "labelBottomLeftLeqSec",
     "labelBottomLeftLeqMin", "lcdDisplayBottomLeftLeq"},
    {"lcdNumberBottomRightDisplay", "labelBottomRightDisplayFilter", "labelBottomRightLeq", "labelBottomRightLeqSec",
     "labelBottomRightLeqMin", "lcdDisplayBottomRightLeq"},
};

// The LCD shows text exactly as it would show it if told so.
bool lcdShows(QLCDNumber* lcd, const QString& text)
{
    // The picture is compared because the value cannot tell: text that is no number, such as "E3",
    // leaves a QLCDNumber's value at 0, the same as a blank display.
    const QImage shown = lcd->grab().toImage();
    lcd->display(text);
    const bool same = lcd->grab().toImage() == shown;
    // A second text must give another picture, or a grab that shows no digits at all would pass
    // for any text. The call leaves "888" on the LCD, so a later check of its value proves that
    // the window wrote to it again.
    lcd->display(QStringLiteral("888"));
    const bool differs = lcd->grab().toImage() != shown;
    return same && differs;
}


// Everything the live page and the Leq controls show: values, texts, style sheets, the digits as
// drawn, enabled states; one line or picture per widget, so a difference names its widget.
struct LiveSnapshot {
    // One line per widget, beginning with the widget's object name.
    // recordShowsTheSameWhateverCameBefore() picks out lines by that beginning.
    QStringList lines;
    // Two pictures per display, level then Leq. They catch what the numbers in lines miss: "E5"
    // and "E2" both read as 0.
    QList<QImage> lcds;
    bool operator==(const LiveSnapshot& o) const { return lines == o.lines && lcds == o.lcds; }
};

LiveSnapshot liveSnapshot(Bench& bench)
{
    LiveSnapshot s;
    // The order is fixed: each display adds six lines, level and Leq first and then the four
    // labels, and two pictures. The last test computes a widget's line from its picture's index,
    // so a line added here changes that sum.
    for (const Display& d : displays) {
        for (const char* name : {d.level, d.leq}) {
            auto* lcd = bench.w<QLCDNumber>(name);
            s.lines << QStringLiteral("%1 %2 [%3]").arg(name).arg(lcd->intValue()).arg(lcd->styleSheet());
            s.lcds << lcd->grab().toImage();
        }
        for (const char* name : {d.weighting, d.caption, d.seconds, d.minutes}) {
            auto* label = bench.w<QLabel>(name);
            s.lines << QStringLiteral("%1 %2 [%3]").arg(name, label->text(), label->styleSheet());
        }
    }
    auto* bar = bench.w<QProgressBar>("progressBarVu");
    s.lines << QStringLiteral("progressBarVu %1 [%2]").arg(bar->value()).arg(bar->styleSheet());
    for (int n = 1; n <= 3; ++n) {
        const QString i = QString::number(n);
        auto* spin = bench.w<st_spinbox>("spinBoxLeq_" + i);
        s.lines << QStringLiteral("spinBoxLeq_%1 %2 %3").arg(i).arg(spin->isEnabled()).arg(spin->suffix());
        s.lines << QStringLiteral("horizontalSliderLeq_%1 %2").arg(i).arg(bench.w<st_slider>("horizontalSliderLeq_" + i)->isEnabled());
        s.lines << QStringLiteral("labelMaxLeq_%1 %2").arg(i, bench.w<QLabel>("labelMaxLeq_" + i)->text());
        s.lines << QStringLiteral("labelMinLeq_%1 %2").arg(i, bench.w<QLabel>("labelMinLeq_" + i)->text());
    }
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for every
    // widget as long as the window is not shown.
    s.lines << QStringLiteral("groupBoxDeleteSamples hidden %1").arg(bench.w<QWidget>("groupBoxDeleteSamples")->isHidden());
    return s;
}

// Live records sent one after the other, each drained before the next.
LiveSnapshot afterRecords(const QList<QByteArray>& records)
{
    // A new Bench for each call, so that two snapshots differ only by the records sent and not by
    // anything an earlier call left behind.
    Bench bench;
    auto* p = bench.unit().params().data();
    // Set before connectUnit(), so that the parameters the window gets from the unit already hold
    // it. The second display then has its Leq time in seconds, whatever the live records report.
    K7param::setResponse(p, 1, ResponseMode::LeqSeconds);
    bench.connectUnit();
    for (const QByteArray& r : records) {
        bench.unit().sendMessage(CmdGetLiveValues, Bytes(r.begin(), r.end()));
        bench.drain();
    }
    return liveSnapshot(bench);
}

QByteArray bytesOf(const LiveRecord& r)
{
    // This QByteArray constructor copies the bytes, so the result may outlive the record. The data
    // rows need that, as their LiveRecords are gone when the test runs.
    return QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size()));
}

} // namespace

// Lets addColumn() and QFETCH carry a list of records. The macro has to stand outside any
// namespace, so it cannot move up into the anonymous one.
Q_DECLARE_METATYPE(QList<QByteArray>)

class tst_WindowLive : public QObject {
    Q_OBJECT

private slots:
    // The tests share no state: each works on a Bench of its own, so they can run alone or in any
    // order.
    void liveBeforeTheRecordLeavesNoTrace();
    // Qt Test calls the slot with the ending _data first and then runs the test of the same name
    // once for each row. The two names must be changed together.
    void displayShowsTheLiveRecord_data();
    void displayShowsTheLiveRecord();
    void ledBar_data();
    void ledBar();
    void leqUnitFollowsTheWorkingRecord();
    void liveRecordLeavesWhatTheUserTypes_data();
    void liveRecordLeavesWhatTheUserTypes();
    void unitError_data();
    void unitError();
    void disconnectBlanksAndDisables();
    void bootloaderShowsE3();
    void recordShowsTheSameWhateverCameBefore_data();
    void recordShowsTheSameWhateverCameBefore();
};

void tst_WindowLive::liveBeforeTheRecordLeavesNoTrace()
{
    Bench bench;
    // With this reply held back, the unit is plugged in but its parameters have not arrived, and
    // the live record below comes too early. connectUnit() is not used here, as the test needs the
    // state before the connection is complete.
    bench.unit().delayNextReply(CmdGetParameters, 1000);
    bench.device.plugApplication();
    k7test::LogCapture log;
    bench.tick(3);
    bench.unit().sendMessage(CmdGetLiveValues,
                             LiveRecord().display(0, LevelState::Red, Weighting::C, 99, 254, 88).bar(0, 120).bytes);
    bench.tick(5);
    // The record asked for 99, red, dBC, a Leq of 88 and a bar at 120. Everything found here is
    // the blank page instead, so no part of the record got through.
    QCOMPARE(bench.w<QLCDNumber>("lcdNumberTopDisplay")->intValue(), 0);
    QCOMPARE(bench.w<QLCDNumber>("lcdNumberTopDisplay")->styleSheet(), Dark);
    QCOMPARE(bench.w<QLabel>("labelTopDisplayFilter")->text(), QStringLiteral("dB"));
    QCOMPARE(bench.w<QLCDNumber>("lcdDisplayTopLeq")->intValue(), 0);
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->value(), 130);
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->styleSheet(), BarDark);
    // The early record has to be dropped silently. The log is searched before the short record is
    // sent, because that one does write a line with this name.
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(QLatin1String("CmdGetLiveValues")), qPrintable(line));

    // One of the wrong size is refused out loud all the same.
    bench.unit().sendMessage(CmdGetLiveValues, Bytes(47, 0));
    bench.tick(3);
    QVERIFY(log.contains(QStringLiteral("Debug: UsbProcessMsg-> CmdGetLiveValues: LiveData sizeof: 48 != received size: 47")));
}

void tst_WindowLive::displayShowsTheLiveRecord_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("weighting");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("leqState");
    QTest::addColumn<int>("leq");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("leqStyle");
    QTest::addColumn<int>("leqShown");
    QTest::addColumn<bool>("leqControls");
    // Read a row as display, state, weighting, level, Leq state and Leq, then what the page shows.
    // State 0 is red, 2 orange, others green; weighting 0 is dBA, 1 dBC, others dB. Leq state 254
    // lights the caption and the seconds lamp, 255 the caption and the minutes lamp; anything else
    // leaves all three grey, shows a Leq of 0 and disables the controls.
    QTest::newRow("1: orange, C, Leq sec") << 0 << 2 << 1 << 94 << 254 << 88 << Orange << "dBC" << Gold << Gold << Grey << LeqOn << 88 << true;
    QTest::newRow("1: red, A, Leq min") << 0 << 0 << 0 << 121 << 255 << 77 << Red << "dBA" << Gold << Grey << Gold << LeqOn << 77 << true;
    QTest::newRow("1: green, unweighted, Slow") << 0 << 1 << 2 << 60 << 16 << 55 << Green << "dB" << Grey << Grey << Grey << LeqOff << 0 << false;
    // Values outside the known ones: state 7 falls to green and weighting 9 to plain dB. 253 lies
    // just below the two Leq states, so the Leq of 70 is not shown.
    QTest::newRow("2: state 7 is green, weighting 9 is dB") << 1 << 7 << 9 << 72 << 253 << 70 << Green << "dB" << Grey << Grey << Grey << LeqOff << 0 << false;
    QTest::newRow("2: orange, Leq sec") << 1 << 2 << 0 << 85 << 254 << 80 << Orange << "dBA" << Gold << Gold << Grey << LeqOn << 80 << true;
    // The third display gets its orange without the final semicolon, so the constant Orange would
    // not match here.
    QTest::newRow("3: orange without the semicolon") << 2 << 2 << 1 << 91 << 255 << 90 << QStringLiteral("color:darkorange") << "dBC" << Gold << Grey << Gold << LeqOn << 90 << true;
    QTest::newRow("3: red, Fast") << 2 << 0 << 0 << 130 << 10 << 99 << Red << "dBA" << Grey << Grey << Grey << LeqOff << 0 << false;
}

void tst_WindowLive::displayShowsTheLiveRecord()
{
    QFETCH(int, display);
    QFETCH(int, state);
    QFETCH(int, weighting);
    QFETCH(int, level);
    QFETCH(int, leqState);
    QFETCH(int, leq);
    QFETCH(QString, digits);
    QFETCH(QString, unit);
    QFETCH(QString, caption);
    QFETCH(QString, seconds);
    QFETCH(QString, minutes);
    QFETCH(QString, leqStyle);
    QFETCH(int, leqShown);
    QFETCH(bool, leqControls);

    Bench bench;
    bench.connectUnit();
    // The other displays show the opposite of the row, so a mixed-up display would be seen.
    LiveRecord record;
    for (int d = 0; d < 3; ++d)
        record.display(d, 1, 2, 33, leqControls ? 16 : 254, 44);
    // Overwrites the row's own display in the record filled above; the other two keep level 33.
    // The bar gets a valid value but is not checked here.
    record.display(display, uint8_t(state), uint8_t(weighting), uint8_t(level), uint8_t(leqState), uint8_t(leq)).bar(1, 90);
    bench.unit().sendMessage(CmdGetLiveValues, record.bytes);
    bench.drain();

    const Display& w = displays[display];
    QCOMPARE(bench.w<QLCDNumber>(w.level)->intValue(), level);
    QCOMPARE(bench.w<QLCDNumber>(w.level)->styleSheet(), digits);
    QCOMPARE(bench.w<QLabel>(w.weighting)->text(), unit);
    QCOMPARE(bench.w<QLabel>(w.weighting)->styleSheet(), Gold);
    QCOMPARE(bench.w<QLabel>(w.caption)->styleSheet(), caption);
    QCOMPARE(bench.w<QLabel>(w.seconds)->styleSheet(), seconds);
    QCOMPARE(bench.w<QLabel>(w.minutes)->styleSheet(), minutes);
    QCOMPARE(bench.w<QLCDNumber>(w.leq)->styleSheet(), leqStyle);
    QCOMPARE(bench.w<QLCDNumber>(w.leq)->intValue(), leqShown);
    const QString n = QString::number(display + 1);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_" + n)->isEnabled(), leqControls);
    QCOMPARE(bench.w<st_slider>("horizontalSliderLeq_" + n)->isEnabled(), leqControls);
    // For a row with Leq the other two displays were sent state 16, so their spin boxes must be
    // disabled; for a row without it they were sent 254 and must be enabled. Controls tied to the
    // wrong display fail in both cases.
    for (int other = 0; other < 3; ++other) {
        if (other == display)
            continue;
        QCOMPARE(bench.w<QLCDNumber>(displays[other].level)->intValue(), 33);
        QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_" + QString::number(other + 1))->isEnabled(), !leqControls);
    }
}

void tst_WindowLive::ledBar_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("style");
    QTest::newRow("red") << 0 << 125 << 125 << BarRed;
    QTest::newRow("orange") << 2 << 90 << 90 << BarOrange;
    QTest::newRow("green") << 1 << 70 << 70 << BarGreen;
    QTest::newRow("state 200 is green") << 200 << 130 << 130 << BarGreen;
    // The lowest value shown is 51, so 50 and 12 both end there. At the upper end nothing is
    // clamped: 130 is taken as it is, and 131 leaves the bar at its old value.
    QTest::newRow("at the minimum") << 1 << 50 << 51 << BarGreen;
    QTest::newRow("below the minimum") << 1 << 12 << 51 << BarGreen;
    // QProgressBar ignores a value outside its range, so the 77 of the first record stays. The
    // style still follows the new record and turns red.
    QTest::newRow("above the maximum: kept") << 0 << 131 << 77 << BarRed;
}

void tst_WindowLive::ledBar()
{
    QFETCH(int, state);
    QFETCH(int, level);
    QFETCH(int, shown);
    QFETCH(QString, style);
    Bench bench;
    bench.connectUnit();
    // Gives the bar a known value and the green style first, so that a level that is kept can be
    // told from one that is set.
    bench.unit().sendMessage(CmdGetLiveValues, LiveRecord().bar(1, 77).bytes);
    bench.unit().sendMessage(CmdGetLiveValues, LiveRecord().bar(uint8_t(state), uint8_t(level)).bytes);
    bench.drain();
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->value(), shown);
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->styleSheet(), style);
}

void tst_WindowLive::leqUnitFollowsTheWorkingRecord()
{
    Bench bench;
    auto* p = bench.unit().params().data();
    K7param::setResponse(p, 0, ResponseMode::Slow);
    K7param::setResponse(p, 1, ResponseMode::LeqSeconds);
    K7param::setResponse(p, 2, ResponseMode::LeqMinutes);
    bench.unit().delayNextReply(CmdEnableLiveMode, 1000); // no live record yet
    bench.connectUnit();
    // Before any live record the first display, whose response is Slow, has its limits in seconds.
    // The record below turns it to minutes, so the loop sees a real change on that display.
    QCOMPARE(bench.w<QLabel>("labelMaxLeq_1")->text(), QStringLiteral("60sec"));
    QCOMPARE(bench.w<QLabel>("labelMaxLeq_3")->text(), QStringLiteral("60min"));

    // The live record reports Leq on all three; the unit comes from the record's response.
    LiveRecord record;
    for (int d = 0; d < 3; ++d)
        record.display(d, 1, 0, 60, 255, 50);
    bench.unit().sendMessage(CmdGetLiveValues, record.bytes);
    bench.drain();
    // The record says 255, the state that lights the minutes lamp, on all three displays, yet the
    // second stays at "sec" because its response is LeqSeconds. Slow and LeqMinutes both give
    // "min".
    const char* units[] = {"min", "sec", "min"};
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        QCOMPARE(bench.w<QLabel>("labelMaxLeq_" + s)->text(), QStringLiteral("60") + units[n - 1]);
        QCOMPARE(bench.w<QLabel>("labelMinLeq_" + s)->text(), QStringLiteral("1") + units[n - 1]);
        QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_" + s)->suffix(), QString::fromLatin1(units[n - 1]));
    }
}

void tst_WindowLive::liveRecordLeavesWhatTheUserTypes_data()
{
    QTest::addColumn<QString>("typed");
    // Here nothing is typed after the deletion, so the box holds only "sec" while the records
    // arrive. There is no number to commit, and the last step is left out for this row.
    QTest::newRow("emptied") << QString();
    QTest::newRow("a new value begun") << QStringLiteral("4");
    QTest::newRow("a new value") << QStringLiteral("42");
}

// A user who empties a Leq box to type a new time keeps what is in it while live records come in;
// the typed value is what the box commits.
void tst_WindowLive::liveRecordLeavesWhatTheUserTypes()
{
    QFETCH(QString, typed);
    Bench bench;
    K7param::setResponse(bench.unit().params().data(), 1, ResponseMode::LeqSeconds);
    bench.connectUnit();
    LiveRecord record;
    // The record reports Leq for the second display, because the spin box is enabled only while
    // its display shows Leq.
    record.display(1, 1, 0, 60, ResponseMode::LeqSeconds, 50);
    bench.unit().sendMessage(CmdGetLiveValues, record.bytes);
    bench.drain();
    auto* spin = bench.w<st_spinbox>("spinBoxLeq_2");
    QVERIFY(spin->isEnabled());
    QCOMPARE(spin->suffix(), QStringLiteral("sec"));
    bench.window->show();
    // Keyboard focus needs an active window, so the test waits for it before it gives the box the
    // focus.
    QApplication::setActiveWindow(bench.window.get());
    QVERIFY(QTest::qWaitForWindowActive(bench.window.get()));
    auto* text = spin->findChild<QLineEdit*>();
    spin->setFocus(Qt::TabFocusReason);
    QCOMPARE(text->text(), QStringLiteral("15sec"));
    // The old digits deleted, the new ones typed; the unit stays in the box.
    text->setCursorPosition(2);
    // The cursor stands after the two digits of "15sec", so two backspaces remove the 5 and then
    // the 1 and leave the suffix alone.
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClicks(text, typed);
    const QString edited = typed + QStringLiteral("sec");
    QCOMPARE(text->text(), edited);

    // The same record comes three times, each one drained. A suffix or value set again on any of
    // them would replace the text being edited.
    for (int i = 0; i < 3; ++i) {
        bench.unit().sendMessage(CmdGetLiveValues, record.bytes);
        bench.drain();
        QCOMPARE(text->text(), edited);
    }
    QCOMPARE(spin->suffix(), QStringLiteral("sec"));
    if (!typed.isEmpty()) {
        // Return commits the text; the value must be the typed number without its unit, 42 for
        // "42sec".
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(spin->value(), typed.toInt());
    }
}

void tst_WindowLive::unitError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("deleteGroup");
    QTest::newRow("E2 offers to delete the samples") << 2 << true;
    QTest::newRow("E7") << 7 << false;
}

void tst_WindowLive::unitError()
{
    QFETCH(int, code);
    QFETCH(bool, deleteGroup);
    Bench bench;
    bench.connectUnit();
    // Sets every display and the bar to something other than the blank page, so that the checks
    // below prove that the error clears them.
    LiveRecord normal;
    for (int d = 0; d < 3; ++d)
        normal.display(d, 0, 1, 100, 254, 90);
    normal.bar(0, 120);
    bench.unit().sendMessage(CmdGetLiveValues, normal.bytes);
    // error() is called on a copy, so normal stays free of the error and serves again for the
    // record with flag 2.
    bench.unit().sendMessage(CmdGetLiveValues, LiveRecord(normal).error(uint8_t(code), 1).bytes);
    bench.drain();

    auto* top = bench.w<QLCDNumber>("lcdNumberTopDisplay");
    QCOMPARE(top->styleSheet(), Red);
    QCOMPARE(bench.w<QWidget>("groupBoxDeleteSamples")->isHidden(), !deleteGroup);
    for (int d = 0; d < 3; ++d) {
        const Display& w = displays[d];
        // The top display is left out here: it carries the error code in red and is checked by its
        // picture after the loop.
        if (d > 0) {
            QCOMPARE(bench.w<QLCDNumber>(w.level)->intValue(), 0);
            QCOMPARE(bench.w<QLCDNumber>(w.level)->styleSheet(), Dark);
        }
        QCOMPARE(bench.w<QLabel>(w.weighting)->text(), QStringLiteral("dB"));
        for (const char* name : {w.weighting, w.caption, w.seconds, w.minutes})
            QCOMPARE(bench.w<QWidget>(name)->styleSheet(), Dark);
        QCOMPARE(bench.w<QLCDNumber>(w.leq)->intValue(), 0);
        QCOMPARE(bench.w<QLCDNumber>(w.leq)->styleSheet(), Dark);
    }
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->value(), 130);
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->styleSheet(), BarDark);
    QVERIFY(lcdShows(top, QStringLiteral("E%1").arg(code)));

    // Flag 2 is no error: the record is shown and the delete group goes again.
    bench.unit().sendMessage(CmdGetLiveValues, LiveRecord(normal).error(uint8_t(code), 2).bytes);
    bench.drain();
    // lcdShows() left "888" on this display, so 100 can only come from the new record.
    QCOMPARE(top->intValue(), 100);
    QCOMPARE(top->styleSheet(), Red);
    QCOMPARE(bench.w<QLabel>("labelTopDisplayFilter")->text(), QStringLiteral("dBC"));
    QVERIFY(bench.w<QWidget>("groupBoxDeleteSamples")->isHidden());
}

void tst_WindowLive::disconnectBlanksAndDisables()
{
    Bench bench;
    bench.connectUnit();
    LiveRecord record;
    for (int d = 0; d < 3; ++d)
        record.display(d, 2, 0, 80, 255, 79);
    bench.unit().sendMessage(CmdGetLiveValues, record.bar(2, 100).bytes);
    bench.drain();
    QCOMPARE(bench.w<QLCDNumber>("lcdNumberBottomRightDisplay")->intValue(), 80);
    QVERIFY(bench.w<QWidget>("groupBoxGraph")->isEnabled());

    bench.device.unplug();
    // The window notices the unplugging only while the application ticks, so the test ticks until
    // the connection is gone, at most ten times, before it looks at the page.
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return !bench.app()->Connected(); }, 10));
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7 disconnected"));
    QVERIFY(!bench.w<QLabel>("labelConnectState")->isEnabled());
    for (const char* group : {"groupBoxDisplay_1", "groupBoxDisplay_2", "groupBoxDisplay_3", "groupBoxVuMeter",
                              "groupBoxMicrophone", "groupBoxIllumination", "groupBoxTimeSlots", "groupBoxTime",
                              "groupBoxCircuitBreaker", "groupBoxFirmware", "groupBoxPreAmp", "groupBoxMicSensitivity",
                              "groupBoxSerialNumber", "groupBoxTest", "groupBoxDeleteSamples", "groupBoxSettings",
                              "groupBoxMicEq", "groupBoxService", "groupBoxGraph", "groupBoxSelectDate"})
        QVERIFY2(!bench.w<QWidget>(group)->isEnabled(), group);
    for (const Display& w : displays) {
        QCOMPARE(bench.w<QLCDNumber>(w.level)->intValue(), 0);
        QCOMPARE(bench.w<QLCDNumber>(w.level)->styleSheet(), Dark);
        QCOMPARE(bench.w<QLabel>(w.weighting)->text(), QStringLiteral("dB"));
        QCOMPARE(bench.w<QLabel>(w.weighting)->styleSheet(), Dark);
        QCOMPARE(bench.w<QLCDNumber>(w.leq)->intValue(), 0);
        QCOMPARE(bench.w<QLabel>(w.caption)->styleSheet(), Dark);
        // The lamps keep what the last record gave them.
        QCOMPARE(bench.w<QLabel>(w.minutes)->styleSheet(), Gold);
    }
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->value(), 130);
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->styleSheet(), BarDark);
}

void tst_WindowLive::bootloaderShowsE3()
{
    Bench bench;
    bench.connectUnit();
    // A second unit, in its bootloader, while the first still runs its application.
    sim::Unit second(L"K7SIM0002");
    second.plugBootloader();
    // boot() and app() each report a connection of their own, and both are connected from here on.
    // The page has to follow the bootloader although the first unit is still running.
    QVERIFY(k7test::tickUntil(bench.boot(), [&] { return bench.boot()->Connected(); }, 10));

    auto* top = bench.w<QLCDNumber>("lcdNumberTopDisplay");
    QCOMPARE(top->styleSheet(), Red);
    QVERIFY(lcdShows(top, QStringLiteral("E3")));
    // The texts differ in more than the last word: the connected one has a colon after the name,
    // the disconnected one has none.
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7: connected"));
    QVERIFY(bench.w<QWidget>("groupBoxFirmware")->isEnabled());
    QVERIFY(!bench.w<QWidget>("groupBoxDisplay_1")->isEnabled());
    QVERIFY(!bench.w<QWidget>("groupBoxSettings")->isEnabled());
    QVERIFY(bench.w<QWidget>("groupBoxGraph")->isEnabled()); // the application unit is still there

    // The application unit goes while the bootloader stays: nothing changes.
    bench.device.unplug();
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return !bench.app()->Connected(); }, 10));
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7: connected"));
    QVERIFY(bench.w<QLabel>("labelConnectState")->isEnabled());
    QVERIFY(bench.w<QWidget>("groupBoxFirmware")->isEnabled());
    QVERIFY(bench.w<QWidget>("groupBoxGraph")->isEnabled());

    // Then the bootloader goes too: blank, and no E3 any more.
    second.unplug();
    QVERIFY(k7test::tickUntil(bench.boot(), [&] { return !bench.boot()->Connected(); }, 10));
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7 disconnected"));
    // lcdShows() left "888" here, which reads as 888. The 0 therefore shows that the display was
    // really blanked; after "E3" alone it would prove nothing.
    QCOMPARE(top->intValue(), 0);
    QCOMPARE(top->styleSheet(), Dark);
    QVERIFY(!bench.w<QWidget>("groupBoxFirmware")->isEnabled());
    QVERIFY(!bench.w<QWidget>("groupBoxGraph")->isEnabled());
}

void tst_WindowLive::recordShowsTheSameWhateverCameBefore_data()
{
    LiveRecord a;
    a.display(0, 2, 1, 94, 254, 88).display(1, 0, 0, 101, 255, 99).display(2, 1, 2, 60, 16, 55).bar(2, 97);
    // Every field other than a's.
    LiveRecord b;
    // The bar level of 40 lies below the lowest value shown, so b also takes the bar through its
    // clamping to 51.
    b.display(0, 1, 0, 61, 16, 12).display(1, 2, 2, 77, 254, 70).display(2, 0, 1, 121, 255, 118).bar(0, 40);
    // Both errors are made from copies: E5 carries the fields of a, E2 those of b. Only E2 brings
    // up the group for deleting samples, so the rows with it also check that this group comes and
    // goes.
    LiveRecord error = LiveRecord(a).error(5, 1);
    LiveRecord e2 = LiveRecord(b).error(2, 1);

    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<QByteArray>("last");
    QTest::newRow("the same record again") << QList<QByteArray>{bytesOf(a)} << bytesOf(a);
    QTest::newRow("after another record") << QList<QByteArray>{bytesOf(b)} << bytesOf(a);
    // Two equal records come before a different one, so a page that does nothing for a repeated
    // record must still notice the change to b.
    QTest::newRow("another record after it") << QList<QByteArray>{bytesOf(a), bytesOf(a)} << bytesOf(b);
    QTest::newRow("after an error") << QList<QByteArray>{bytesOf(a), bytesOf(error)} << bytesOf(a);
    QTest::newRow("after E2") << QList<QByteArray>{bytesOf(e2)} << bytesOf(b);
    QTest::newRow("an error after a record") << QList<QByteArray>{bytesOf(b)} << bytesOf(error);
    QTest::newRow("the same error again") << QList<QByteArray>{bytesOf(error)} << bytesOf(error);
    QTest::newRow("another error") << QList<QByteArray>{bytesOf(error)} << bytesOf(e2);
}

// A record shows exactly what it shows on a page that had no record before; an error record
// on the live page.
void tst_WindowLive::recordShowsTheSameWhateverCameBefore()
{
    QFETCH(QList<QByteArray>, before);
    QFETCH(QByteArray, last);
    // The reference is a new page that sees only the last record; the second run sends the same
    // record after the others. Whatever differs was left over from an earlier record.
    LiveSnapshot alone = afterRecords({last});
    LiveSnapshot after = afterRecords(before + QList<QByteArray>{last});
    // An error record leaves the Leq controls of the configuration page as they were.
    if (LiveData::errorFlag(reinterpret_cast<const uint8_t*>(last.constData())) == LiveData::ErrorFlagSet)
        for (LiveSnapshot* s : {&alone, &after})
            for (int i = s->lines.size() - 1; i >= 0; --i)
                if (s->lines[i].startsWith(QLatin1String("spinBoxLeq")) || s->lines[i].startsWith(QLatin1String("horizontalSliderLeq"))
                    || s->lines[i].startsWith(QLatin1String("labelM")))
                    s->lines.removeAt(i);
    QCOMPARE(after.lines, alone.lines);
    for (int i = 0; i < alone.lcds.size(); ++i)
        QVERIFY2(after.lcds[i] == alone.lcds[i], qPrintable(alone.lines[(i / 2) * 6 + i % 2]));
}

QTEST_MAIN(tst_WindowLive)
#include "tst_windowlive.moc"
