// The language switch as a user sees it: the INI file at start and exit, the combo items, the
// form texts once the language change has been delivered, the date picker's names, the range
// labels, and the history asked for again only while a unit is connected.

#include "language/languagebench.h"

#include "mainwindow/filecheck.h"
#include "support/specialfile.h"

#include "graph/qsoundpressuregraph.h"
#include "protocol/commands.h"
#include "widgets/checkboxst.h"

#include <QComboBox>
#include <QFileInfo>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace windowbench;
using namespace languagebench;

namespace {

// Root's power to read and search past a file's permissions (this thread's), taken away or given
// back.
bool readPastPermissions(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        const uint32_t bit = 1u << (cap % 32);
        data[cap / 32].effective = on ? data[cap / 32].effective | bit : data[cap / 32].effective & ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

const QStringList DutchDays = {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"};
const QStringList GermanDays = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

void choose(Bench& bench, int index)
{
    bench.w<QComboBox>("comboBoxLanguage")->setCurrentIndex(index);
    deliverLanguageChange();
}

bool showsOneOf(const QString& text, const QStringList& words)
{
    for (const QString& w : words)
        if (text.contains(w))
            return true;
    return false;
}

QString comboText(Bench& bench, const char* name, int row)
{
    return bench.w<QComboBox>(name)->itemText(row);
}

} // namespace

class tst_LanguageSwitch : public QObject {
    Q_OBJECT

private slots:
    void noIniStartsInEnglishAndStoresIt();
    void storedDutchStartsInDutch();
    void iniThatIsNoSettingsFileGivesEnglish_data();
    void iniThatIsNoSettingsFileGivesEnglish();
    void iniAtTheSizeBound_data();
    void iniAtTheSizeBound();
    void iniThatCannotBeWrittenIsTold_data();
    void iniThatCannotBeWrittenIsTold();
    void iniWithALineQtCannotParse_data();
    void iniWithALineQtCannotParse();
    void germanKeepsEnglishTextsWithGermanNames();
    void englishAfterDutchReturnsToEnglish();
    void rangeLabelsAfterSwitch_data();
    void rangeLabelsAfterSwitch();
    void historyAskedAgainOnlyWhileConnected_data();
    void historyAskedAgainOnlyWhileConnected();
    void choosingCurrentEntryDoesNothing();
    void switchLeavesNoStaleText();
    void graphFollowsAStoredDutch();
};

void tst_LanguageSwitch::noIniStartsInEnglishAndStoresIt()
{
    {
        Bench bench; // starts without an INI file
        deliverLanguageChange();
        QCOMPARE(bench.w<QComboBox>("comboBoxLanguage")->currentText(), QStringLiteral("Englisch"));
        QCOMPARE(MainWindowProbe::locale(*bench.window), QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(QLocale().name(), QStringLiteral("en_GB"));
        QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuration"));
        QCOMPARE(comboText(bench, "comboBoxResponse_1", 0), QStringLiteral("Slow"));
        QVERIFY(!QFile::exists(iniPath()));
        bench.window.reset();
        QSettings ini(iniPath(), QSettings::IniFormat);
        QCOMPARE(ini.allKeys(), QStringList{"language"});
        QCOMPARE(ini.value("language").toString(), QStringLiteral("0"));
    }
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().simplified(), QByteArray("[General] language=0"));
}

void tst_LanguageSwitch::storedDutchStartsInDutch()
{
    Bench bench;
    restartWith(bench, "[General]\nlanguage=1\n");
    QCOMPARE(bench.w<QComboBox>("comboBoxLanguage")->currentText(), QStringLiteral("Nederlands"));
    QCOMPARE(QLocale().name(), QStringLiteral("nl_NL"));

    // Filled after the translation was installed.
    QCOMPARE(comboText(bench, "comboBoxResponse_3", 0), QStringLiteral("Traag"));
    QCOMPARE(comboText(bench, "comboBoxResponse_3", 2), QStringLiteral("Leq sec"));
    QCOMPARE(comboText(bench, "comboFilter_2", 2), QStringLiteral("Ongewogen"));
    QCOMPARE(comboText(bench, "comboBoxDST", 0), QStringLiteral("Ingeschakeld"));
    QCOMPARE(comboText(bench, "comboBoxSelectTimeSlot", 1), QStringLiteral("Tijdvak 2"));
    QCOMPARE(comboText(bench, "comboBoxSanction", 3), QStringLiteral("Uitgeschakeld"));
    QCOMPARE(comboText(bench, "comboBoxTheaterMode", 2), QStringLiteral("Rood Display"));
    QCOMPARE(bench.w<checkBoxST>("checkBoxGraphAvgAweighted")->text(), QStringLiteral("Gemiddelde A-gewogen - dB(A)"));

    // The form keeps its English texts until the event loop delivers the change.
    QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuration"));
    deliverLanguageChange();
    QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuratie"));
    QCOMPARE(bench.w<QPushButton>("pushButtonUpdateFirmware")->text(), QStringLiteral("Bijwerken"));
    QCOMPARE(bench.w<QGroupBox>("groupBoxFirmware")->title(), QStringLiteral("Firmware"));
    QCOMPARE(bench.w<QLabel>("labelDay_3")->text(), QStringLiteral("Woensdag"));
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7 ????"));
    QVERIFY2(showsOneOf(bench.w<QDateEdit>("dateEditSampleDate")->text(), DutchDays),
             qPrintable(bench.w<QDateEdit>("dateEditSampleDate")->text()));

    bench.window.reset();
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("language").toInt(), 1);
}

void tst_LanguageSwitch::iniThatIsNoSettingsFileGivesEnglish_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << "fifo" << "is not a regular file";
    QTest::newRow("directory") << "directory" << "is not a regular file";
    QTest::newRow("oversize, asking for Dutch") << "oversize" << "is too large for a settings file";
}

