// The settings controls end to end: a user's commit reaches the unit's record through the
// write-back, and the read-back shows what the unit stored.

#include "support/windowbench.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "support/boxanswerer.h"
#include "widgets/thresholdslider.h"
#include "widgets/timeslottimeedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

using namespace windowbench;

namespace {

// A record field by a short name, as a number.
double fieldOf(const uint8_t* p, const QString& name)
{
    // The digit in the name counts from 1 for the thresholds and the Leq times, while the
    // accessor's index counts from 0, so grYe2 reads index 1. The equaliser names carry the index
    // itself: eq0 and eq30 are the first and last band that the tests commit.
    if (name == "grYe2") return K7param::greenYellow(p, 1);
    if (name == "yeRd1") return K7param::yellowRed(p, 0);
    if (name == "barGrYe") return K7param::ledBarGreenYellow(p);
    if (name == "barYeRd") return K7param::ledBarYellowRed(p);
    if (name == "leq1") return K7param::leqTime(p, 0);
    if (name == "leq2") return K7param::leqTime(p, 1);
    if (name == "leq3") return K7param::leqTime(p, 2);
    if (name == "sanctionTime") return K7param::breakerTime(p);
    if (name == "sanctionDelay") return K7param::breakerDelay(p);
    if (name == "illumination") return K7param::illumination(p);
    if (name == "mic") return K7param::micCorrection(p);
    if (name == "eq0") return K7param::eqBand(p, 0);
    if (name == "eq30") return K7param::eqBand(p, 30);
    if (name == "theater") return K7param::theaterMode(p);
    if (name == "dst") return K7param::summerTime(p);
    if (name == "source") return K7param::breakerSource(p);
    // qFatal ends the whole test run, so a misspelt name in a data row cannot pass as a field that
    // reads 0. It also means that no path falls off the end without a return value.
    qFatal("no field %s", qPrintable(name));
}

// The base word is 0, so nothing but the time is set in the result. That lets the tests compare
// whole words with what the record, the editors and CorrectTimeStamp give back.
uint32_t bcd(int h, int m, int s)
{
    return BcdTime::withTime(0, h, m, s);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot with the _data suffix first to get the
// rows of its namesake. Every test makes its own Bench, one per row, so no record or window state
// passes from one to the next. The usual order is to fill the unit's record, connect so that the
// window reads it, clear the request log, act as the user, let a write-back period pass, and then
// check the record and the controls.
class tst_Settings : public QObject {
    Q_OBJECT

private slots:
    void commitReachesTheUnit_data();
    void commitReachesTheUnit();
    void thresholdCommitMovesThePartnerBound();
    void sanctionLevelText_data();
    void sanctionLevelText();
    void codesNoListOffersAreKept();
    void refreshShowsTheRecord_data();
    void refreshShowsTheRecord();
    void illuminationRefresh_data();
    void illuminationRefresh();
    void correctTimeStamp_data();
    void correctTimeStamp();
    void timeSlotBoundsAndCommits();
    void defaultPlan_data();
    void defaultPlan();
    void factoryDefaults_data();
    void factoryDefaults();
};

// The stored value is what the record accessor returns and the shown value is what the control
// holds after the read-back. They are separate columns because some fields are kept in another
// scale or with an offset.
void tst_Settings::commitReachesTheUnit_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("shown");

    QTest::newRow("green/yellow 2 slider") << "horizontalSliderGrYe_2" << 85 << "grYe2" << 85.0 << 85;
    QTest::newRow("yellow/red 1 spin box") << "spinBoxYeRd_1" << 100 << "yeRd1" << 100.0 << 100;
    QTest::newRow("bar green/yellow") << "spinBoxGrYe_4" << 60 << "barGrYe" << 60.0 << 60;
    QTest::newRow("bar yellow/red") << "horizontalSliderYeRd_4" << 110 << "barYeRd" << 110.0 << 110;
    QTest::newRow("Leq slider") << "horizontalSliderLeq_1" << 17 << "leq1" << 17.0 << 17;
    QTest::newRow("Leq 2 spin box") << "spinBoxLeq_2" << 23 << "leq2" << 23.0 << 23;
    QTest::newRow("Leq 2 slider") << "horizontalSliderLeq_2" << 24 << "leq2" << 24.0 << 24;
    QTest::newRow("Leq 3 spin box") << "spinBoxLeq_3" << 41 << "leq3" << 41.0 << 41;
    QTest::newRow("Leq 3 slider") << "horizontalSliderLeq_3" << 42 << "leq3" << 42.0 << 42;
    // The two sanction times are stored in sixteenths of what the control shows: 45 * 16 = 720
    // here, and 12 * 16 = 192 for the delay.
    QTest::newRow("sanction time") << "spinBoxSanctionTime" << 45 << "sanctionTime" << 720.0 << 45;
    QTest::newRow("sanction delay slider") << "horizontalSliderSanctionDelay" << 12 << "sanctionDelay" << 192.0 << 12;
    QTest::newRow("illumination") << "spinBoxDisplayIllumination" << 40 << "illumination" << 40.0 << 40;
    QTest::newRow("microphone") << "spinBoxMicrophoneCorrection" << -5 << "mic" << -5.0 << -5;
    // The record counts equaliser steps from 0 and the slider is centred on 0, so stored = shown +
    // 12. The two rows take both ends: -12 is stored as 0 and 12 as 24.
    QTest::newRow("equaliser band 1") << "EqSlider_1" << -12 << "eq0" << 0.0 << -12;
    QTest::newRow("equaliser band 31") << "EqSlider_31" << 12 << "eq30" << 24.0 << 12;
}

void tst_Settings::commitReachesTheUnit()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, field);
    QFETCH(double, stored);
    QFETCH(int, shown);

    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    // Connecting causes requests of its own. Clearing them here makes the count below cover just
    // the commit.
    unit.clearRequests();
    // Fetched as a plain QWidget because the rows name both sliders and spin boxes. Each has a Qt
    // property called value, through which the result is read at the end without knowing the type.
    auto* w = bench.w<QWidget>(control);
    commitValue(w, value);
    bench.writeBackPeriod();

    // Exactly one write is expected: none would mean the commit was lost, and a second would mean
    // that the read-back, by setting the control, had counted as another commit.
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(fieldOf(unit.params().data(), field), stored);
    QCOMPARE(w->property("value").toInt(), shown); // the read-back
}

