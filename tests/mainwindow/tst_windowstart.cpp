// The window as it opens: no unit yet, home pages, set-up controls, the title, the INI file, and
// the page switching of the menu.

#include "support/windowbench.h"

#include "widgets/checkboxst.h"
#include "widgets/clseqlabel.h"
#include "widgets/clseqslider.h"
#include "widgets/timeslotspinbox.h"
#include "widgets/timeslottimeedit.h"

#include <QComboBox>
#include <QLCDNumber>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>

using namespace windowbench;

// Checks the main window against fixed expectations without a unit being connected. Most tests
// build a Bench, find widgets by object name and compare their state, some after a click or a
// changed value. Where the moment of building or destroying the window matters, the test makes a
// MainWindow itself, with the simulated bus or the INI file prepared beforehand. The stacked pages
// are compared by index, so inserting or moving a page in either stack changes the numbers
// expected here.
class tst_WindowStart : public QObject {
    Q_OBJECT

private slots:
    void opensAtHomeWithNothingToEdit();
    void sendsNothingWhileBuilt();
    void hidesTheDebugAndServiceGroups();
    void controlsAreSetUp();
    void rangeLabels_data();
    void rangeLabels();
    void timeSlotEditorsKnowTheirDay_data();
    void timeSlotEditorsKnowTheirDay();
    void equaliserBandMovesItsOwnLabel();
    void menuButtonsShowTheirPages_data();
    void menuButtonsShowTheirPages();
    void configurationShowsTheCheckedEntry_data();
    void configurationShowsTheCheckedEntry();
    void storedLanguageIsSelected_data();
    void storedLanguageIsSelected();
    void languageIsWrittenBeforeTheLinksGo();
};

void tst_WindowStart::opensAtHomeWithNothingToEdit()
{
    Bench bench;
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("NLM-K7 configurator - 1.9 @ 08-03-2022"));
    QVERIFY(!bench.window->windowIcon().isNull());
    // Menu page 3 with controls page 8 is the pair that the Home button leads to in
    // menuButtonsShowTheirPages.
    QCOMPARE(bench.w<QStackedWidget>("stackedWidgetMenu")->currentIndex(), 3);
    QCOMPARE(bench.w<QStackedWidget>("stackedWidgetControls")->currentIndex(), 8);
    QVERIFY(bench.w<QRadioButton>("radioButtonDisplays")->isChecked());
    for (const char* group : {"groupBoxDisplay_1", "groupBoxVuMeter", "groupBoxTimeSlots", "groupBoxCircuitBreaker",
                              "groupBoxFirmware", "groupBoxSettings", "groupBoxService", "groupBoxGraph",
                              "groupBoxSelectDate"})
        QVERIFY2(!bench.w<QWidget>(group)->isEnabled(), group);
    QVERIFY(!bench.w<QLabel>("labelConnectState")->isEnabled());
    QCOMPARE(bench.w<QLabel>("labelTopDisplayFilter")->text(), QStringLiteral("dB"));
    QCOMPARE(bench.w<QLCDNumber>("lcdNumberTopDisplay")->intValue(), 0);
    QCOMPARE(bench.w<QLCDNumber>("lcdNumberTopDisplay")->styleSheet(), QStringLiteral("color:black;"));
    QCOMPARE(bench.w<QProgressBar>("progressBarVu")->value(), 130);
}

// The unit is plugged before the window exists, so a constructor that looked for it and opened it
// would be caught. The test runs no event loop of its own, which keeps the search for the unit
// from starting through a timer.
void tst_WindowStart::sendsNothingWhileBuilt()
{
    sim::Bus::instance().reset();
    sim::Unit unit;
    unit.plugApplication();
    {
        MainWindow window;
        QCOMPARE(sim::Bus::instance().openCalls, 0);
        QVERIFY(unit.app().written().empty());
        QVERIFY(!MainWindowProbe::application(window)->Connected());
    }
    // Looked at once more after the window is gone, so that its destruction is covered too; the
    // unit is declared outside the inner block to outlive it.
    QVERIFY(unit.app().written().empty());
    sim::Bus::instance().reset();
}

void tst_WindowStart::hidesTheDebugAndServiceGroups()
{
    Bench bench;
    QVERIFY(!MainWindowProbe::debugMode(*bench.window));
    QVERIFY(!MainWindowProbe::calMode(*bench.window));
    // isHidden is true for a widget hidden on its own account, not for one that merely sits in a
    // window not yet shown. isVisible would be false for both and prove nothing here.
    for (const char* name : {"groupBoxNetwork", "groupBoxLanguage", "pushButtonCmdDebug", "groupBox_2",
                             "groupBoxSerialNumber", "groupBoxPreAmp", "groupBoxMicEq", "groupBoxDeleteSamples"})
        QVERIFY2(bench.w<QWidget>(name)->isHidden(), name);
    // The counterpart: this group stays available, so hiding everything would not pass.
    QVERIFY(!bench.w<QWidget>("groupBoxSerialNumberMic")->isHidden());
}