// Neither start nor exit waits on it or reads it whole: the window starts in English and the file
// is left as it is.
void tst_LanguageSwitch::iniThatIsNoSettingsFileGivesEnglish()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Bench bench;
    bench.window.reset(); // its exit wrote a regular INI file
    QVERIFY(k7test::removeSpecialFile(iniPath()));
    QVERIFY(k7test::makeSpecialFile(kind, iniPath(), FileCheck::MaxSettingsFileBytes + 1,
                                    "[General]\nlanguage=1\n"));
    k7test::LogCapture log;

    bench.window = std::make_unique<MainWindow>();
    bench.app()->setPollUsbEnabled(false);
    bench.boot()->setPollUsbEnabled(false);
    deliverLanguageChange();
    QCOMPARE(bench.w<QComboBox>("comboBoxLanguage")->currentText(), QStringLiteral("Englisch"));
    QCOMPARE(QLocale().name(), QStringLiteral("en_GB"));
    QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuration"));
    bench.window.reset();

    const QString path = QFileInfo(iniPath()).absoluteFilePath();
    QVERIFY(log.contains(QStringLiteral("Warning: ReadIniSettings-> %1 %2, default language taken").arg(path, reason)));
    QVERIFY(log.contains(QStringLiteral("Warning: WriteIniSettings-> %1 %2, language not stored").arg(path, reason)));
    QCOMPARE(k7test::specialFileKind(iniPath()), kind == "oversize" ? QStringLiteral("regular") : kind);
    if (kind == "oversize")
        QCOMPARE(QFileInfo(iniPath()).size(), FileCheck::MaxSettingsFileBytes + 1);
    QVERIFY(k7test::removeSpecialFile(iniPath()));
}

void tst_LanguageSwitch::iniThatCannotBeWrittenIsTold_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("told");      // after the path; empty: nothing
    QTest::newRow("holds another language") << QByteArray("[General]\nlanguage=0\n") << true
                                            << "cannot be written and holds another language, language not stored";
    QTest::newRow("holds the chosen language") << QByteArray("[General]\nlanguage=1\n") << true << "";
    QTest::newRow("holds no language") << QByteArray("") << true << "cannot be written, language not stored";
    QTest::newRow("no file") << QByteArray() << true << "cannot be written, language not stored";
    QTest::newRow("cannot be read") << QByteArray("[General]\nlanguage=0\n") << false
                                    << "cannot be read, language not stored";
}