// Green/yellow and yellow/red of one display bound each other with a gap of one. The test commits
// one side on display 2 and the other side on display 1, and looks at the bound of the partner
// each time.
void tst_Settings::thresholdCommitMovesThePartnerBound()
{
    Bench bench;
    bench.connectUnit();
    commitValue(bench.w<QWidget>("horizontalSliderGrYe_2"), 85);
    auto* yeRd2 = bench.w<ThresholdSlider>("horizontalSliderYeRd_2");
    // Green/yellow at 85 leaves 86 as the least yellow/red.
    QCOMPARE(int(yeRd2->Limit()), 86);
    commitValue(bench.w<QWidget>("spinBoxYeRd_1"), 100);
    // The same rule the other way round: yellow/red at 100 leaves 99 as the most green/yellow.
    QCOMPARE(int(bench.w<ThresholdSlider>("horizontalSliderGrYe_1")->Limit()), 99);
    bench.writeBackPeriod();

    // The read-back keeps the bounds, and the user cannot go below them.
    QCOMPARE(int(yeRd2->Limit()), 86);
    // 70 is under the bound of 86, so the slider has to hold the value at or above the bound. The
    // record is checked after the write-back as well, since the raw 70 must not reach the unit by
    // another way.
    commitValue(yeRd2, 70);
    QVERIFY(yeRd2->value() >= 86);
    bench.writeBackPeriod();
    QVERIFY(K7param::yellowRed(bench.unit().params().data(), 1) >= 86);
}

// Source 0 and 1 take the yellow/red threshold of display 1 and 2, and 3 is disabled. The record
// starts with 90 for display 1 and 95 for display 2, so the expected text tells which threshold
// was used: in the second row display 1 goes to 100 while the text stays at 95 dB.
void tst_Settings::sanctionLevelText_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("timesEnabled");

    QTest::newRow("display 1, its own threshold") << 0 << "spinBoxYeRd_1" << "100 dB" << true;
    QTest::newRow("display 2, not display 1's") << 1 << "spinBoxYeRd_1" << "95 dB" << true;
    QTest::newRow("disabled") << 3 << "spinBoxYeRd_1" << "not applicable" << false;
    QTest::newRow("LED bar never") << 0 << "horizontalSliderYeRd_4" << "90 dB" << true;
}

