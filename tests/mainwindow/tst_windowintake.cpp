// The unit's parameter records taken in while the user works: a factory reset, a restore, a
// refused write, a record the unit sends on its own. Whatever order they come in, the unit never
// holds a pair of thresholds out of order, a change of the user's is neither lost nor made up, and
// the controls show what the unit holds.

#include "commitwidgets/commitpage.h"
#include "commitwidgets/sliderhandle.h"
#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "support/windowbench.h"

#include "mainwindow/settingsbackupfile.h"
#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "support/boxanswerer.h"
#include "support/filedialoganswerer.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

using namespace windowbench;
using namespace onscreen;

using Edit = std::function<void(uint8_t*)>;
Q_DECLARE_METATYPE(Edit)

namespace {

constexpr int Display2 = 1;
constexpr uint8_t Refused = 1;

void answerResetWithOk(k7test::BoxAnswerer& boxes, Bench& bench)
{
    boxes.answerNextWith(QMessageBox::Ok);
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "on_pushButtonDefaultParameters_clicked"));
}

// The unit sends its record on its own, as after a change made on the unit itself.
void unitSendsItsRecord(sim::AppUnit& unit)
{
    const auto& p = unit.params();
    unit.sendMessage(CmdGetParameters, std::vector<uint8_t>(p.begin(), p.end()));
}

QString pairIn(const uint8_t* record)
{
    return QStringLiteral("%1/%2").arg(K7param::greenYellow(record, Display2)).arg(K7param::yellowRed(record, Display2));
}
QString pairOf(const sim::AppUnit& unit) { return pairIn(unit.params().data()); }

// Ticks n times; the pairs of display 2 the unit held out of order meanwhile.
QStringList ticksWatchingDisplay2(Bench& bench, int n)
{
    QStringList outOfOrder;
    for (int i = 0; i < n; ++i) {
        bench.tick();
        const uint8_t* p = bench.unit().params().data();
        if (K7param::greenYellow(p, Display2) >= K7param::yellowRed(p, Display2)
            && !outOfOrder.contains(pairOf(bench.unit())))
            outOfOrder << pairOf(bench.unit());
    }
    return outOfOrder;
}