// Beside an installed program the INI file is not the user's, or the disk is full: the log tells
// of a language that the file does not hold after all, and why, and is quiet when an
// administrator has put the chosen language there.
void tst_LanguageSwitch::iniThatCannotBeWrittenIsTold()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, readable);
    QFETCH(QString, told);
    Bench bench;
    bench.window.reset();
    QFile::remove(iniPath());
    if (!before.isNull()) {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(before), qint64(before.size()));
    }
    const auto content = [] {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    bench.window = std::make_unique<MainWindow>();
    bench.app()->setPollUsbEnabled(false);
    bench.boot()->setPollUsbEnabled(false);
    bench.w<QComboBox>("comboBoxLanguage")->setCurrentIndex(1);
    const QFileDevice::Permissions permissions = QFile::permissions(iniPath());
    if (!readable)
        QVERIFY(QFile::setPermissions(iniPath(), QFileDevice::Permissions()));

    k7test::LogCapture log;
    // No file may grow meanwhile, whoever runs the test: root writes past any permission. Root
    // reads any file too: for the unreadable one it reads by the file's permissions meanwhile,
    // wherever the build folder lies.
    const bool asUser = !readable && geteuid() == 0;
    if (asUser)
        QVERIFY(readPastPermissions(false));
    const bool limited = k7test::withFileSizeLimit(0, [&] { bench.window.reset(); });
    if (asUser)
        QVERIFY(readPastPermissions(true));
    if (!readable)
        QVERIFY(QFile::setPermissions(iniPath(), permissions));
    QVERIFY(limited);

    const QStringList warnings = log.lines().filter(QStringLiteral("WriteIniSettings->"));
    QCOMPARE(warnings, told.isEmpty() ? QStringList()
                                      : QStringList{"Warning: WriteIniSettings-> " + QFileInfo(iniPath()).absoluteFilePath()
                                                    + " " + told});
    QCOMPARE(QFile::exists(iniPath()), !before.isNull());
    QCOMPARE(content(), before.isNull() ? QByteArray() : before);
    // Qt holds on to what it could not write and writes it with the next settings object on
    // this path: here, not in the next test.
    QSettings(iniPath(), QSettings::IniFormat).sync();
}

void tst_LanguageSwitch::iniWithALineQtCannotParse_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("written") << true;
    QTest::newRow("cannot be written") << false;
}

// Qt calls such a file faulty even after it has written it, and keeps saying so when the write
// fails too: the log tells only of a language that did not reach the file.
void tst_LanguageSwitch::iniWithALineQtCannotParse()
{
    QFETCH(bool, writable);
    Bench bench;
    // Changed while the program runs, by hand or by another copy of it, so the exit reads it anew.
    const QByteArray before("[General\nlanguage=0\n");
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(before), qint64(before.size()));
    }
    bench.w<QComboBox>("comboBoxLanguage")->setCurrentIndex(1);
    const auto content = [] {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };

    k7test::LogCapture log;
    if (writable)
        bench.window.reset();
    else
        QVERIFY(k7test::withFileSizeLimit(0, [&] { bench.window.reset(); }));

    const QStringList warnings = log.lines().filter(QStringLiteral("WriteIniSettings->"));
    if (writable) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QVERIFY2(content().split('\n').contains("language=1"), content().constData());
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("language").toInt(), 1);
    } else {
        // Qt reads the language of that file as 0, as the program will at its next start.
        QCOMPARE(warnings, QStringList{"Warning: WriteIniSettings-> " + QFileInfo(iniPath()).absoluteFilePath()
                                       + " cannot be written and holds another language, language not stored"});
        QCOMPARE(content(), before);
        // Qt holds on to what it could not write and writes it with the next settings object on
        // this path: here, not in the next test.
        QSettings(iniPath(), QSettings::IniFormat).sync();
    }
}