void tst_Settings::sanctionLevelText()
{
    QFETCH(int, source);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, timesEnabled);

    Bench bench;
    uint8_t* p = bench.unit().params().data();
    K7param::setBreakerSource(p, uint8_t(source));
    K7param::setYellowRed(p, 0, 90);
    K7param::setYellowRed(p, 1, 95);
    K7param::setGreenYellow(p, 0, 80);
    bench.connectUnit();
    // The LED bar gets 120, a value found nowhere else in this test, so a text that followed the
    // bar would show at once instead of the expected 90 dB.
    commitValue(bench.w<QWidget>(control), control.endsWith("_4") ? 120 : 100);
    bench.writeBackPeriod();

    QCOMPARE(bench.w<QLineEdit>("lineEditSanctionLevel")->text(), text);
    // With the source disabled there is no level to react to, so the time and delay controls are
    // disabled along with the text.
    QCOMPARE(bench.w<QWidget>("spinBoxSanctionTime")->isEnabled(), timesEnabled);
    QCOMPARE(bench.w<QWidget>("horizontalSliderSanctionDelay")->isEnabled(), timesEnabled);

    // A refresh with a changed threshold of the source writes the text again.
    if (source < 3) {
        // The threshold is changed in the unit's own record and the record is then sent unasked,
        // so the new text can come only from the refresh and not from a commit. Source 3 is left
        // out because it has no display whose threshold could be set.
        K7param::setYellowRed(p, source, 101);
        bench.unit().sendMessage(CmdGetParameters, sim::AppUnit::Bytes(bench.unit().params().begin(), bench.unit().params().end()));
        bench.drain();
        QCOMPARE(bench.w<QLineEdit>("lineEditSanctionLevel")->text(), QStringLiteral("101 dB"));
    }
}

// A combo box can show only the codes in its list. An unknown code has to leave it without a
// selection, and that empty selection must not be taken as a choice and written over the code.
void tst_Settings::codesNoListOffersAreKept()
{
    Bench bench;
    uint8_t* p = bench.unit().params().data();
    K7param::setWeighting(p, 0, 5);
    K7param::setResponse(p, 1, 3);
    K7param::setTheaterMode(p, 7);
    K7param::setSummerTime(p, 9);
    K7param::setBreakerSource(p, 6);
    bench.connectUnit();
    // Index -1 is Qt's value for no current item.
    QCOMPARE(bench.w<QComboBox>("comboFilter_1")->currentIndex(), -1);
    QCOMPARE(bench.w<QComboBox>("comboBoxResponse_2")->currentIndex(), -1);
    QCOMPARE(bench.w<QComboBox>("comboBoxTheaterMode")->currentIndex(), -1);
    QCOMPARE(bench.w<QComboBox>("comboBoxDST")->currentIndex(), -1);
    QCOMPARE(bench.w<QComboBox>("comboBoxSanction")->currentIndex(), -1);
    bench.unit().clearRequests();
    bench.writeBackPeriod();
    QCOMPARE(countOf(bench.unit(), CmdSetParameters), 0);

    // A commit elsewhere writes the record; the unknown codes go back as they came.
    commitValue(bench.w<QWidget>("spinBoxLeq_1"), 9);
    bench.writeBackPeriod();
    // The log was last cleared before the idle period, so this single write is the one caused by
    // the Leq commit. The whole record is sent, which is why the five unknown codes could be lost
    // here.
    QCOMPARE(countOf(bench.unit(), CmdSetParameters), 1);
    // This pointer is read again after the next write-back, so it must point into the unit's live
    // record and not into a copy.
    const uint8_t* q = bench.unit().params().data();
    QCOMPARE(int(K7param::weighting(q, 0)), 5);
    QCOMPARE(int(K7param::response(q, 1)), 3);
    QCOMPARE(int(K7param::theaterMode(q)), 7);
    QCOMPARE(int(K7param::summerTime(q)), 9);
    QCOMPARE(int(K7param::breakerSource(q)), 6);

    // A user's choice is stored.
    bench.w<QComboBox>("comboBoxTheaterMode")->setCurrentIndex(2);
    // The list position is not always the code: index 1 of this box is stored as 0, and index 1 of
    // the response box as 10. The theater and sanction boxes store the index as it is.
    bench.w<QComboBox>("comboBoxDST")->setCurrentIndex(1); // Disabled
    bench.w<QComboBox>("comboBoxSanction")->setCurrentIndex(3);
    bench.w<QComboBox>("comboBoxResponse_2")->setCurrentIndex(1); // Fast
    bench.writeBackPeriod();
    QCOMPARE(int(K7param::theaterMode(q)), 2);
    QCOMPARE(int(K7param::summerTime(q)), 0);
    QCOMPARE(int(K7param::breakerSource(q)), 3);
    QCOMPARE(int(K7param::response(q, 1)), 10);
    QCOMPARE(bench.w<QLineEdit>("lineEditSanctionLevel")->text(), QStringLiteral("not applicable"));
}