void leave(QWidget* to)
{
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

enum ThresholdCase { TypedAtAFactoryReset, TypedWhileARefusedWriteIsReadBack, SliderHeldWhileARecordComes };

constexpr int Monday = 0;

// The slot of the grid chosen with the keyboard on the list.
void chooseSlot(Bench& bench, int slot)
{
    auto* list = bench.w<QComboBox>("comboBoxSelectTimeSlot");
    list->setFocus(Qt::TabFocusReason);
    while (list->currentIndex() != slot)
        QTest::keyClick(list, list->currentIndex() < slot ? Qt::Key_Down : Qt::Key_Up);
}

// Keys as the keyboard sends them, each to whatever has the focus then.
void typeKeys(const QString& keys)
{
    for (const QChar c : keys)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// Hours Tab minutes into a field entered with Tab, seconds 00 where the field shows them; the
// field is not left. False if the field was not entered at its hours.
bool startTyping(QTimeEdit* field, const QString& hours)
{
    field->setFocus(Qt::TabFocusReason);
    if (field->currentSection() != QDateTimeEdit::HourSection)
        return false;
    typeKeys(hours);
    return true;
}
void finishTyping(QTimeEdit* field, const QString& minutes)
{
    typeKeys(QStringLiteral("\t") + minutes);
    if (field->displayFormat().contains(QLatin1Char('s')))
        typeKeys(QStringLiteral("\t00"));
}

QString startsOf(const sim::AppUnit& unit, int day)
{
    QStringList out;
    for (int slot = 0; slot < K7param::TimeSlotsUsed; ++slot)
        out << BcdTime::toTime(K7param::timeSlotStart(unit.params().data(), day, slot)).toString("HH:mm:ss");
    return out.join(QLatin1Char(' '));
}

QString rulesBroken(sim::AppUnit& unit)
{
    QStringList out;
    for (const std::string& b : unit.ruleBreaks())
        out << QString::fromStdString(b);
    return out.join(QStringLiteral("; "));
}

enum EnterBy { ByTab, ByClick, ByWheel };

// Into the control as the user enters it; the wheel needs no entering.
void enterControl(QWidget* w, int enter)
{
    if (enter == ByTab)
        w->setFocus(Qt::TabFocusReason);
    else if (enter == ByClick)
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}
// by notches or arrow keys, up for a positive by.
void stepControl(QWidget* w, int enter, int by)
{
    if (enter == ByWheel)
        wheelOver(w, by);
    else
        QTest::keyClick(QApplication::focusWidget(), by > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// The settings of a backup file as the program wrote it.
SettingsBackupFile savedBackup(const QString& name)
{
    QFile saved(name);
    if (!saved.open(QIODevice::ReadOnly))
        return {};
    return SettingsBackupFile::Decode(saved.readAll());
}

// The unit of the step tests: each control stepped by one lands within its range.
void setUpStepUnit(uint8_t* p)
{
    K7param::setBreakerTime(p, uint16_t(39 * K7param::BreakerTicksPerSecond));
    K7param::setBreakerDelay(p, uint16_t(13 * K7param::BreakerTicksPerSecond));
    K7param::setGreenYellow(p, Display2, 60);
    K7param::setYellowRed(p, Display2, 110);
    K7param::setLevelCorrection(p, 0, Monday, 0, -10);
}

enum SlotCase { SlotTypedWhileARefusedWriteIsReadBack, SlotCommittedBeforeARefusedWriteIsReadBack, SlotCommittedBeforeAResetsRecord, SlotCommittedBeforeTheFirstRecord,
               SlotCommittedOverARestoreNotYetShown };

} // namespace

class tst_WindowIntake : public QObject {
    Q_OBJECT

private slots:
    void thresholdsStayInOrder_data();
    void thresholdsStayInOrder();
    void restoreDuringAFactoryResetIsTakenWhole_data();
    void restoreDuringAFactoryResetIsTakenWhole();
    void refusedFactoryResetKeepsWhatWasNotYetSent_data();
    void refusedFactoryResetKeepsWhatWasNotYetSent();
    void timeSlotChangeIsNoEditOfTheFocusedBox();
    void secondControlTurnedCommitsTheFirst_data();
    void secondControlTurnedCommitsTheFirst();
    void backupIsRefusedWhileAFactoryResetsRecordIsDue_data();
    void backupIsRefusedWhileAFactoryResetsRecordIsDue();
    void untouchedFieldsGoAsTheUnitHoldsThem_data();
    void untouchedFieldsGoAsTheUnitHoldsThem();
    void slotStartsStayInOrder_data();
    void slotStartsStayInOrder();
    void defaultPlanCopiesTheTemplateWhole_data();
    void defaultPlanCopiesTheTemplateWhole();
    void defaultPlanWaitsForTheUnitsRecord_data();
    void defaultPlanWaitsForTheUnitsRecord();
    void stepBackOverARecordIsAChange_data();
    void sliderLeftAsItWasOverAPairOutOfOrder_data();
    void sliderLeftAsItWasOverAPairOutOfOrder();
    void stepBackOverARecordIsAChange();
    void stepBackToAValueBeyondTheRangeIsNoChange_data();
    void stepBackToAValueBeyondTheRangeIsNoChange();
    void stepMetByARecordStaysTheUsers_data();
    void stepMetByARecordStaysTheUsers();
    void backupHoldsWhatTheWriteSends();
    void typedBeyondTheBoundOverARestoreIsTheUsers_data();
    void typedBeyondTheBoundOverARestoreIsTheUsers();
};

void tst_WindowIntake::thresholdsStayInOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("acknowledges");
    const struct {
        const char* name;
        ThresholdCase kind;
    } cases[] = {
        {"green/yellow typed as a factory reset is confirmed", TypedAtAFactoryReset},
        {"green/yellow typed while a refused yellow/red is read back", TypedWhileARefusedWriteIsReadBack},
        {"green/yellow slider held while a record lowers yellow/red", SliderHeldWhileARecordComes},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << int(c.kind) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, unit acknowledges").arg(c.name))) << int(c.kind) << true;
    }
}

// A green/yellow threshold committed against the bound of a yellow/red that a record then lowers.
void tst_WindowIntake::thresholdsStayInOrder()
{
    QFETCH(int, kind);
    QFETCH(bool, acknowledges);
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    K7param::setGreenYellow(p, Display2, 60);
    K7param::setYellowRed(p, Display2, kind == TypedAtAFactoryReset ? 110 : kind == SliderHeldWhileARecordComes ? 80 : 100);
    unit.setAcknowledgeRequests(acknowledges);
    bench.connectUnit();
    k7test::BoxAnswerer boxes;
    auto* grYe = bench.w<QSpinBox>("spinBoxGrYe_2");
    auto* grYeSlider = bench.w<QSlider>("horizontalSliderGrYe_2");

    QStringList outOfOrder;
    std::unique_ptr<ShownWindow> onScreen;
    if (kind == TypedAtAFactoryReset) {
        answerResetWithOk(boxes, bench);
        commitValue(grYe, 95);
        QCOMPARE(grYe->value(), 95); // within the bound of 109 that the shown 110 sets
        QCOMPARE(int(K7param::yellowRed(sim::AppUnit::factoryParams().data(), Display2)), 90);
    } else if (kind == TypedWhileARefusedWriteIsReadBack) {
        unit.delayReplies(CmdGetParameters, 50);
        unit.answerWithStatus(CmdSetParameters, Refused);
        commitValue(bench.w<QSpinBox>("spinBoxYeRd_2"), 110);
        QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; }, 100));
        commitValue(grYe, 105);
        QCOMPARE(grYe->value(), 105);
    } else {
        onScreen = std::make_unique<ShownWindow>(bench, QSize(1920, 1061));
        QVERIFY(QTest::qWaitForWindowActive(onScreen->window));
        formpages::show(bench, formpages::named("displays"));
        leave(grYeSlider);
        while (grYeSlider->value() < 75)
            QTest::keyClick(grYeSlider, Qt::Key_Up);
        QCOMPARE(grYe->value(), 75);
        K7param::setYellowRed(p, Display2, 70);
        unitSendsItsRecord(unit);
        outOfOrder << ticksWatchingDisplay2(bench, 100);
        QCOMPARE(grYeSlider->value(), 75); // still being entered
        leave(bench.w<QWidget>("pushButtonHome"));
    }
    outOfOrder << ticksWatchingDisplay2(bench, 600);
    bench.drain();

    QVERIFY2(outOfOrder.isEmpty(), qPrintable(QStringLiteral("the unit held %1").arg(outOfOrder.join(", "))));
    const int greenYellow = K7param::greenYellow(p, Display2);
    const int yellowRed = K7param::yellowRed(p, Display2);
    QCOMPARE(grYe->value(), greenYellow);
    QCOMPARE(grYeSlider->value(), greenYellow);
    QCOMPARE(bench.w<QSpinBox>("spinBoxYeRd_2")->value(), yellowRed);
    QCOMPARE(bench.w<QSlider>("horizontalSliderYeRd_2")->value(), yellowRed);
}

void tst_WindowIntake::restoreDuringAFactoryResetIsTakenWhole_data()
{
    QTest::addColumn<int>("lateReply");
    QTest::newRow("the reset's answer still out") << int(CmdFactoryParameters);
    QTest::newRow("the reset answered, its record still out") << int(CmdGetParameters);
}