void tst_LanguageSwitch::iniAtTheSizeBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("locale");
    QTest::newRow("exactly the bound") << FileCheck::MaxSettingsFileBytes << "nl_NL";
    QTest::newRow("one byte more") << FileCheck::MaxSettingsFileBytes + 1 << "en_GB";
}

// An INI file of the bound's size is still read; only a larger one is refused.
void tst_LanguageSwitch::iniAtTheSizeBound()
{
    QFETCH(qint64, size);
    QFETCH(QString, locale);
    Bench bench;
    bench.window.reset(); // its exit wrote a regular INI file
    QVERIFY(k7test::makeSettingsFileOfSize(iniPath(), size, "[General]\nlanguage=1\n"));
    QCOMPARE(QFileInfo(iniPath()).size(), size);
    k7test::LogCapture log;

    bench.window = std::make_unique<MainWindow>();
    bench.app()->setPollUsbEnabled(false);
    bench.boot()->setPollUsbEnabled(false);
    QCOMPARE(QLocale().name(), locale);
    QCOMPARE(log.lines().filter(QStringLiteral("ReadIniSettings->")).isEmpty(), locale == "nl_NL");
    bench.window.reset();
    QVERIFY(k7test::removeSpecialFile(iniPath()));
}

void tst_LanguageSwitch::germanKeepsEnglishTextsWithGermanNames()
{
    Bench bench;
    deliverLanguageChange();
    choose(bench, 2);
    QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
    QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuration"));
    QCOMPARE(comboText(bench, "comboBoxTheaterMode", 1), QStringLiteral("Orange Display"));
    const QString shown = bench.w<QDateEdit>("dateEditSampleDate")->text();
    QVERIFY2(showsOneOf(shown, GermanDays), qPrintable(shown));

    bench.window.reset();
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("language").toInt(), 2);
}

void tst_LanguageSwitch::englishAfterDutchReturnsToEnglish()
{
    Bench bench;
    restartWith(bench, "[General]\nlanguage=1\n");
    deliverLanguageChange();
    QComboBox* response = bench.w<QComboBox>("comboBoxResponse_1");
    response->setCurrentIndex(3);
    QSignalSpy responseChanges(response, SIGNAL(currentIndexChanged(int)));

    choose(bench, 0);
    QCOMPARE(QLocale().name(), QStringLiteral("en_GB"));
    QCOMPARE(MainWindowProbe::locale(*bench.window), QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuration"));
    QCOMPARE(bench.w<QLabel>("labelDay_3")->text(), QStringLiteral("Wednesday"));
    QCOMPARE(comboText(bench, "comboBoxResponse_1", 0), QStringLiteral("Slow"));
    QCOMPARE(comboText(bench, "comboFilter_1", 0), QStringLiteral("A-weighted"));
    QCOMPARE(comboText(bench, "comboBoxDST", 1), QStringLiteral("Disabled"));
    QCOMPARE(comboText(bench, "comboBoxSelectTimeSlot", 2), QStringLiteral("Time Slot 3"));
    QCOMPARE(comboText(bench, "comboBoxSanction", 0), QStringLiteral("Display 1"));
    QCOMPARE(comboText(bench, "comboBoxTheaterMode", 1), QStringLiteral("Orange Display"));
    // Re-texted in place: the user's choice and its code stay.
    QCOMPARE(response->currentIndex(), 3);
    QCOMPARE(response->currentText(), QStringLiteral("Leq min"));
    QCOMPARE(responseChanges.count(), 0);
    // Not form texts, named again by the switch.
    QCOMPARE(bench.w<checkBoxST>("checkBoxGraphAvgCweighted")->text(), QStringLiteral("Average C-weighted - dB(C)"));
}

void tst_LanguageSwitch::rangeLabelsAfterSwitch_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("Nederlands") << 1 << "sec";
    QTest::newRow("Deutsch") << 2 << "sec";
}