// Of the four response codes only 255 labels the Leq range in minutes; the other three, the two
// that are not Leq included, show seconds.
void tst_Settings::refreshShowsTheRecord_data()
{
    QTest::addColumn<int>("response");
    QTest::addColumn<QString>("unit");
    QTest::newRow("Leq min") << 255 << "min";
    QTest::newRow("Leq sec") << 254 << "sec";
    QTest::newRow("Slow") << 16 << "sec";
    QTest::newRow("Fast") << 10 << "sec";
}

// What a record shows that no commit has touched, and that showing it writes nothing back.
void tst_Settings::refreshShowsTheRecord()
{
    QFETCH(int, response);
    QFETCH(QString, unit);

    Bench bench;
    auto& dev = bench.unit();
    uint8_t* p = dev.params().data();
    K7param::setResponse(p, 0, uint8_t(response));
    K7param::setResponse(p, 1, 16);
    // Not a multiple of 16, so the display has to drop the remainder: 485 / 16 = 30.3 is shown as
    // 30.
    K7param::setBreakerTime(p, 485);
    // The fraction is cut towards zero, so -2.7 shows as -2 and not as -3. The record must keep
    // -2.7, as the spin box and slider could only give back a whole number.
    K7param::setMicCorrection(p, -2.7f);
    // The two thresholds are crossed on purpose. The bounds the sliders keep for the user must not
    // correct a record that is merely being shown.
    K7param::setGreenYellow(p, 2, 100); // not below yellow/red
    K7param::setYellowRed(p, 2, 90);
    bench.connectUnit();

    QCOMPARE(bench.w<QLabel>("labelMinLeq_1")->text(), QStringLiteral("1") + unit);
    QCOMPARE(bench.w<QLabel>("labelMaxLeq_1")->text(), QStringLiteral("60") + unit);
    QCOMPARE(bench.w<QSpinBox>("spinBoxSanctionTime")->value(), 30);
    QCOMPARE(bench.w<QSpinBox>("spinBoxMicrophoneCorrection")->value(), -2);
    QCOMPARE(bench.w<QSlider>("horizontalSliderMicrophoneCorrection")->value(), -2);

    // The unit's own change of a response moves the combo box; its commit stores the same code.
    K7param::setResponse(p, 1, 10);
    dev.sendMessage(CmdGetParameters, sim::AppUnit::Bytes(dev.params().begin(), dev.params().end()));
    bench.drain();
    QCOMPARE(bench.w<QComboBox>("comboBoxResponse_2")->currentIndex(), 1);
    // Taken after the unit's own change has been shown, so the comparison below covers the idle
    // write-back period with all the values above on the screen.
    const auto before = dev.params();
    dev.clearRequests();
    bench.writeBackPeriod();
    QCOMPARE(countOf(dev, CmdSetParameters), 0);
    QVERIFY(dev.params() == before);
}