// The user confirms the factory reset and restores a file before the reset's record is in: the
// restore came last, so the unit ends with the file's record, fields equal to the old settings too.
void tst_WindowIntake::restoreDuringAFactoryResetIsTakenWhole()
{
    QFETCH(int, lateReply);
    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), Display2, 30);
    // A template row that is not the factory record's, so the file's is seen to come back.
    for (int slot = 0; slot < K7param::TimeSlotsUsed; ++slot) {
        K7param::setTimeSlotStart(unit.params().data(), K7param::DefaultTemplateRow, slot, BcdTime::encode(6 + 5 * slot, 45, 0));
        K7param::setLevelCorrection(unit.params().data(), 2, K7param::DefaultTemplateRow, slot, int8_t(-11 - slot));
    }
    QVERIFY(std::memcmp(unit.params().data() + K7param::timeSlotStartOffset(K7param::DefaultTemplateRow, 0),
                        sim::AppUnit::factoryParams().data() + K7param::timeSlotStartOffset(K7param::DefaultTemplateRow, 0), 16) != 0);
    bench.connectUnit();
    auto file = unit.params();
    K7param::setLeqTime(file.data(), 0, 42);
    auto info = unit.info();
    SettingsBackupFile::StampCrcs(file.data(), info.data());
    QVERIFY(K7param::leqTime(sim::AppUnit::factoryParams().data(), Display2) != 30);
    QTemporaryDir dir;
    const QString name = dir.filePath("settings.s89");
    {
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(SettingsBackupFile::Encode(file.data(), info.data()));
    }

    k7test::BoxAnswerer boxes;
    k7test::FileDialogAnswerer dialogs;
    const int asked = countOf(unit, lateReply);
    unit.delayNextReply(uint8_t(lateReply), 100);
    answerResetWithOk(boxes, bench);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, lateReply) == asked + 1; }, 100));
    dialogs.answerNextWith(name);
    bench.w<QPushButton>("pushButtonLoadSettings")->click();
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes().last().title, QStringLiteral("Restored settings"));

    bench.drain(150);
    bench.writeBackPeriod();
    bench.writeBackPeriod();
    QCOMPARE(int(K7param::leqTime(unit.params().data(), Display2)), 30);
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 0)), 42);
    QVERIFY(unit.params() == file);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->value(), 30);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), 42);
}

void tst_WindowIntake::refusedFactoryResetKeepsWhatWasNotYetSent_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("acknowledges");
    for (const char* control : {"spinBoxLeq_1", "comboFilter_1"}) {
        QTest::newRow(control) << control << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, unit acknowledges").arg(control))) << control << true;
    }
}

// A change committed, then the factory reset confirmed before the change went out: the unit
// refuses the reset and keeps its settings, so the change is still the user's and reaches it.
void tst_WindowIntake::refusedFactoryResetKeepsWhatWasNotYetSent()
{
    QFETCH(QString, control);
    QFETCH(bool, acknowledges);
    Bench bench;
    auto& unit = bench.unit();
    unit.setAcknowledgeRequests(acknowledges);
    bench.connectUnit();
    const auto before = unit.params();
    k7test::BoxAnswerer boxes;

    auto* w = bench.w<QWidget>(control);
    const int value = control.startsWith("combo") ? 2 : 21;
    QVERIFY(held(unit, control) != value);
    if (auto* list = qobject_cast<QComboBox*>(w))
        list->setCurrentIndex(value);
    else
        commitValue(w, value);
    unit.answerWithStatus(CmdFactoryParameters, Refused);
    answerResetWithOk(boxes, bench);
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    QCOMPARE(countOf(unit, CmdFactoryParameters), 1);
    QCOMPARE(held(unit, control), QVariant(value));
    QCOMPARE(shown(w), QVariant(value));
    // The unit kept its own settings besides.
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 2)), int(K7param::leqTime(before.data(), 2)));
}

// The focused correction box of the time-slot grid shows another slot when the list's choice
// changes (the wheel over the list of a window that is not active): that value is the program's,
// so a record that comes then shows, and leaving the box writes nothing.
void tst_WindowIntake::timeSlotChangeIsNoEditOfTheFocusedBox()
{
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    K7param::setLevelCorrection(p, 0, 0, 0, -10);
    K7param::setLevelCorrection(p, 0, 0, 1, -5);
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("timeslots"));
    auto* box = bench.w<QSpinBox>("spinBoxReduction_1");
    leave(box);
    QCOMPARE(box->value(), -10);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));

    auto* slotList = bench.w<QComboBox>("comboBoxSelectTimeSlot");
    wheelOver(slotList, -1);
    QCOMPARE(slotList->currentIndex(), 1);
    QCOMPARE(box->value(), -5);
    K7param::setLevelCorrection(p, 0, 0, 1, -7);
    unitSendsItsRecord(unit);
    bench.drain();
    QCOMPARE(box->value(), -7);

    QApplication::setActiveWindow(onScreen.window);
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(int(K7param::levelCorrection(p, 0, 0, 1)), -7);
    QCOMPARE(int(K7param::levelCorrection(p, 0, 0, 0)), -10);
    QCOMPARE(box->value(), -7);
    QCOMPARE(countOf(unit, CmdSetParameters), 0);
}

void tst_WindowIntake::secondControlTurnedCommitsTheFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("two boxes") << "spinBoxSanctionTime" << "spinBoxSanctionDelay";
    QTest::newRow("two sliders") << "horizontalSliderSanctionTime" << "horizontalSliderSanctionDelay";
    QTest::newRow("a box, then a slider") << "spinBoxSanctionTime" << "horizontalSliderSanctionDelay";
}