void tst_LanguageSwitch::rangeLabelsAfterSwitch()
{
    QFETCH(int, language);
    QFETCH(QString, seconds);
    Bench bench;
    uint8_t* p = bench.unit().params().data();
    K7param::setResponse(p, 0, ResponseMode::LeqSeconds);
    K7param::setLeqTime(p, 0, 30);
    bench.connectUnit();
    QCOMPARE(bench.w<QLabel>("labelMaxLeq_1")->text(), QStringLiteral("60sec"));

    choose(bench, language);
    const auto label = [&bench](const char* name) { return bench.w<QLabel>(name)->text(); };
    QCOMPARE(label("labelMinSanctionTime"), "1" + seconds);
    QCOMPARE(label("labelMaxSanctionTime"), "360" + seconds);
    QCOMPARE(label("labelMinSanctionDelay"), "1" + seconds);
    QCOMPARE(label("labelMaxSanctionDelay"), "360" + seconds);
    QCOMPARE(label("labelMinMicrophoneCorrection"), QStringLiteral("-12dB"));
    QCOMPARE(label("labelMaxMicrophoneCorrection"), QStringLiteral("+12dB"));
    QCOMPARE(label("labelBrightnessMin"), QStringLiteral("10%"));
    QCOMPARE(label("labelBrightnessMax"), QStringLiteral("100%"));
    for (const char* pair : {"_1", "_2", "_3", "_4"}) {
        QCOMPARE(label(qPrintable(QStringLiteral("labelMinGrYe") + pair)), QStringLiteral("+30dB"));
        QCOMPARE(label(qPrintable(QStringLiteral("labelMaxGrYe") + pair)), QStringLiteral("+110dB"));
        QCOMPARE(label(qPrintable(QStringLiteral("labelMinYeRd") + pair)), QStringLiteral("+70dB"));
        QCOMPARE(label(qPrintable(QStringLiteral("labelMaxYeRd") + pair)), QStringLiteral("+130dB"));
    }
    // The labels are left to the next Leq refresh: the form texts until then. The spin box's
    // unit follows the record at once, as it stands beside the value.
    QCOMPARE(label("labelMinLeq_1"), QStringLiteral("1min"));
    QCOMPARE(label("labelMaxLeq_1"), QStringLiteral("60min"));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->suffix(), seconds);
}

void tst_LanguageSwitch::historyAskedAgainOnlyWhileConnected_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("daysBack");
    QTest::newRow("no unit") << false << 0;
    QTest::newRow("today") << true << 0;
    QTest::newRow("another day") << true << 3;
}

void tst_LanguageSwitch::historyAskedAgainOnlyWhileConnected()
{
    QFETCH(bool, connected);
    QFETCH(int, daysBack);
    Bench bench;
    if (connected)
        bench.connectUnit();
    const QDate day = QDate::currentDate().addDays(-daysBack);
    bench.w<QDateEdit>("dateEditSampleDate")->setDate(day);
    bench.drain();
    bench.w<QPushButton>("pushButtonExportGraph")->setEnabled(true);
    bench.w<QAbstractButton>("pushButtonLive")->click(); // the history page need not be shown
    bench.unit().clearRequests();

    choose(bench, 1);
    bench.drain();
    QVERIFY(!bench.w<QPushButton>("pushButtonExportGraph")->isEnabled());
    if (!connected) {
        QVERIFY(bench.unit().requests().empty());
        return;
    }
    // The periodic work may ask for other things meanwhile; the history is asked for once.
    std::vector<sim::AppUnit::Request> history;
    for (const auto& r : bench.unit().requests())
        if (r.command == CmdGetSampleToDay || r.command == CmdGetSampleFile)
            history.push_back(r);
    QCOMPARE(history.size(), size_t(1));
    const sim::AppUnit::Request& request = history.front();
    if (daysBack == 0) {
        QCOMPARE(int(request.command), int(CmdGetSampleToDay));
        QVERIFY(request.payload.empty());
    } else {
        QCOMPARE(int(request.command), int(CmdGetSampleFile));
        const QByteArray name("Samples_" + day.toString("ddMMyy").toLatin1() + ".spl");
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(request.payload.data()), int(request.payload.size())), name);
    }
}