// The before column sets the state of the box when the window connects: 255 checks it and 50
// leaves it unchecked. The value then arrives by a refresh, and the last two columns give the box
// and the record after a write-back period.
void tst_Settings::illuminationRefresh_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("stored");

    QTest::newRow("60, box checked") << 255 << 60 << false << 60;
    QTest::newRow("60, box unchecked") << 50 << 60 << false << 60;
    // The top of the brightness range is still a fixed brightness, not automatic.
    QTest::newRow("100, box checked") << 255 << 100 << false << 100;
    QTest::newRow("100, box unchecked") << 50 << 100 << false << 100;
    // Under the slider's least: shown as its least, and the unit keeps its own.
    QTest::newRow("5, box checked") << 255 << 5 << false << 5;
    QTest::newRow("5, box unchecked") << 50 << 5 << false << 5;
    QTest::newRow("255, box unchecked") << 50 << 255 << true << 255;
    // Values above 100 count as automatic. Here the box goes from unchecked to checked, and that
    // change commits 255 over the 180. In the next row the box is already checked, nothing
    // changes, and the record keeps 180.
    QTest::newRow("180, box unchecked") << 50 << 180 << true << 255;
    QTest::newRow("180, box checked") << 255 << 180 << true << 180;
}

void tst_Settings::illuminationRefresh()
{
    QFETCH(int, before);
    QFETCH(int, value);
    QFETCH(bool, checked);
    QFETCH(int, stored);

    Bench bench;
    auto& unit = bench.unit();
    K7param::setIllumination(unit.params().data(), uint16_t(before));
    bench.connectUnit();
    K7param::setIllumination(unit.params().data(), uint16_t(value));
    // Cleared before the record is sent, so that a write set off by the refresh itself is counted
    // below.
    unit.clearRequests();
    unit.sendMessage(CmdGetParameters, sim::AppUnit::Bytes(unit.params().begin(), unit.params().end()));
    bench.drain();
    bench.writeBackPeriod();
    // Only a value the box turned into automatic is written back.
    QCOMPARE(countOf(unit, CmdSetParameters), stored != value ? 1 : 0);

    auto* box = bench.w<QCheckBox>("checkBoxAutoAmbientLight");
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(bench.w<QWidget>("horizontalSliderDisplayIllumination")->isEnabled(), !checked);
    QCOMPARE(int(K7param::illumination(unit.params().data())), stored);
    // The spin box cannot go below 10: a record of 5 shows as 10, while 60 shows as 60. An
    // automatic value is left out, as it is no brightness to show.
    if (!checked)
        QCOMPARE(bench.w<QSpinBox>("spinBoxDisplayIllumination")->value(), std::max(value, 10));

    // The user's box: checked is 255, cleared is the slider's brightness.
    box->setChecked(!checked);
    bench.writeBackPeriod();
    // The expected value is read from the slider because the rows with an automatic value do not
    // say what brightness it kept. In the other rows checking the box must give exactly 255,
    // whatever value was stored before.
    QCOMPARE(int(K7param::illumination(unit.params().data())),
             checked ? bench.w<QSlider>("horizontalSliderDisplayIllumination")->value() : 255);
}

// The correction is in minutes and works on a BCD word with hours, minutes and seconds in its
// lower three bytes, so 0x00235900 is 23:59:00. A step over midnight wraps within the day, and
// both the seconds and the top byte come through unchanged.
void tst_Settings::correctTimeStamp_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("correction");
    QTest::addColumn<uint>("result");

    QTest::newRow("plus one") << uint(bcd(8, 0, 0)) << 1 << uint(bcd(8, 1, 0));
    QTest::newRow("minus one") << uint(bcd(8, 0, 0)) << -1 << uint(bcd(8 - 1, 59, 0));
    QTest::newRow("back past midnight") << 0u << -1 << 0x00235900u;
    QTest::newRow("on past midnight, seconds kept") << uint(bcd(23, 59, 30)) << 1 << uint(bcd(0, 0, 30));
    QTest::newRow("other bits kept") << (0x7F000000u | bcd(23, 59, 30)) << 1 << (0x7F000000u | bcd(0, 0, 30));
    // Hour 25 is made of valid digits but is no time of day, and the A in the next row is no
    // decimal digit. Both words must come back as they are instead of being turned into some valid
    // time.
    QTest::newRow("no time of day") << 0x00250000u << 1 << 0x00250000u;
    QTest::newRow("no digit") << 0x0000000Au << -1 << 0x0000000Au;
}