void tst_WindowStart::controlsAreSetUp()
{
    Bench bench;
    const struct {
        const char* name;
        const char* text;
        const char* style;
    } graphBoxes[] = {
        {"checkBoxGraphDisplay1", "Display 1 - dB", "QCheckBox {color:#bd0202}"},
        {"checkBoxGraphDisplay2", "Display 2 - dB", "QCheckBox {color:#089e00}"},
        {"checkBoxGraphDisplay3", "Display 3 - dB", "QCheckBox {color:#00089e}"},
        {"checkBoxGraphAvgAweighted", "Average A-weighted - dB(A)", "QCheckBox {color:#ffaaaa}"},
        {"checkBoxGraphAvgCweighted", "Average C-weighted - dB(C)", "QCheckBox {color:#bb00bb}"},
    };
    for (const auto& g : graphBoxes) {
        // The boxes are looked up as checkBoxST, so the type used in the form is held to as well
        // as the name.
        auto* box = bench.w<checkBoxST>(g.name);
        QVERIFY(box->isChecked());
        QCOMPARE(box->text(), QString::fromLatin1(g.text));
        QCOMPARE(box->styleSheet(), QString::fromLatin1(g.style));
    }

    QCOMPARE(bench.w<QComboBox>("comboBoxSanction")->count(), 4);
    QCOMPARE(bench.w<QComboBox>("comboBoxSanction")->currentIndex(), 3);
    QCOMPARE(bench.w<QComboBox>("comboBoxSelectTimeSlot")->count(), 3);
    QCOMPARE(bench.w<QComboBox>("comboBoxSelectTimeSlot")->currentIndex(), 0);
    for (const char* name : {"comboFilter_1", "comboFilter_2", "comboFilter_3"})
        QCOMPARE(bench.w<QComboBox>(name)->count(), 3);
    for (const char* name : {"comboBoxResponse_1", "comboBoxResponse_2", "comboBoxResponse_3"})
        QCOMPARE(bench.w<QComboBox>(name)->count(), 4);
    QCOMPARE(bench.w<QComboBox>("comboBoxTheaterMode")->count(), 3);
    QCOMPARE(bench.w<QComboBox>("comboBoxDST")->count(), 2);

    auto* language = bench.w<QComboBox>("comboBoxLanguage");
    // Eleven entries make 0 to 10 the valid indexes, the same bounds that storedLanguageIsSelected
    // tries out. The INI file stores the index, so a changed order would give users another
    // language than the one they chose.
    QCOMPARE(language->count(), 11);
    // The escape keeps the expected text independent of the encoding in which the compiler reads
    // this source.
    QCOMPARE(language->itemText(3), QStringLiteral("Fran\u00e7ais"));
    // An entry's data is the resource path of its translation; two entries are checked to tie the
    // path to the position in the list.
    QCOMPARE(language->itemData(1).toString(), QStringLiteral(":/translations/K7_language_dutch_NL.qm"));
    QCOMPARE(language->itemData(8).toString(), QStringLiteral(":/translations/K7_language_norwegian_NO.qm"));
}

void tst_WindowStart::rangeLabels_data()
{
    QTest::addColumn<QString>("minLabel");
    QTest::addColumn<QString>("maxLabel");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("maxText");
    // The texts are compared whole, with sign and unit: levels and corrections carry a plus sign,
    // times and percentages do not.
    QTest::newRow("Leq 2") << "labelMinLeq_2" << "labelMaxLeq_2" << "1min" << "60min";
    QTest::newRow("green/yellow 1") << "labelMinGrYe_1" << "labelMaxGrYe_1" << "+30dB" << "+110dB";
    QTest::newRow("yellow/red bar") << "labelMinYeRd_4" << "labelMaxYeRd_4" << "+70dB" << "+130dB";
    QTest::newRow("sanction time") << "labelMinSanctionTime" << "labelMaxSanctionTime" << "1sec" << "360sec";
    QTest::newRow("sanction delay") << "labelMinSanctionDelay" << "labelMaxSanctionDelay" << "1sec" << "360sec";
    QTest::newRow("microphone") << "labelMinMicrophoneCorrection" << "labelMaxMicrophoneCorrection" << "-12dB"
                                << "+12dB";
    QTest::newRow("illumination") << "labelBrightnessMin" << "labelBrightnessMax" << "10%" << "100%";
}