// In a window that is not active the wheel turns one control, then another: the window's focus
// moved on from the first without a focus loss, which is its commit all the same.
void tst_WindowIntake::secondControlTurnedCommitsTheFirst()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    K7param::setBreakerTime(p, uint16_t(39 * K7param::BreakerTicksPerSecond));
    K7param::setBreakerDelay(p, uint16_t(13 * K7param::BreakerTicksPerSecond));
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("circuitbreaker"));
    leave(bench.w<QWidget>("pushButtonHome"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));

    auto* a = bench.w<QWidget>(first);
    auto* b = bench.w<QWidget>(second);
    wheelOver(a, 1);
    wheelOver(a, 1);
    const QVariant turnedA = shown(a);
    QVERIFY(turnedA.toInt() > 39);
    wheelOver(b, 1);
    wheelOver(b, 1);
    const QVariant turnedB = shown(b);
    QVERIFY(turnedB.toInt() > 13);
    bench.writeBackPeriod();
    QCOMPARE(held(unit, first), turnedA);
    // A record that comes meanwhile, of a change on the unit itself, leaves both as they are.
    K7param::setBreakerSource(p, SanctionSource::Display2);
    unitSendsItsRecord(unit);
    bench.drain();
    QCOMPARE(shown(a), turnedA);
    QCOMPARE(shown(b), turnedB);

    QVERIFY(bench.window->close());
    QCOMPARE(held(unit, first), turnedA);
    QCOMPARE(held(unit, second), turnedB);
    QCOMPARE(int(K7param::breakerSource(p)), int(SanctionSource::Display2));
}

void tst_WindowIntake::backupIsRefusedWhileAFactoryResetsRecordIsDue_data()
{
    QTest::addColumn<int>("lateReply");
    QTest::newRow("the reset's answer still out") << int(CmdFactoryParameters);
    QTest::newRow("the reset answered, its record still out") << int(CmdGetParameters);
}

// What the window holds before the reset's record is in are the settings the reset replaces: a
// backup of them is refused, before the user picks a file, and the factory settings are saved
// once they are in.
void tst_WindowIntake::backupIsRefusedWhileAFactoryResetsRecordIsDue()
{
    QFETCH(int, lateReply);
    Bench bench;
    auto& unit = bench.unit();
    K7param::setLeqTime(unit.params().data(), Display2, 44);
    bench.connectUnit();
    k7test::BoxAnswerer boxes;
    k7test::FileDialogAnswerer dialogs;
    QTemporaryDir dir;
    const QString name = dir.filePath("backup.s89");

    const int asked = countOf(unit, lateReply);
    unit.delayNextReply(uint8_t(lateReply), 100);
    answerResetWithOk(boxes, bench);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, lateReply) == asked + 1; }, 100));
    dialogs.answerNextWith(name);
    bench.w<QPushButton>("pushButtonSaveSettings")->click();

    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes().last().icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes().last().title, QStringLiteral("Backup error"));
    QCOMPARE(boxes.boxes().last().text, QStringLiteral("Settings not saved, the unit's settings have not been read yet."));
    QVERIFY(!QFile::exists(name));

    bench.drain(150);
    bench.w<QPushButton>("pushButtonSaveSettings")->click();
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(QFile::exists(name));
    const SettingsBackupFile backup = savedBackup(name);
    QCOMPARE(int(K7param::leqTime(backup.param.data(), Display2)),
             int(K7param::leqTime(sim::AppUnit::factoryParams().data(), Display2)));
}

void tst_WindowIntake::untouchedFieldsGoAsTheUnitHoldsThem_data()
{
    using namespace K7param;
    QTest::addColumn<Edit>("held");
    QTest::newRow("Leq time 0") << Edit([](uint8_t* r) { setLeqTime(r, 1, 0); });
    QTest::newRow("illumination 5") << Edit([](uint8_t* r) { setIllumination(r, 5); });
    QTest::newRow("equaliser band 6 at +18 dB") << Edit([](uint8_t* r) { setEqBand(r, 5, 30); });
    QTest::newRow("time-slot correction +3 dB") << Edit([](uint8_t* r) { setLevelCorrection(r, 0, 2, 1, 3); });
    QTest::newRow("circuit-breaker time 0") << Edit([](uint8_t* r) { setBreakerTime(r, 0); });
    QTest::newRow("display 1 thresholds 100/90") << Edit([](uint8_t* r) { setGreenYellow(r, 0, 100); setYellowRed(r, 0, 90); });
    QTest::newRow("a day's starts out of order") << Edit([](uint8_t* r) { setTimeSlotStart(r, 4, 1, BcdTime::encode(23, 30, 0)); });
}

// The unit holds a value no control could set; the user changes only the theater mode, and the
// unit gets its record back with only that changed.
void tst_WindowIntake::untouchedFieldsGoAsTheUnitHoldsThem()
{
    QFETCH(Edit, held);
    Bench bench;
    auto& unit = bench.unit();
    held(unit.params().data());
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("displays"));
    auto expected = unit.params();
    K7param::setTheaterMode(expected.data(), TheaterMode::DisplayOrange);
    unit.clearRuleBreaks();

    k7test::LogCapture log;
    auto* theater = bench.w<QComboBox>("comboBoxTheaterMode");
    theater->setFocus(Qt::TabFocusReason);
    QCOMPARE(theater->currentIndex(), 0);
    QTest::keyClick(theater, Qt::Key_Down);
    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QVERIFY(unit.params() == expected);
    QCOMPARE(log.lines().filter(QStringLiteral("KeepUnitRules->")), QStringList());
    QCOMPARE(rulesBroken(unit), QString());
}

void tst_WindowIntake::slotStartsStayInOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sent");   // Monday's starts as the unit ends with them
    QTest::addColumn<QString>("logged"); // the hold, where the rules make it
    QTest::newRow("typed while a refused write of slot 3 is read back")
        << int(SlotTypedWhileARefusedWriteIsReadBack) << "08:00:00 17:59:00 18:00:00" << "";
    QTest::newRow("committed before a refused write of slot 3 is read back")
        << int(SlotCommittedBeforeARefusedWriteIsReadBack) << "08:00:00 17:59:00 18:00:00"
        << "Debug: KeepUnitRules-> time-slot start 1/2 20:00:00 held at 17:59:00";
    QTest::newRow("committed before a factory reset's record")
        << int(SlotCommittedBeforeAResetsRecord) << "07:00:00 22:59:00 23:00:00"
        << "Debug: KeepUnitRules-> time-slot start 1/2 23:15:00 held at 22:59:00";
    QTest::newRow("committed before a new window's first record")
        << int(SlotCommittedBeforeTheFirstRecord) << "08:00:00 17:59:00 18:00:00"
        << "Debug: KeepUnitRules-> time-slot start 1/2 23:30:00 held at 17:59:00";
    QTest::newRow("committed over a restore that moved slot 3, not yet shown")
        << int(SlotCommittedOverARestoreNotYetShown) << "08:00:00 14:59:00 15:00:00"
        << "Debug: KeepUnitRules-> time-slot start 1/2 17:00:00 held at 14:59:00";
}