void tst_LanguageSwitch::choosingCurrentEntryDoesNothing()
{
    Bench bench;
    restartWith(bench, "[General]\nlanguage=1\n");
    bench.connectUnit();
    deliverLanguageChange();
    bench.drain();
    bench.unit().clearRequests();
    bench.w<QLabel>("labelMinGrYe_2")->setText("+35dB"); // would be written again by a change

    choose(bench, 1);
    bench.drain();
    QCOMPARE(bench.w<QLabel>("labelMinGrYe_2")->text(), QStringLiteral("+35dB"));
    QCOMPARE(countOf(bench.unit(), CmdGetSampleToDay), 0);
    QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuratie"));
}

QTEST_MAIN(tst_LanguageSwitch)

namespace {

QString graphTitle(Bench& bench)
{
    auto* title = qobject_cast<QCPTextElement*>(bench.w<QSoundPressureGraph>("customPlot")->plotLayout()->element(0, 0));
    return title ? title->text() : QString();
}

} // namespace

// Switching while a unit is connected: what the program set at run time shows again in the new
// language, and the graph's texts follow.
void tst_LanguageSwitch::switchLeavesNoStaleText()
{
    Bench bench;
    deliverLanguageChange();
    bench.unit().addPlausibleHistory();
    K7param::setResponse(bench.unit().params().data(), 1, ResponseMode::LeqSeconds);
    bench.connectUnit();
    auto* plot = bench.w<QSoundPressureGraph>("customPlot");
    const QDate today = QDate::currentDate();

    choose(bench, 1);
    bench.drain(10);
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7: verbonden"));
    QCOMPARE(bench.w<checkBoxST>("checkBoxGraphAvgAweighted")->text(), QStringLiteral("Gemiddelde A-gewogen - dB(A)"));
    QCOMPARE(bench.w<checkBoxST>("checkBoxGraphAvgCweighted")->text(), QStringLiteral("Gemiddelde C-gewogen - dB(C)"));
    QCOMPARE(plot->xAxis->label(), QStringLiteral("Tijd"));
    QCOMPARE(plot->yAxis->label(), QStringLiteral("Geluidsdruk (dBSPL)"));
    QCOMPARE(graphTitle(bench), QLocale(QLocale::Dutch, QLocale::Netherlands).toString(today, "dddd, d MMMM yyyy"));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->suffix(), QStringLiteral("min"));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->suffix(), QStringLiteral("sec"));

    choose(bench, 0);
    bench.drain(10);
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7: connected"));
    QCOMPARE(bench.w<checkBoxST>("checkBoxGraphAvgAweighted")->text(), QStringLiteral("Average A-weighted - dB(A)"));
    QCOMPARE(plot->xAxis->label(), QStringLiteral("Time"));
    QCOMPARE(plot->yAxis->label(), QStringLiteral("SoundPressure (dBSPL)"));
    QCOMPARE(graphTitle(bench), QLocale(QLocale::English, QLocale::UnitedKingdom).toString(today, "dddd, d MMMM yyyy"));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->suffix(), QStringLiteral("sec"));

    // Gone: the label says so in the language of the next switch too.
    bench.device.unplug();
    k7test::tickUntil(bench.app(), [&bench] { return !bench.app()->Connected(); }, 200);
    choose(bench, 1);
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7 niet verbonden"));
}

// The graph is built with the form, before the stored language is applied.
void tst_LanguageSwitch::graphFollowsAStoredDutch()
{
    Bench bench;
    restartWith(bench, "[General]\nlanguage=1\n");
    deliverLanguageChange();
    auto* plot = bench.w<QSoundPressureGraph>("customPlot");
    QCOMPARE(plot->xAxis->label(), QStringLiteral("Tijd"));
    QCOMPARE(plot->yAxis->label(), QStringLiteral("Geluidsdruk (dBSPL)"));
    QCOMPARE(graphTitle(bench), QStringLiteral("Geen gegevens gevonden"));
    QCOMPARE(bench.w<checkBoxST>("checkBoxGraphAvgCweighted")->text(), QStringLiteral("Gemiddelde C-gewogen - dB(C)"));
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7 ????"));
}

#include "tst_languageswitch.moc"