void tst_WindowStart::rangeLabels()
{
    QFETCH(QString, minLabel);
    QFETCH(QString, maxLabel);
    QFETCH(QString, minText);
    QFETCH(QString, maxText);
    Bench bench;
    QCOMPARE(bench.w<QLabel>(minLabel)->text(), minText);
    QCOMPARE(bench.w<QLabel>(maxLabel)->text(), maxText);
}

void tst_WindowStart::timeSlotEditorsKnowTheirDay_data()
{
    QTest::addColumn<int>("suffix");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("display");
    // The boxes are numbered day by day, three displays to a day, with Monday as day 0: suffix = 3
    // * day + display + 1. Friday on display 2 gives 3 * 4 + 1 + 1 = 14, and Sunday on display 3
    // gives 21.
    QTest::newRow("Monday display 1") << 1 << 0 << 0;
    QTest::newRow("Friday display 2") << 14 << 4 << 1;
    QTest::newRow("Sunday display 3") << 21 << 6 << 2;
}

void tst_WindowStart::timeSlotEditorsKnowTheirDay()
{
    QFETCH(int, suffix);
    QFETCH(int, day);
    QFETCH(int, display);
    Bench bench;
    auto* box = bench.window->findChild<TimeSlotSpinBox*>(QStringLiteral("spinBoxReduction_%1").arg(suffix));
    // Checked before use, so a renamed or missing box fails this row instead of crashing the
    // program.
    QVERIFY(box);
    QCOMPARE(int(box->Day()), day);
    QCOMPARE(int(box->DisplayNr()), display);
    // There is one time editor per day rather than per display, so its suffix is simply the day
    // plus one.
    auto* editor = bench.window->findChild<TimeSlotTimeEdit*>(QStringLiteral("timeEditor_%1").arg(day + 1));
    QVERIFY(editor);
    QCOMPARE(int(editor->Day()), day);
}

void tst_WindowStart::equaliserBandMovesItsOwnLabel()
{
    Bench bench;
    auto* slider = bench.w<clsEqSlider>("EqSlider_5");
    // Object names count from 1 and Index() from 0, so EqSlider_5 is band 4.
    QCOMPARE(slider->Index(), 4);
    slider->setValue(7);
    QCOMPARE(bench.w<clsEqLabel>("labelEqValue_5")->text(), QStringLiteral("7"));
    // The labels on both sides must stay at 0: a slip by one between name and index would move one
    // of them instead.
    QCOMPARE(bench.w<clsEqLabel>("labelEqValue_4")->text(), QStringLiteral("0"));
    QCOMPARE(bench.w<clsEqLabel>("labelEqValue_6")->text(), QStringLiteral("0"));
}

void tst_WindowStart::menuButtonsShowTheirPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("menuPage");    // -1: the menu stays as it was
    QTest::addColumn<int>("controlPage");
    QTest::newRow("Live") << "pushButtonLive" << 1 << 0;
    // Controls page 1 is the displays page, expected because the Displays entry is checked when
    // the window opens.
    QTest::newRow("Configuration") << "pushButtonConfiguration" << 0 << 1;
    QTest::newRow("Information") << "pushButtonInformation" << 2 << 7;
    QTest::newRow("Home") << "pushButtonHome" << 3 << 8;
    QTest::newRow("History") << "pushButtonHistory" << 4 << 4;
    // The radio buttons switch only the controls; the menu page they are clicked from has to stay.
    QTest::newRow("Displays") << "radioButtonDisplays" << -1 << 1;
    QTest::newRow("System") << "radioButtonSystem" << -1 << 6;
    QTest::newRow("TimeSlots") << "radioButtonTimeSlots" << -1 << 2;
    QTest::newRow("Circuit Breaker") << "radioButtonCircuitBreaker" << -1 << 3;
    QTest::newRow("Calibration") << "radioButtonCalibration" << -1 << 5;
}

void tst_WindowStart::menuButtonsShowTheirPages()
{
    QFETCH(QString, button);
    QFETCH(int, menuPage);
    QFETCH(int, controlPage);
    Bench bench;
    auto* menu = bench.w<QStackedWidget>("stackedWidgetMenu");
    auto* controls = bench.w<QStackedWidget>("stackedWidgetControls");
    // Read before the click, since rows with -1 compare against it. click() does nothing on a
    // disabled button, so these buttons must be enabled even without a unit.
    const int menuBefore = menu->currentIndex();
    bench.w<QAbstractButton>(button)->click();
    QCOMPARE(menu->currentIndex(), menuPage < 0 ? menuBefore : menuPage);
    QCOMPARE(controls->currentIndex(), controlPage);
}