// Time Slot 2 of Monday typed beyond slot 3 as the record then holds it: the unit never gets the
// three starts out of order, and the field shows what it got.
void tst_WindowIntake::slotStartsStayInOrder()
{
    QFETCH(int, kind);
    QFETCH(QString, sent);
    QFETCH(QString, logged);
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    const bool reset = kind == SlotCommittedBeforeAResetsRecord;
    K7param::setTimeSlotStart(p, Monday, 0, BcdTime::encode(8, 0, 0));
    K7param::setTimeSlotStart(p, Monday, 1, BcdTime::encode(12, 0, 0));
    K7param::setTimeSlotStart(p, Monday, 2, BcdTime::encode(reset ? 23 : 18, reset ? 30 : 0, 0));
    const bool firstRecordLate = kind == SlotCommittedBeforeTheFirstRecord;
    unit.dropReplies(CmdGetParameters, firstRecordLate);
    bench.connectUnit();
    QCOMPARE(MainWindowProbe::paramsReceived(*bench.window), !firstRecordLate);
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("timeslots"));
    auto* field = bench.w<QTimeEdit>("timeEditor_1");
    k7test::BoxAnswerer boxes;
    k7test::LogCapture log;

    if (kind == SlotTypedWhileARefusedWriteIsReadBack || kind == SlotCommittedBeforeARefusedWriteIsReadBack) {
        unit.answerWithStatus(CmdSetParameters, Refused);
        unit.delayReplies(CmdGetParameters, 50);
        chooseSlot(bench, 2);
        QVERIFY(startTyping(field, "22"));
        finishTyping(field, "00");
        leave(bench.w<QWidget>("pushButtonHome"));
        QCOMPARE(field->time(), QTime(22, 0));
        QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; }, 100));
        chooseSlot(bench, 1);
        QCOMPARE(field->time(), QTime(12, 0));
        QVERIFY(startTyping(field, "20"));
        if (kind == SlotTypedWhileARefusedWriteIsReadBack)
            QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 200));
        finishTyping(field, "00");
        leave(bench.w<QWidget>("pushButtonHome"));
    } else if (reset) {
        chooseSlot(bench, 1);
        unit.delayNextReply(CmdFactoryParameters, 30);
        answerResetWithOk(boxes, bench);
        // The box gone, its window is the active one again.
        QApplication::setActiveWindow(onScreen.window);
        QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
        QVERIFY(startTyping(field, "23"));
        finishTyping(field, "15");
        leave(bench.w<QWidget>("pushButtonHome"));
        QCOMPARE(field->time(), QTime(23, 15));
    } else if (kind == SlotCommittedOverARestoreNotYetShown) {
        // The file moves slot 3 to 15:00; the grid shows it with the unit's record, so the
        // field of the slot shown is still bounded by 18:00 as the user types.
        auto file = unit.params();
        K7param::setTimeSlotStart(file.data(), Monday, 2, BcdTime::encode(15, 0, 0));
        auto info = unit.info();
        SettingsBackupFile::StampCrcs(file.data(), info.data());
        QTemporaryDir dir;
        const QString restored = dir.filePath("restored.s89");
        QFile out(restored);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(SettingsBackupFile::Encode(file.data(), info.data()));
        out.close();
        chooseSlot(bench, 1);
        k7test::FileDialogAnswerer dialogs;
        dialogs.answerNextWith(restored);
        bench.w<QPushButton>("pushButtonLoadSettings")->click();
        QCOMPARE(boxes.boxes().last().title, QStringLiteral("Restored settings"));
        QApplication::setActiveWindow(onScreen.window);
        QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
        QVERIFY(startTyping(field, "17"));
        finishTyping(field, "00");
        leave(bench.w<QWidget>("pushButtonHome"));
        QCOMPARE(field->time(), QTime(14, 59));
        // A backup made before the restore is written holds the day in order too.
        const QString saved = dir.filePath("saved.s89");
        dialogs.answerNextWith(saved);
        bench.w<QPushButton>("pushButtonSaveSettings")->click();
        QVERIFY(QFile::exists(saved));
        const SettingsBackupFile backup = savedBackup(saved);
        QCOMPARE(BcdTime::toTime(K7param::timeSlotStart(backup.param.data(), Monday, 1)), QTime(14, 59));
    } else {
        chooseSlot(bench, 1);
        QVERIFY(startTyping(field, "23"));
        finishTyping(field, "30");
        leave(bench.w<QWidget>("pushButtonHome"));
        QCOMPARE(field->time(), QTime(23, 30));
        unit.dropReplies(CmdGetParameters, false);
        QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 20000));
    }
    for (int i = 0; i < 4; ++i)
        bench.writeBackPeriod();

    QCOMPARE(startsOf(unit, Monday), sent);
    QCOMPARE(field->time(), BcdTime::toTime(K7param::timeSlotStart(p, Monday, 1)));
    if (!logged.isEmpty())
        QCOMPARE(log.lines().filter(QStringLiteral("KeepUnitRules->")), QStringList(logged));
    QCOMPARE(rulesBroken(unit), QString());
}

void tst_WindowIntake::defaultPlanCopiesTheTemplateWhole_data()
{
    QTest::addColumn<bool>("recordComes"); // the unit sends its record before the plan is written
    QTest::newRow("in step") << false;
    QTest::newRow("a record of the unit's comes first") << true;
}