void tst_Settings::correctTimeStamp()
{
    QFETCH(uint, word);
    QFETCH(int, correction);
    QFETCH(uint, result);

    Bench bench;
    uint32_t out = 0;
    // The method is called by name through the meta-object, so the type names in the argument
    // macros must match its declaration; if they don't, the call returns false and QVERIFY fails.
    // The direct connection runs it at once, so the result is filled in when the call returns.
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "CorrectTimeStamp", Qt::DirectConnection,
                                      Q_RETURN_ARG(uint32_t, out), Q_ARG(uint32_t, word), Q_ARG(int32_t, correction)));
    QCOMPARE(uint(out), result);
}

// A slot's start has to lie at least a minute after the one before it and a minute before the one
// after it. Monday and Tuesday get different starts to show that each editor is bounded by its own
// day.
void tst_Settings::timeSlotBoundsAndCommits()
{
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    K7param::setTimeSlotStart(p, 0, 0, bcd(6, 0, 0));
    K7param::setTimeSlotStart(p, 0, 1, bcd(0, 0, 0));
    K7param::setTimeSlotStart(p, 1, 0, bcd(6, 0, 0));
    K7param::setTimeSlotStart(p, 1, 1, bcd(8, 0, 0));
    K7param::setTimeSlotStart(p, 1, 2, bcd(18, 0, 0));
    bench.connectUnit();

    auto* select = bench.w<QComboBox>("comboBoxSelectTimeSlot");
    auto* monday = bench.w<TimeSlotTimeEdit>("timeEditor_1");
    auto* tuesday = bench.w<TimeSlotTimeEdit>("timeEditor_2");
    select->setCurrentIndex(0);
    QCOMPARE(monday->MinTimeStamp(), bcd(0, 1, 0));
    // Monday's next slot starts at 00:00, and a minute before that is 23:59 of the same day, so
    // the first slot is left free up to the end of the day. Tuesday's next start of 08:00 gives
    // 07:59.
    QCOMPARE(monday->MaxTimeStamp(), bcd(23, 59, 0));
    QCOMPARE(tuesday->MaxTimeStamp(), bcd(7, 59, 0));
    select->setCurrentIndex(2);
    QCOMPARE(tuesday->MinTimeStamp(), bcd(8, 1, 0));
    QCOMPARE(tuesday->MaxTimeStamp(), bcd(23, 59, 0));
    // The middle slot comes last because it has a neighbour on both sides, 06:00 and 18:00, and
    // because the edits below are meant for the slot that stays selected.
    select->setCurrentIndex(1);
    QCOMPARE(tuesday->MinTimeStamp(), bcd(6, 1, 0));
    QCOMPARE(tuesday->MaxTimeStamp(), bcd(17, 59, 0));

    // With Time Slot 2 shown: Tuesday's start and Sunday's display 3 correction.
    tuesday->setFocus(Qt::TabFocusReason);
    tuesday->setTime(QTime(9, 30, 0));
    // Setting the time is not yet leaving the field. The event is sent straight to the editor and
    // handled before sendEvent returns, so the edit is finished before the next commit. 09:30 lies
    // within the bounds of 06:01 and 17:59 and is kept as it is.
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(tuesday, &leave);
    // Control 21 is the last of the 3 displays by 7 days, and is read back below as display index
    // 2, day index 6 and slot index 1.
    commitValue(bench.w<QWidget>("spinBoxReduction_21"), -7);
    unit.clearRequests();
    bench.writeBackPeriod();
    // Both edits have to go out together in one write of the record.
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(K7param::timeSlotStart(unit.params().data(), 1, 1), bcd(9, 30, 0));
    QCOMPARE(int(K7param::levelCorrection(unit.params().data(), 2, 6, 1)), -7);
    QCOMPARE(tuesday->TimeStamp(), bcd(9, 30, 0));
}

void tst_Settings::defaultPlan_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