void tst_WindowStart::configurationShowsTheCheckedEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("controlPage");
    QTest::newRow("Displays") << "radioButtonDisplays" << 1;
    QTest::newRow("TimeSlots") << "radioButtonTimeSlots" << 2;
    QTest::newRow("Circuit Breaker") << "radioButtonCircuitBreaker" << 3;
    QTest::newRow("Calibration") << "radioButtonCalibration" << 5;
    QTest::newRow("System") << "radioButtonSystem" << 6;
}

void tst_WindowStart::configurationShowsTheCheckedEntry()
{
    QFETCH(QString, entry);
    QFETCH(int, controlPage);
    Bench bench;
    bench.w<QAbstractButton>(entry)->click();
    // The detour over Home leaves the entry's page, so the last click has to find it again from
    // the checked radio button. For System the controls go 6, 8, 6.
    bench.w<QAbstractButton>("pushButtonHome")->click();
    QCOMPARE(bench.w<QStackedWidget>("stackedWidgetControls")->currentIndex(), 8);
    bench.w<QAbstractButton>("pushButtonConfiguration")->click();
    QCOMPARE(bench.w<QStackedWidget>("stackedWidgetMenu")->currentIndex(), 0);
    QCOMPARE(bench.w<QStackedWidget>("stackedWidgetControls")->currentIndex(), controlPage);
}

void tst_WindowStart::storedLanguageIsSelected_data()
{
    QTest::addColumn<QString>("stored"); // empty: no file
    QTest::addColumn<int>("selected");
    // Anything that is not an index of the list falls back to entry 0: 10 is the last one
    // accepted, while 11, -1 and a word are not.
    QTest::newRow("no file") << QString() << 0;
    QTest::newRow("Dutch") << "1" << 1;
    QTest::newRow("Danish, the last") << "10" << 10;
    QTest::newRow("beyond the list") << "11" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("no number") << "Dutch" << 0;
}

void tst_WindowStart::storedLanguageIsSelected()
{
    QFETCH(QString, stored);
    QFETCH(int, selected);
    sim::Bus::instance().reset();
    // A file left by an earlier run would otherwise decide the language in the row without a file.
    QFile::remove(iniPath());
    if (!stored.isEmpty()) {
        // The file object ends with this block, which closes and flushes it before the window
        // reads the setting. QSettings keeps keys without a group under [General].
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nlanguage=" + stored.toLatin1() + "\n");
    }
    {
        MainWindow window;
        QCOMPARE(widget<QComboBox>(&window, "comboBoxLanguage")->currentIndex(), selected);
    }
    // Opened only after the window is gone. The file then holds the entry selected, not the text
    // it started with: a stored 11 has become 0, and a missing file has been created.
    QSettings written(iniPath(), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("language")).toString(), QString::number(selected));
    QFile::remove(iniPath());
}

void tst_WindowStart::languageIsWrittenBeforeTheLinksGo()
{
    sim::Bus::instance().reset();
    QFile::remove(iniPath());
    // On the heap, so that the test picks the moment of destruction and can listen while it
    // happens.
    auto* window = new MainWindow;
    // An index other than the fallback 0, so a value that was never written cannot pass for it.
    widget<QComboBox>(window, "comboBoxLanguage")->setCurrentIndex(7);

    QStringList seen; // what the INI file held as each link went
    const auto look = [&seen](const char* link) {
        QSettings settings(iniPath(), QSettings::IniFormat);
        seen << QString::fromLatin1(link) + QStringLiteral(":") + settings.value(QStringLiteral("language")).toString();
    };
    // destroyed is emitted while the link is being torn down, so each look falls in the middle of
    // the window's destruction. The lambdas use locals by reference, which is sound because the
    // delete below happens in this function.
    connect(MainWindowProbe::bootloader(*window), &QObject::destroyed, [&] { look("bootloader"); });
    connect(MainWindowProbe::application(*window), &QObject::destroyed, [&] { look("application"); });
    delete window;
    // The list fixes the order as well: the bootloader link goes first, then the application link,
    // and both find 7 stored.
    QCOMPARE(seen, QStringList({"bootloader:7", "application:7"}));
    QFile::remove(iniPath());
}

// Creates the application object before any test runs, which widgets need, and the moc include
// below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_WindowStart)
#include "tst_windowstart.moc"