// The template's start words carry bits beside their times; the plan gives every day the
// template's words as they stand, and its corrections.
void tst_WindowIntake::defaultPlanCopiesTheTemplateWhole()
{
    QFETCH(bool, recordComes);
    using namespace K7param;
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    for (int slot = 0; slot < TimeSlotsUsed; ++slot) {
        setTimeSlotStart(p, DefaultTemplateRow, slot, BcdTime::encode(6 + 6 * slot, 15, 0) | 0x41000080u);
        for (int d = 0; d < Displays; ++d)
            setLevelCorrection(p, d, DefaultTemplateRow, slot, int8_t(-2 * slot - d));
    }
    for (int day = 0; day < DefaultTemplateRow; ++day)
        setTimeSlotStart(p, day, 1, timeSlotStart(p, day, 1) | 0x02008000u);
    bench.connectUnit();
    auto expected = unit.params();
    for (int day = 0; day < DefaultTemplateRow; ++day)
        for (int slot = 0; slot < TimeSlotsUsed; ++slot) {
            setTimeSlotStart(expected.data(), day, slot, timeSlotStart(p, DefaultTemplateRow, slot));
            for (int d = 0; d < Displays; ++d)
                setLevelCorrection(expected.data(), d, day, slot, levelCorrection(p, d, DefaultTemplateRow, slot));
        }

    k7test::BoxAnswerer boxes;
    boxes.answerNextWith(QMessageBox::Ok);
    bench.w<QPushButton>("pushButtonDefaultTimeSlots")->click();
    QCOMPARE(boxes.count(), 1);
    if (recordComes) {
        setBreakerSource(p, SanctionSource::Display3);
        setBreakerSource(expected.data(), SanctionSource::Display3);
        unitSendsItsRecord(unit);
        bench.drain();
    }
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    QVERIFY(unit.params() == expected);
    QCOMPARE(rulesBroken(unit), QString());
}

void tst_WindowIntake::defaultPlanWaitsForTheUnitsRecord_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("the unit's first record on its way") << false;
    QTest::newRow("a factory reset asked before it, the reset answered first") << true;
}

// Before the window has a record of the unit its working copy holds no plan of the unit's: the
// default plan would copy an empty template into every day. It is refused, and the unit keeps its
// plan (or gets the factory one).
void tst_WindowIntake::defaultPlanWaitsForTheUnitsRecord()
{
    QFETCH(bool, reset);
    using namespace K7param;
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    setTimeSlotStart(p, DefaultTemplateRow, 0, BcdTime::encode(7, 0, 0));
    setTimeSlotStart(p, DefaultTemplateRow, 1, BcdTime::encode(13, 0, 0));
    setTimeSlotStart(p, DefaultTemplateRow, 2, BcdTime::encode(19, 0, 0));
    const sim::AppUnit::ParamRecord expected = reset ? sim::AppUnit::factoryParams() : unit.params();
    unit.delayNextReply(CmdGetParameters, 300); // beyond the time the link waits for a record
    bench.device.plugApplication();
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return bench.app()->Connected(); }, 10));
    bench.tick(5);
    k7test::BoxAnswerer boxes;
    if (reset) {
        answerResetWithOk(boxes, bench);
        QVERIFY(k7test::tickUntil(bench.app(), [&] { return unit.params() == expected; }, 250));
        bench.tick(5);
    }
    const int asked = boxes.count();

    boxes.answerNextWith(QMessageBox::Ok);
    bench.w<QPushButton>("pushButtonDefaultTimeSlots")->click();
    QCOMPARE(boxes.count(), asked + 1);
    QCOMPARE(boxes.boxes().last().icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes().last().text,
             QStringLiteral("Default timeslot settings not loaded, the unit's settings have not been read yet."));

    bench.drain(300);
    bench.writeBackPeriod();
    QVERIFY(unit.params() == expected);
    QCOMPARE(rulesBroken(unit), QString());
    QCOMPARE(shown(bench.w<QWidget>("timeEditor_1")), held(unit, "timeEditor_1"));
}

void tst_WindowIntake::stepBackOverARecordIsAChange_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("enter");
    QTest::addColumn<Edit>("onTheUnit");
    using namespace K7param;
    const Edit time = [](uint8_t* r) { setBreakerTime(r, uint16_t(50 * BreakerTicksPerSecond)); };
    QTest::newRow("box entered by Tab, arrow keys") << "spinBoxSanctionTime" << "circuitbreaker" << int(ByTab) << time;
    QTest::newRow("box entered by a click, arrow keys") << "spinBoxSanctionTime" << "circuitbreaker" << int(ByClick) << time;
    QTest::newRow("slider, arrow keys") << "horizontalSliderSanctionDelay" << "circuitbreaker" << int(ByTab)
                                        << Edit([](uint8_t* r) { setBreakerDelay(r, uint16_t(20 * BreakerTicksPerSecond)); });
    QTest::newRow("threshold box, the wheel") << "spinBoxYeRd_2" << "displays" << int(ByWheel)
                                              << Edit([](uint8_t* r) { setYellowRed(r, Display2, 100); });
    QTest::newRow("time-slot correction box, arrow keys") << "spinBoxReduction_1" << "timeslots" << int(ByClick)
                                                          << Edit([](uint8_t* r) { setLevelCorrection(r, 0, Monday, 0, -4); });
}

// A step up, a record of the unit's that changes the field while the control keeps the step,
// a step down: the control shows what it showed before, which the unit no longer holds. That is
// the user's value, and leaving the control sends it.
void tst_WindowIntake::stepBackOverARecordIsAChange()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(int, enter);
    QFETCH(Edit, onTheUnit);
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    setUpStepUnit(p);
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named(qPrintable(page)));
    auto* w = bench.w<QWidget>(control);
    const QVariant before = shown(w);
    QCOMPARE(before, held(unit, control));
    enterControl(w, enter);
    const auto step = [&](int by) { stepControl(w, enter, by); };
    step(1);
    QVERIFY(w->hasFocus());
    QCOMPARE(shown(w).toInt(), before.toInt() + 1);

    onTheUnit(p);
    const QVariant unitsOwn = held(unit, control);
    QVERIFY(unitsOwn != before);
    unitSendsItsRecord(unit);
    bench.drain();
    QCOMPARE(shown(w).toInt(), before.toInt() + 1);
    step(-1);
    QCOMPARE(shown(w), before);

    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(held(unit, control), before);
    QCOMPARE(shown(w), before);
    QCOMPARE(rulesBroken(unit), QString());
}