// Day index 7 holds the default plan, and loading it copies its three slots over the seven
// weekdays. Cancel must leave the record untouched and send no write.
void tst_Settings::defaultPlan()
{
    QFETCH(bool, ok);

    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    for (int slot = 0; slot < 3; ++slot) {
        // The starts are 07:15, 12:15 and 17:15, and the corrections run from -1 for slot 0,
        // display 0 to -9 for slot 2, display 2. No two are equal, so a mixed-up slot or display
        // would fail the comparison.
        K7param::setTimeSlotStart(p, 7, slot, bcd(7 + 5 * slot, 15, 0));
        for (int d = 0; d < 3; ++d)
            K7param::setLevelCorrection(p, d, 7, slot, int8_t(-(slot * 3 + d + 1)));
    }
    K7param::setTimeSlotStart(p, 2, 3, 0x12345678u); // the reserved slot stays
    bench.connectUnit();
    const auto before = unit.params();
    unit.clearRequests();

    k7test::BoxAnswerer answerer;
    // The answer has to be ready before the click, since the box is opened and answered within it
    // and the count is checked straight afterwards.
    answerer.answerNextWith(ok ? QMessageBox::Ok : QMessageBox::Cancel);
    bench.w<QPushButton>("pushButtonDefaultTimeSlots")->click();
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().at(0).title, QStringLiteral("Default TimeSlot settings"));
    QCOMPARE(answerer.boxes().at(0).text, QStringLiteral("Do you want to load default timeslot settings?"));
    QCOMPARE(answerer.boxes().at(0).icon, QMessageBox::Question);
    bench.writeBackPeriod();

    if (!ok) {
        QCOMPARE(countOf(unit, CmdSetParameters), 0);
        QVERIFY(unit.params() == before);
        return;
    }
    // Starts from the record as it was, so the comparison also fails if the plan itself, the
    // reserved slots or any other setting was changed along the way.
    auto expected = before;
    for (int day = 0; day < 7; ++day)
        for (int slot = 0; slot < 3; ++slot) {
            K7param::setTimeSlotStart(expected.data(), day, slot, K7param::timeSlotStart(p, 7, slot));
            for (int d = 0; d < 3; ++d)
                K7param::setLevelCorrection(expected.data(), d, day, slot, K7param::levelCorrection(p, d, 7, slot));
        }
    QVERIFY(unit.params() == expected);
    QCOMPARE(K7param::timeSlotStart(unit.params().data(), 2, 3), 0x12345678u);
    // The editors show just the selected slot, so the expected start depends on it: with index 1
    // selected, 7 + 5 * 1 gives 12:15.
    const int shown = bench.w<QComboBox>("comboBoxSelectTimeSlot")->currentIndex();
    auto* sunday = bench.w<TimeSlotTimeEdit>("timeEditor_7");
    QCOMPARE(sunday->TimeStamp(), bcd(7 + 5 * shown, 15, 0));
}

void tst_Settings::factoryDefaults_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

// After Ok the unit restores its own defaults and the window must read them back; after Cancel
// neither the command nor a new read may be sent.
void tst_Settings::factoryDefaults()
{
    QFETCH(bool, ok);

    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), 0, 42);
    K7param::setEqBand(unit.params().data(), 4, 3);
    bench.connectUnit();
    // Shows that the window has taken over the changed record, so that a later change of this box
    // must come from the reset.
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), 42);
    unit.clearRequests();

    k7test::BoxAnswerer answerer;
    answerer.answerNextWith(ok ? QMessageBox::Ok : QMessageBox::Cancel);
    bench.w<QPushButton>("pushButtonDefaultParameters")->click();
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().at(0).title, QStringLiteral("Default settings"));
    QCOMPARE(answerer.boxes().at(0).text, QStringLiteral("Do you want to load default settings?"));
    QCOMPARE(answerer.boxes().at(0).icon, QMessageBox::Question);
    bench.drain(10);

    const auto factory = sim::AppUnit::factoryParams();
    QCOMPARE(countOf(unit, CmdFactoryParameters), ok ? 1 : 0);
    if (!ok) {
        QCOMPARE(countOf(unit, CmdGetParameters), 0);
        QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), 42);
        return;
    }
    // The whole record is compared, which includes the Leq time of 42 and the equaliser band of 3
    // set at the start.
    QVERIFY(unit.params() == factory);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), int(K7param::leqTime(factory.data(), 0)));
    // Slider 5 is band index 4, and the record's value lies 12 above the slider's, so a stored 12
    // would show as 0.
    QCOMPARE(bench.w<QSlider>("EqSlider_5")->value(), int(K7param::eqBand(factory.data(), 4)) - 12);
    // Filling the controls with the defaults must not count as a commit, or the record just read
    // would be written back to the unit.
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 0);
}

// The moc output has to be included after this, because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