void tst_WindowIntake::stepBackToAValueBeyondTheRangeIsNoChange_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("inward"); // the step from the end the control shows towards its range
    QTest::addColumn<Edit>("onTheUnit");
    using namespace K7param;
    QTest::newRow("time-slot correction above 0, arrow keys")
        << "spinBoxReduction_1" << "timeslots" << int(ByClick) << -1
        << Edit([](uint8_t* r) { setLevelCorrection(r, 0, Monday, 0, 1); });
    QTest::newRow("circuit-breaker time 0, box entered by Tab")
        << "spinBoxSanctionTime" << "circuitbreaker" << int(ByTab) << 1 << Edit([](uint8_t* r) { setBreakerTime(r, 0); });
    QTest::newRow("circuit-breaker delay 0, slider") << "horizontalSliderSanctionDelay" << "circuitbreaker" << int(ByTab) << 1
                                                     << Edit([](uint8_t* r) { setBreakerDelay(r, 0); });
    QTest::newRow("threshold below its range, the wheel") << "spinBoxGrYe_2" << "displays" << int(ByWheel) << 1
                                                          << Edit([](uint8_t* r) { setGreenYellow(r, Display2, 20); });
}

// The unit holds a value beyond the control's range, which shows its end. A step in, a record
// of the unit's while the control keeps the step, a step back: the control shows what the record
// gives it, so the user changed nothing, and the unit keeps its own value.
void tst_WindowIntake::stepBackToAValueBeyondTheRangeIsNoChange()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(int, enter);
    QFETCH(int, inward);
    QFETCH(Edit, onTheUnit);
    Bench bench;
    auto& unit = bench.unit();
    onTheUnit(unit.params().data());
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named(qPrintable(page)));
    auto* w = bench.w<QWidget>(control);
    const QVariant end = shown(w);
    const sim::AppUnit::ParamRecord unitsOwn = unit.params();
    enterControl(w, enter);
    const auto step = [&](int by) { stepControl(w, enter, by); };
    step(inward);
    QVERIFY(w->hasFocus());
    QCOMPARE(shown(w).toInt(), end.toInt() + inward);

    unitSendsItsRecord(unit);
    bench.drain();
    QCOMPARE(shown(w).toInt(), end.toInt() + inward);
    step(-inward);
    QCOMPARE(shown(w), end);

    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(unit.params(), unitsOwn);
    QCOMPARE(shown(w), end);
}

void tst_WindowIntake::stepMetByARecordStaysTheUsers_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("enter");
    QTest::addColumn<Edit>("toTheStep"); // the unit takes the value the control was stepped to
    QTest::addColumn<Edit>("thenAnother");
    using namespace K7param;
    const auto breakerTime = [](int s) { return Edit([s](uint8_t* r) { setBreakerTime(r, uint16_t(s * BreakerTicksPerSecond)); }); };
    const auto breakerDelay = [](int s) { return Edit([s](uint8_t* r) { setBreakerDelay(r, uint16_t(s * BreakerTicksPerSecond)); }); };
    const auto yellowRed = [](int v) { return Edit([v](uint8_t* r) { setYellowRed(r, Display2, uint8_t(v)); }); };
    const auto correction = [](int v) { return Edit([v](uint8_t* r) { setLevelCorrection(r, 0, Monday, 0, int8_t(v)); }); };
    QTest::newRow("box entered by Tab, arrow keys") << "spinBoxSanctionTime" << "circuitbreaker" << int(ByTab)
                                                    << breakerTime(40) << breakerTime(50);
    QTest::newRow("box entered by a click, arrow keys") << "spinBoxSanctionTime" << "circuitbreaker" << int(ByClick)
                                                        << breakerTime(40) << breakerTime(50);
    QTest::newRow("slider, arrow keys") << "horizontalSliderSanctionDelay" << "circuitbreaker" << int(ByTab)
                                        << breakerDelay(14) << breakerDelay(20);
    QTest::newRow("threshold box, the wheel") << "spinBoxYeRd_2" << "displays" << int(ByWheel) << yellowRed(111)
                                              << yellowRed(100);
    QTest::newRow("time-slot correction box, arrow keys") << "spinBoxReduction_1" << "timeslots" << int(ByClick)
                                                          << correction(-9) << correction(-30);
}

// A step, a record of the unit's that holds what the control was stepped to, then one that
// changes it again, all while the user is still at the control: the step is the user's all the
// while, the control keeps it, and leaving sends it.
void tst_WindowIntake::stepMetByARecordStaysTheUsers()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(int, enter);
    QFETCH(Edit, toTheStep);
    QFETCH(Edit, thenAnother);
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    setUpStepUnit(p);
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named(qPrintable(page)));
    auto* w = bench.w<QWidget>(control);
    enterControl(w, enter);
    stepControl(w, enter, 1);
    QVERIFY(w->hasFocus());
    const QVariant stepped = shown(w);

    toTheStep(p);
    QCOMPARE(held(unit, control), stepped);
    unitSendsItsRecord(unit);
    bench.drain();
    thenAnother(p);
    unitSendsItsRecord(unit);
    bench.drain();
    QCOMPARE(shown(w), stepped);

    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    QCOMPARE(held(unit, control), stepped);
    QCOMPARE(shown(w), stepped);
    QCOMPARE(rulesBroken(unit), QString());
}

// Green/yellow committed, the unit's own record lowers yellow/red below it while the user types
// a new yellow/red: the record holds the green/yellow to it for the while. The backup, made with
// the yellow/red committed, holds the pair as the write then sends it, from the user's own values.
void tst_WindowIntake::backupHoldsWhatTheWriteSends()
{
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    K7param::setGreenYellow(p, Display2, 60);
    K7param::setYellowRed(p, Display2, 110);
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("displays"));
    auto* grYe = bench.w<QSpinBox>("spinBoxGrYe_2");
    auto* yeRd = bench.w<QSpinBox>("spinBoxYeRd_2");
    k7test::BoxAnswerer boxes;
    k7test::FileDialogAnswerer dialogs;
    QTemporaryDir dir;

    grYe->setFocus(Qt::TabFocusReason);
    grYe->selectAll();
    typeKeys("100");
    yeRd->setFocus(Qt::TabFocusReason);
    yeRd->selectAll();
    typeKeys("9");
    K7param::setYellowRed(p, Display2, 90);
    unitSendsItsRecord(unit);
    bench.drain();
    QCOMPARE(grYe->value(), 89);
    QVERIFY(yeRd->hasFocus());
    typeKeys("5");

    const QString name = dir.filePath("backup.s89");
    dialogs.answerNextWith(name);
    bench.w<QPushButton>("pushButtonSaveSettings")->click();
    QVERIFY(QFile::exists(name));
    const SettingsBackupFile backup = savedBackup(name);
    bench.writeBackPeriod();
    QCOMPARE(pairOf(unit), QStringLiteral("94/95"));
    QCOMPARE(pairIn(backup.param.data()), pairOf(unit));
    QCOMPARE(grYe->value(), 94);
}

void tst_WindowIntake::sliderLeftAsItWasOverAPairOutOfOrder_data()
{
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("dragBy"); // pixels the handle is dragged first
    QTest::newRow("entered by Tab") << int(ByTab) << 0;
    QTest::newRow("its handle clicked") << int(ByClick) << 0;
    QTest::newRow("dragged, the focus kept") << int(ByClick) << -45;
}

// The green/yellow slider has the focus with nothing of the user's pending when the unit sends a
// record holding yellow/red at green/yellow. Leaving the slider changes nothing: the unit keeps
// the pair as it holds it.
void tst_WindowIntake::sliderLeftAsItWasOverAPairOutOfOrder()
{
    QFETCH(int, enter);
    QFETCH(int, dragBy);
    Bench bench;
    auto& unit = bench.unit();
    uint8_t* p = unit.params().data();
    K7param::setGreenYellow(p, Display2, 60);
    K7param::setYellowRed(p, Display2, 110);
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("displays"));
    auto* slider = bench.w<QSlider>("horizontalSliderGrYe_2");
    if (enter == ByTab) {
        slider->setFocus(Qt::TabFocusReason);
    } else {
        const QPoint from = commitpage::handleCentre(slider);
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        if (dragBy)
            commitpage::mouseMoveHeld(slider, from + QPoint(dragBy, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(dragBy, 0));
    }
    QVERIFY(slider->hasFocus());
    bench.writeBackPeriod();
    bench.drain();
    const int greenYellow = K7param::greenYellow(p, Display2);
    QCOMPARE(greenYellow == 60, dragBy == 0);
    const int writes = countOf(unit, CmdSetParameters);

    K7param::setYellowRed(p, Display2, uint8_t(greenYellow));
    unitSendsItsRecord(unit);
    bench.drain();
    leave(bench.w<QWidget>("pushButtonHome"));
    bench.writeBackPeriod();
    bench.drain();
    QCOMPARE(countOf(unit, CmdSetParameters), writes);
    QCOMPARE(int(K7param::greenYellow(p, Display2)), greenYellow);
    QCOMPARE(int(K7param::yellowRed(p, Display2)), greenYellow);
}


void tst_WindowIntake::typedBeyondTheBoundOverARestoreIsTheUsers_data()
{
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("left with Tab") << false;
    QTest::newRow("confirmed with Return") << true;
}

// Green/yellow typed beyond its partner's bound is held at it, and the box shows the bound at
// once. A restore, not yet shown, then puts another green/yellow in the working copy, and the
// user types beyond the bound again: the box shows the bound as before, yet the typing is the
// user's latest act, and the unit gets it held, not the restored value.
void tst_WindowIntake::typedBeyondTheBoundOverARestoreIsTheUsers()
{
    QFETCH(bool, byReturn);
    Bench bench;
    auto& unit = bench.unit();
    K7param::setGreenYellow(unit.params().data(), Display2, 60);
    K7param::setYellowRed(unit.params().data(), Display2, 95);
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("displays"));
    auto* grYe = bench.w<QSpinBox>("spinBoxGrYe_2");
    auto* home = bench.w<QWidget>("pushButtonHome");
    const auto typeBeyondTheBound = [&] {
        grYe->setFocus(Qt::TabFocusReason);
        typeKeys("97");
        if (byReturn)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        leave(home);
    };
    typeBeyondTheBound();
    QCOMPARE(grYe->value(), 94);

    auto file = unit.params();
    K7param::setGreenYellow(file.data(), Display2, 85);
    auto info = unit.info();
    SettingsBackupFile::StampCrcs(file.data(), info.data());
    QTemporaryDir dir;
    const QString name = dir.filePath("settings.s89");
    {
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(SettingsBackupFile::Encode(file.data(), info.data()));
    }
    k7test::BoxAnswerer boxes;
    k7test::FileDialogAnswerer dialogs;
    dialogs.answerNextWith(name);
    formpages::show(bench, formpages::named("system"));
    bench.w<QPushButton>("pushButtonLoadSettings")->click();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes().last().title, QStringLiteral("Restored settings"));
    // Back in the window once the box has gone.
    QApplication::setActiveWindow(onScreen.window);
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("displays"));
    QCOMPARE(grYe->value(), 94);

    typeBeyondTheBound();
    QCOMPARE(grYe->value(), 94);
    bench.writeBackPeriod();
    bench.writeBackPeriod();
    QCOMPARE(pairOf(unit), QStringLiteral("94/95"));
    QCOMPARE(grYe->value(), 94);
    QCOMPARE(rulesBroken(unit), QString());
}

QTEST_MAIN(tst_WindowIntake)
#include "tst_windowintake.moc"
