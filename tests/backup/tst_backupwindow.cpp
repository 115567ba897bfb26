// Backup and Restore on the system page against the simulated unit: the file a user gets, the
// boxes and log lines they see, and what reaches the unit's records through the write-back.

#include "support/windowbench.h"

#include "mainwindow/settingsbackupfile.h"
#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "protocol/crc8.h"
#include "support/boxanswerer.h"
#include "support/filedialoganswerer.h"
#include "support/specialfile.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <sys/fsuid.h>
#include <unistd.h>

using namespace windowbench;

using Edit = std::function<void(uint8_t*)>;
Q_DECLARE_METATYPE(Edit)

namespace {

QByteArray bytesOf(const uint8_t* p, size_t n) { return QByteArray(reinterpret_cast<const char*>(p), int(n)); }
template <typename Record>
QByteArray bytesOf(const Record& r) { return bytesOf(r.data(), r.size()); }

uint8_t crcOf(const QByteArray& bytes, int from, int length)
{
    return CalcCrc8(reinterpret_cast<const uint8_t*>(bytes.constData()) + from, unsigned(length));
}

// What the program logged, without the offscreen platform's note on every dialog it opens.
QStringList programLines(const k7test::LogCapture& log)
{
    QStringList lines = log.lines();
    lines.removeAll(QStringLiteral("Warning: This plugin does not support propagateSizeHints()"));
    return lines;
}

// The boxes shown, one line each: icon, title, text.
QString box(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    return QStringLiteral("%1 | %2 | %3").arg(int(icon)).arg(title, text);
}
QStringList shownBoxes(const k7test::BoxAnswerer& boxes)
{
    QStringList out;
    for (const auto& b : boxes.boxes())
        out << box(b.icon, b.title, b.text);
    return out;
}

QString hex2(uint8_t v) { return QStringLiteral("0x%1").arg(v, 2, 16, QChar('0')); }

QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A file as the configurator saves it, of records other than the simulated unit's: Leq time 42 on
// display 1, a time-slot template row of its own, bits beside the times of the start words, and
// an information record of its own.
QByteArray otherUnitsFile(uint8_t recordVersion = K7param::StructureVersion)
{
    using namespace K7param;
    auto param = sim::AppUnit::factoryParams();
    setLeqTime(param.data(), 0, 42);
    for (int row = 0; row < TimeSlotRows; ++row)
        for (int slot = 0; slot < TimeSlotsPerRow; ++slot)
            setTimeSlotStart(param.data(), row, slot, timeSlotStart(param.data(), row, slot) | 0x21008000u);
    for (int slot = 0; slot < TimeSlotsUsed; ++slot) {
        setTimeSlotStart(param.data(), DefaultTemplateRow, slot,
                         BcdTime::withTime(timeSlotStart(param.data(), DefaultTemplateRow, slot), 5 + 6 * slot, 20, 0));
        setLevelCorrection(param.data(), 0, DefaultTemplateRow, slot, int8_t(-9 - slot));
    }
    K7param::setStructureVersion(param.data(), recordVersion);
    sim::AppUnit::InfoRecord info;
    info.fill(0xA5);
    SettingsBackupFile::StampCrcs(param.data(), info.data());
    return SettingsBackupFile::Encode(param.data(), info.data());
}

// The record ends in its own CRC, as a file holds it, so a file of it restores byte for byte.
void stampCrc(uint8_t* record) { K7param::setCrc(record, CalcCrc8(record, unsigned(K7paramSize - 1))); }

QByteArray withByte(QByteArray file, int offset, uint8_t value)
{
    file[offset] = char(value);
    return file;
}

// A connected unit, a scratch folder and answerers for the dialogs and boxes.
struct BackupBench : Bench {
    // unitVersion: the structure version of the record the unit reports.
    explicit BackupBench(uint8_t unitVersion = K7param::StructureVersion)
        : BackupBench([=](uint8_t* r) { K7param::setStructureVersion(r, unitVersion); })
    {
    }
    // edit: what the unit's record holds beyond its defaults. recordLost: its answers to the
    // parameter request are lost until the test says otherwise.
    explicit BackupBench(const Edit& edit, bool recordLost = false)
    {
        edit(unit().params().data());
        unit().dropReplies(CmdGetParameters, recordLost);
        connectUnit();
        unit().clearRequests();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void save(const QString& name)
    {
        dialogs.answerNextWith(name);
        w<QPushButton>("pushButtonSaveSettings")->click();
    }
    // Restores from a file of these bytes; returns its name.
    QString restoreFrom(const QByteArray& bytes)
    {
        const QString name = path("settings.s89");
        writeFile(name, bytes);
        dialogs.answerNextWith(name);
        w<QPushButton>("pushButtonLoadSettings")->click();
        return name;
    }
    // Restores from a file of the unit's own records.
    void restoreUnitsOwnRecords()
    {
        auto param = unit().params();
        auto info = unit().info();
        SettingsBackupFile::StampCrcs(param.data(), info.data());
        restoreFrom(SettingsBackupFile::Encode(param.data(), info.data()));
    }
    QByteArray paramWork() { return bytesOf(MainWindowProbe::paramWork(*window), K7paramSize); }
    QByteArray paramShadow() { return bytesOf(MainWindowProbe::paramShadow(*window), K7paramSize); }
    QByteArray infoWork() { return bytesOf(MainWindowProbe::infoWork(*window), K7infoSize); }

    QTemporaryDir dir;
    k7test::FileDialogAnswerer dialogs;
    k7test::BoxAnswerer boxes;
};

} // namespace

class tst_BackupWindow : public QObject {
    Q_OBJECT

private slots:
    void saveWritesTheWorkingCopies();
    void failedSave_data();
    void failedSave();
    void restore_data();
    void restore();
    void backupOfAnyRecordRestores_data();
    void backupOfAnyRecordRestores();
    void restoreBeforeTheUnitsRecord_data();
    void restoreBeforeTheUnitsRecord();
    void backupBeforeTheUnitsRecords_data();
    void backupBeforeTheUnitsRecords();
    void backupDuringAReadBack();
    void factoryResetStands_data();
    void factoryResetStands();
    void recordAfterARestoreIsTaken();
    void restoreOfWhatTheUnitHoldsShowsItOverAnEditNotYetSent_data();
    void restoreOfWhatTheUnitHoldsShowsItOverAnEditNotYetSent();
    void lateRecordOfARestoreDoesNotStandOverAFactoryReset();
    void refusedRestore_data();
    void refusedRestore();
    void restoreOfUnreadableFileIsRefused_data();
    void restoreOfUnreadableFileIsRefused();
    void cancelledDialog_data();
    void cancelledDialog();
    void saveName_data();
    void saveName();
    void suffixMeetsAnOlderFile_data();
    void suffixMeetsAnOlderFile();
};

void tst_BackupWindow::saveWritesTheWorkingCopies()
{
    BackupBench bench;
    auto& unit = bench.unit();
    const QByteArray param = bytesOf(unit.params());
    const QByteArray info = bytesOf(unit.info());
    // The simulated unit's records do not end in their CRCs, so a save changes both.
    QVERIFY(uint8_t(param[359]) != crcOf(param, 0, 359));
    QVERIFY(uint8_t(info[151]) != crcOf(info, 0, 151));

    k7test::LogCapture log;
    bench.save(bench.path("a.s89"));
    const QByteArray file = readFile(bench.path("a.s89"));

    QCOMPARE(file.size(), 516);
    QCOMPARE(file.left(3), QByteArray("\x55\x12\x07"));
    QCOMPARE(file.mid(3, 359), param.left(359));
    QCOMPARE(uint8_t(file[362]), crcOf(file, 3, 359));
    QCOMPARE(uint8_t(file[363]), uint8_t(0x02));
    QCOMPARE(file.mid(364, 151), info.left(151));
    QCOMPARE(uint8_t(file[515]), crcOf(file, 364, 151));
    QCOMPARE(programLines(log), QStringList("Debug: on_pushButtonSaveSettings_clicked->  crc: " + hex2(uint8_t(file[362]))));
    QCOMPARE(bench.boxes.count(), 0);
    QCOMPARE(bench.dialogs.count(), 1);
    QCOMPARE(bench.dialogs.dialogs().at(0).caption, QStringLiteral("Save settings file"));
    QCOMPARE(bench.dialogs.dialogs().at(0).nameFilters, QStringList("Settings file (*.s89)"));
    QCOMPARE(bench.dialogs.dialogs().at(0).acceptMode, QFileDialog::AcceptSave);
    // The CRC bytes went into the working copies themselves, and nothing else changed.
    QCOMPARE(bench.paramWork(), file.mid(3, 360));
    QCOMPARE(bench.infoWork(), file.mid(364, 152));
    QCOMPARE(countOf(unit, CmdSetParameters), 0);

    bench.save(bench.path("b.s89"));
    QCOMPARE(readFile(bench.path("b.s89")), file);

    // The next write-back carries the changed CRC bytes to the unit.
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(countOf(unit, CmdSetInforMation), 1);
    QCOMPARE(bytesOf(unit.params()), file.mid(3, 360));
    QCOMPARE(bytesOf(unit.info()), file.mid(364, 152));

    unit.clearRequests();
    bench.save(bench.path("c.s89"));
    QCOMPARE(readFile(bench.path("c.s89")), file);
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 0);
    QCOMPARE(countOf(unit, CmdSetInforMation), 0);
}

void tst_BackupWindow::failedSave_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QStringList>("logged");

    // Nobody, not even root, makes a file there.
    QTest::newRow("no file can be made there") << "/proc/settings.s89" << false
                                      << QStringList("Debug: on_pushButtonSaveSettings_clicked-> could not open settings file for writing");
    QTest::newRow("disk full") << "old.s89" << true
                               << QStringList({"Debug: on_pushButtonSaveSettings_clicked->  crc: %1",
                                               "Debug: on_pushButtonSaveSettings_clicked-> could not write settings file"});
}

void tst_BackupWindow::failedSave()
{
    QFETCH(QString, target);
    QFETCH(bool, diskFull);
    QFETCH(QStringList, logged);

    BackupBench bench;
    const QByteArray oldContent = otherUnitsFile();
    writeFile(bench.path("old.s89"), oldContent);
    const QByteArray paramBefore = bench.paramWork();
    const QString name = target.startsWith('/') ? target : bench.path(target);

    k7test::LogCapture log;
    if (diskFull) {
        bench.boxes.answerNextWith(QMessageBox::Yes); // replace the old file
        // The file system takes the first 256 bytes and refuses the rest, as a full disk does.
        QVERIFY(k7test::withFileSizeLimit(256, [&] { bench.save(name); }));
    } else {
        bench.save(name);
    }

    const QString crc = hex2(CalcCrc8(reinterpret_cast<const uint8_t*>(paramBefore.constData()), 359));
    QCOMPARE(programLines(log), logged.replaceInStrings("%1", crc));
    // After the dialog's question whether to replace the old file, where it asked one.
    const QStringList shown = shownBoxes(bench.boxes);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), box(QMessageBox::Critical, "Backup error",
                               "Settings not saved, the file could not be written:\n\n" + name));
    // Not opened: the working copies keep their bytes, the CRC ones too.
    if (!diskFull)
        QCOMPARE(bench.paramWork(), paramBefore);
    // The old file as it was, and nothing left beside it.
    QCOMPARE(readFile(bench.path("old.s89")), oldContent);
    QCOMPARE(QDir(bench.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList("old.s89"));
}

void tst_BackupWindow::restore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("shownVersion");

    const QByteArray good = otherUnitsFile();
    QTest::newRow("as saved") << good << 7;
    QTest::newRow("stream format 0") << withByte(good, 1, 0) << 7;
    QTest::newRow("information record damaged") << withByte(good, 400, uint8_t(good[400]) ^ 0xFF) << 7;
    QTest::newRow("information version damaged") << withByte(good, 363, 9) << 7;
    QTest::newRow("longer than saved") << good + QByteArray(100, 'x') << 7;
    // All a restore takes is there.
    QTest::newRow("cut behind the parameter record") << good.left(363) << 7;
    QTest::newRow("cut in the information record") << good.left(400) << 7;
    QTest::newRow("record of version 9") << otherUnitsFile(9) << 9;
}

void tst_BackupWindow::restore()
{
    QFETCH(QByteArray, file);
    QFETCH(int, shownVersion);

    // The unit's record is of the file's version: a record of another is refused.
    BackupBench bench{uint8_t(shownVersion)};
    auto& unit = bench.unit();
    const QByteArray shadowBefore = bench.paramShadow();
    const QByteArray infoBefore = bench.infoWork();

    k7test::LogCapture log;
    const QString name = bench.restoreFrom(file);

    QCOMPARE(programLines(log),
             QStringList({"Debug: on_pushButtonLoadSettings_clicked->  crc: " + hex2(uint8_t(file[362])),
                          "Debug: on_pushButtonLoadSettings_clicked -> parameter structure succesfull restored"}));
    QCOMPARE(bench.dialogs.dialogs().at(0).caption, QStringLiteral("Open settings file"));
    QCOMPARE(bench.dialogs.dialogs().at(0).nameFilters, QStringList("Settings file (*.s89)"));
    QCOMPARE(bench.dialogs.dialogs().at(0).acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(shownBoxes(bench.boxes),
             QStringList(box(QMessageBox::Information, "Restored settings",
                             QStringLiteral("Settings succesfull restored from file: \n\n%1\n\nStructure version: %2")
                                 .arg(name).arg(shownVersion))));
    QCOMPARE(bench.paramWork(), file.mid(3, 360));
    QCOMPARE(bench.paramShadow(), shadowBefore);
    QCOMPARE(bench.infoWork(), infoBefore);

    // The write-back takes it to the unit, and the read-back shows it.
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 1);
    QCOMPARE(countOf(unit, CmdSetInforMation), 0);
    QCOMPARE(bytesOf(unit.params()), file.mid(3, 360));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), 42);
}

void tst_BackupWindow::backupOfAnyRecordRestores_data()
{
    using namespace K7param;
    QTest::addColumn<Edit>("held");

    // What a unit may hold that no control can show or set, or that breaks the rules a control
    // keeps: the working copy keeps it, so a backup holds it and its restore gives it back as
    // it stands.
    QTest::newRow("Green/Yellow at Yellow/Red, display 2") << Edit([](uint8_t* r) { setGreenYellow(r, 1, yellowRed(r, 1)); });
    QTest::newRow("Green/Yellow at Yellow/Red, LED bar") << Edit([](uint8_t* r) { setLedBarGreenYellow(r, ledBarYellowRed(r)); });
    QTest::newRow("thresholds 100/100, display 1") << Edit([](uint8_t* r) { setGreenYellow(r, 0, 100); setYellowRed(r, 0, 100); });
    QTest::newRow("thresholds 100/90, display 3") << Edit([](uint8_t* r) { setGreenYellow(r, 2, 100); setYellowRed(r, 2, 90); });
    QTest::newRow("response 77") << Edit([](uint8_t* r) { setResponse(r, 1, 77); });
    QTest::newRow("weighting 9") << Edit([](uint8_t* r) { setWeighting(r, 0, 9); });
    QTest::newRow("theater mode 3") << Edit([](uint8_t* r) { setTheaterMode(r, 3); });
    QTest::newRow("summer time 2") << Edit([](uint8_t* r) { setSummerTime(r, 2); });
    QTest::newRow("circuit-breaker source 17") << Edit([](uint8_t* r) { setBreakerSource(r, 17); });
    QTest::newRow("illumination 5") << Edit([](uint8_t* r) { setIllumination(r, 5); });
    QTest::newRow("illumination 0") << Edit([](uint8_t* r) { setIllumination(r, 0); });
    QTest::newRow("Leq time 0") << Edit([](uint8_t* r) { setLeqTime(r, 2, 0); });
    QTest::newRow("circuit-breaker time 0") << Edit([](uint8_t* r) { setBreakerTime(r, 0); });
    QTest::newRow("equaliser byte 25") << Edit([](uint8_t* r) { setEqBand(r, 30, 25); });
    QTest::newRow("level correction +3") << Edit([](uint8_t* r) { setLevelCorrection(r, 1, 3, 0, 3); });
    QTest::newRow("microphone correction 12.5") << Edit([](uint8_t* r) { setMicCorrection(r, 12.5f); });
    QTest::newRow("time-slot start 25:00") << Edit([](uint8_t* r) { setTimeSlotStart(r, 2, 1, 0x00250000); });
    QTest::newRow("a day's starts out of order") << Edit([](uint8_t* r) { setTimeSlotStart(r, 4, 0, BcdTime::encode(21, 0, 0)); });
    QTest::newRow("pre-amplifier gain NaN") << Edit([](uint8_t* r) { setPreAmpGain(r, std::nanf("")); });
}

// Backed up from the unit, a control changed, restored: the unit holds its own backup again,
// byte for byte.
void tst_BackupWindow::backupOfAnyRecordRestores()
{
    QFETCH(Edit, held);
    BackupBench bench{held};
    auto& unit = bench.unit();
    const QByteArray unitRecord = bytesOf(unit.params());

    bench.save(bench.path("unit.s89"));
    const QByteArray file = readFile(bench.path("unit.s89"));
    QCOMPARE(file.mid(3, 359), unitRecord.left(359));
    const QByteArray restored = file.mid(3, 360);
    bench.writeBackPeriod(); // the record's CRC byte

    auto* filter = bench.w<QComboBox>("comboFilter_3");
    filter->setCurrentIndex(filter->currentIndex() == 1 ? 0 : 1);
    bench.writeBackPeriod();
    QVERIFY(bytesOf(unit.params()) != restored);

    k7test::LogCapture log;
    bench.restoreFrom(file);
    QCOMPARE(bench.boxes.count(), 1);
    QCOMPARE(bench.boxes.boxes().at(0).title, QStringLiteral("Restored settings"));
    bench.writeBackPeriod();
    QCOMPARE(bytesOf(unit.params()), restored);
    QCOMPARE(log.lines().filter(QStringLiteral("KeepUnitRules->")), QStringList());
    // Shown, nothing the controls do changes it again.
    bench.writeBackPeriod();
    QCOMPARE(bytesOf(unit.params()), restored);
}

void tst_BackupWindow::restoreBeforeTheUnitsRecord_data()
{
    QTest::addColumn<int>("unitVersion");
    QTest::addColumn<bool>("replaced"); // the unit is unplugged before its record comes, another one plugged in
    QTest::addColumn<QStringList>("boxes");
    const QString restored = box(QMessageBox::Information, "Restored settings", "Settings succesfull restored from file: \n\n%1\n\nStructure version: 7");
    QTest::newRow("unit of this layout") << 7 << false << QStringList(restored);
    QTest::newRow("unit of another layout")
        << 9 << false << QStringList({restored, box(QMessageBox::Critical, "Restore error", "Settings not restored due to invalid structure version.")});
    QTest::newRow("another unit plugged in") << 7 << true << QStringList(restored);
}

// Just after connecting, the unit's record not yet in: a file of this program's layout is taken,
// and the unit's record, once it comes, keeps it only if the unit speaks that layout too.
void tst_BackupWindow::restoreBeforeTheUnitsRecord()
{
    QFETCH(int, unitVersion);
    QFETCH(bool, replaced);
    QFETCH(QStringList, boxes);
    BackupBench bench{[=](uint8_t* r) { K7param::setStructureVersion(r, uint8_t(unitVersion)); }, true};
    QVERIFY(!MainWindowProbe::paramsReceived(*bench.window));
    const QByteArray file = otherUnitsFile();

    const QString name = bench.restoreFrom(file);
    bench.unit().dropReplies(CmdGetParameters, false);
    // The restore was meant for the unit that went; the next one keeps its own settings.
    sim::Unit other(L"K7SIM0002");
    K7param::setLeqTime(other.app().params().data(), 0, 5);
    if (replaced) {
        bench.replaceUnit(other);
    }
    auto& unit = replaced ? other.app() : bench.unit();
    const QByteArray unitRecord = bytesOf(unit.params());
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return MainWindowProbe::paramsReceived(*bench.window); }, 20000));
    bench.writeBackPeriod();

    QCOMPARE(shownBoxes(bench.boxes), boxes.replaceInStrings("%1", name));
    const bool taken = unitVersion == 7 && !replaced;
    QCOMPARE(bytesOf(unit.params()), taken ? file.mid(3, 360) : unitRecord);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), taken ? 42 : K7param::leqTime(unit.params().data(), 0));
}

void tst_BackupWindow::backupBeforeTheUnitsRecords_data()
{
    QTest::addColumn<int>("lost"); // the request whose answers are lost for a while
    QTest::newRow("parameter record") << int(CmdGetParameters);
    QTest::newRow("information record") << int(CmdGetInformation);
}

// Another unit was connected before; this one's record has not come yet: nothing of this unit's
// could be saved, and the user is told so before choosing a file. Once it has come, the backup
// holds this unit's records.
void tst_BackupWindow::backupBeforeTheUnitsRecords()
{
    QFETCH(int, lost);
    BackupBench bench;
    sim::Unit other(L"K7SIM0002");
    K7param::setLeqTime(other.app().params().data(), 0, 5);
    other.app().info().fill(0x5A);
    other.app().dropReplies(uint8_t(lost), true);
    bench.replaceUnit(other);
    bench.drain(10);

    k7test::LogCapture log;
    bench.w<QPushButton>("pushButtonSaveSettings")->click();
    QCOMPARE(bench.dialogs.count(), 0);
    QCOMPARE(programLines(log), QStringList("Debug: on_pushButtonSaveSettings_clicked-> the unit's settings have not been read yet"));
    QCOMPARE(shownBoxes(bench.boxes), QStringList(box(QMessageBox::Critical, "Backup error",
                                                      "Settings not saved, the unit's settings have not been read yet.")));

    // Asked again after a while; once both records are in, the backup holds them.
    other.app().dropReplies(uint8_t(lost), false);
    QVERIFY(k7test::tickUntil(bench.app(), [&] {
        return MainWindowProbe::paramsReceived(*bench.window) && MainWindowProbe::infoReceived(*bench.window);
    }, 20000));
    bench.save(bench.path("later.s89"));
    const QByteArray file = readFile(bench.path("later.s89"));
    QCOMPARE(file.mid(3, 359), bytesOf(other.app().params()).left(359));
    QCOMPARE(file.mid(364, 151), bytesOf(other.app().info()).left(151));
}

// A change whose read-back is still on its way: the backup holds the change.
void tst_BackupWindow::backupDuringAReadBack()
{
    BackupBench bench;
    auto& unit = bench.unit();
    unit.delayReplies(CmdGetParameters, 100);
    commitValue(bench.w<QSpinBox>("spinBoxLeq_1"), 21);
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdSetParameters) == 1; }, 100));
    QVERIFY(!MainWindowProbe::paramsReceived(*bench.window));

    bench.save(bench.path("meanwhile.s89"));
    QCOMPARE(bench.boxes.count(), 0);
    const QByteArray file = readFile(bench.path("meanwhile.s89"));
    QCOMPARE(file.size(), 516);
    QCOMPARE(int(K7param::leqTime(reinterpret_cast<const uint8_t*>(file.constData()) + 3, 0)), 21);
}

enum BeforeTheReset { RestoreBeforeTheRecord, RestoreOfTheUnitsOwnRecord, ChangeNotYetSent };

void tst_BackupWindow::factoryResetStands_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("acknowledges"); // the unit acknowledges what it answers
    for (bool ack : {false, true}) {
        const char* unit = ack ? ", unit acknowledges" : "";
        QTest::newRow(qPrintable(QStringLiteral("restore before the unit's record%1").arg(unit)))
            << int(RestoreBeforeTheRecord) << ack;
        QTest::newRow(qPrintable(QStringLiteral("restore of the unit's own record%1").arg(unit)))
            << int(RestoreOfTheUnitsOwnRecord) << ack;
        QTest::newRow(qPrintable(QStringLiteral("a change not yet sent%1").arg(unit))) << int(ChangeNotYetSent) << ack;
    }
}

// "Restore factory default" confirmed after a restore or a change: the unit ends with its
// factory settings, and the controls show them.
void tst_BackupWindow::factoryResetStands()
{
    QFETCH(int, before);
    QFETCH(bool, acknowledges);
    BackupBench bench{[&](uint8_t* r) {
                          K7param::setLeqTime(r, 0, 33);
                          stampCrc(r);
                      },
                      before == RestoreBeforeTheRecord};
    auto& unit = bench.unit();
    unit.setAcknowledgeRequests(acknowledges);
    switch (before) {
    case RestoreBeforeTheRecord:
        bench.restoreFrom(otherUnitsFile());
        unit.dropReplies(CmdGetParameters, false);
        break;
    case RestoreOfTheUnitsOwnRecord:
        bench.restoreUnitsOwnRecords();
        QCOMPARE(bench.paramWork(), bytesOf(unit.params()));
        break;
    default:
        commitValue(bench.w<QSpinBox>("spinBoxLeq_1"), 21);
        break;
    }
    QCOMPARE(bench.boxes.count(), before == ChangeNotYetSent ? 0 : 1);

    // The unit takes a second to reset, so a write-back step falls in between.
    unit.delayNextReply(CmdFactoryParameters, 100);
    bench.boxes.answerNextWith(QMessageBox::Ok);
    bench.w<QPushButton>("pushButtonDefaultParameters")->click();
    QCOMPARE(bench.boxes.boxes().last().title, QStringLiteral("Default settings"));
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit, CmdFactoryParameters) == 1; }, 1000));
    QVERIFY(k7test::tickUntil(bench.app(), [&] {
        return MainWindowProbe::paramsReceived(*bench.window) && !bench.app()->IsOutstanding(CmdGetParameters);
    }, 20000));
    bench.writeBackPeriod();
    bench.writeBackPeriod();

    QCOMPARE(bytesOf(unit.params()), bytesOf(sim::AppUnit::factoryParams()));
    QCOMPARE(bench.paramWork(), bytesOf(sim::AppUnit::factoryParams()));
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_1")->value(), int(K7param::leqTime(sim::AppUnit::factoryParams().data(), 0)));
}

// A restore made once the unit's record is in leaves no mark behind: a record the unit sends later,
// with a value it changed itself, is shown, and stays with the unit.
void tst_BackupWindow::recordAfterARestoreIsTaken()
{
    BackupBench bench{stampCrc};
    auto& unit = bench.unit();
    bench.restoreUnitsOwnRecords();
    QCOMPARE(bench.paramWork(), bytesOf(unit.params()));

    K7param::setLeqTime(unit.params().data(), 1, 44);
    stampCrc(unit.params().data());
    unit.sendMessage(CmdGetParameters, std::vector<uint8_t>(unit.params().begin(), unit.params().end()));
    bench.drain();
    bench.writeBackPeriod();
    bench.writeBackPeriod();
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->value(), 44);
    QCOMPARE(int(K7param::leqTime(unit.params().data(), 1)), 44);
    QCOMPARE(countOf(unit, CmdSetParameters), 0);
}

// Leq 2 typed to 21, and before it is sent a file of what the unit holds restored: nothing goes
// to the unit, and the box shows the file's value, not the edit the restore undid.
void tst_BackupWindow::restoreOfWhatTheUnitHoldsShowsItOverAnEditNotYetSent_data()
{
    QTest::addColumn<bool>("recordLost");
    QTest::newRow("its record comes") << false;
    QTest::newRow("its record lost, asked again") << true;
}

void tst_BackupWindow::restoreOfWhatTheUnitHoldsShowsItOverAnEditNotYetSent()
{
    QFETCH(bool, recordLost);
    BackupBench bench{stampCrc};
    auto& unit = bench.unit();
    const auto held = unit.params();
    QVERIFY(K7param::leqTime(held.data(), 1) != 21);
    auto* box = bench.w<QSpinBox>("spinBoxLeq_2");
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("21"));
    bench.w<QPushButton>("pushButtonLoadSettings")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(box->value(), 21);

    if (recordLost)
        unit.dropNextReply(CmdGetParameters);
    bench.restoreUnitsOwnRecords();
    bench.writeBackPeriod();
    bench.writeBackPeriod();
    if (recordLost)
        QVERIFY(k7test::tickUntil(bench.app(), [&] { return box->value() != 21; },
                                  MainWindow::AskAgainMs / cApplication::PollIntervalMs + 300));

    QCOMPARE(countOf(unit, CmdSetParameters), 0);
    QCOMPARE(bytesOf(unit.params()), bytesOf(held));
    QCOMPARE(box->value(), int(K7param::leqTime(held.data(), 1)));
    QCOMPARE(bench.w<QSlider>("horizontalSliderLeq_2")->value(), int(K7param::leqTime(held.data(), 1)));
}

// A restore of what the unit holds asks for its record, which comes only after the link gave it
// up; a factory reset confirmed meanwhile is carried out, and its record comes first. The late
// record is of before the reset: the controls show the factory settings the unit holds.
void tst_BackupWindow::lateRecordOfARestoreDoesNotStandOverAFactoryReset()
{
    BackupBench bench{[](uint8_t* r) {
        K7param::setLeqTime(r, 1, 44);
        K7param::setGreenYellow(r, 1, 50);
        stampCrc(r);
    }};
    auto& unit = bench.unit();
    const QByteArray before = bytesOf(unit.params());
    unit.delayNextReply(CmdGetParameters, cApplication::ReplyTimeoutTicksFor(CmdGetParameters) + 5);
    bench.restoreUnitsOwnRecords();
    bench.boxes.answerNextWith(QMessageBox::Ok);
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "on_pushButtonDefaultParameters_clicked"));
    bench.tick(cApplication::ReplyTimeoutTicksFor(CmdGetParameters) + 50);
    bench.drain();
    bench.writeBackPeriod();

    const uint8_t* p = unit.params().data();
    QVERIFY(bytesOf(unit.params()) != before);
    QCOMPARE(bench.w<QSpinBox>("spinBoxLeq_2")->value(), int(K7param::leqTime(p, 1)));
    QCOMPARE(bench.w<QSpinBox>("spinBoxGrYe_2")->value(), int(K7param::greenYellow(p, 1)));
    QCOMPARE(bench.paramShadow(), bytesOf(unit.params()));
}

void tst_BackupWindow::refusedRestore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("crcLogged");

    const QByteArray good = otherUnitsFile();
    const QString tooShort = QStringLiteral("Settings not restored, file is too short");
    QTest::newRow("empty") << QByteArray() << "File too short, bytes read: 0" << tooShort << false;
    QTest::newRow("cut before the record's crc") << good.left(362) << "File too short, bytes read: 362" << tooShort << false;
    QTest::newRow("cut in the record") << good.left(300) << "File too short, bytes read: 300" << tooShort << false;
    QTest::newRow("record of version 99") << otherUnitsFile(99) << "Parameter structure version 99, the unit's is 7"
                                          << "Settings not restored due to invalid structure version" << true;
    QTest::newRow("magic") << withByte(good, 0, 0xAA) << "Magic number invalid"
                           << "Settings not restored, no magic number detected" << false;
    QTest::newRow("stream format 19") << withByte(good, 1, 19) << "Data is from a newer version"
                                      << "Settings not restored, file has newer structure version" << false;
    QTest::newRow("version 6") << withByte(good, 2, 6) << "Wrong typeParamData version"
                               << "Settings not restored due to invalid structure version" << false;
    const QString crcFault = QStringLiteral("Settings not restored due to crc fault");
    for (int offset : {3, 3 + int(K7param::leqTimeOffset(0)), 361, 362}) {
        const QByteArray damaged = withByte(good, offset, uint8_t(good[offset]) ^ 0x01);
        QTest::addRow("byte %d changed", offset)
            << damaged << "CRC error in parameter structure detected, crc file: " + hex2(uint8_t(damaged[362]))
            << crcFault << true;
    }
}

void tst_BackupWindow::refusedRestore()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, warning);
    QFETCH(QString, text);
    QFETCH(bool, crcLogged);

    BackupBench bench;
    auto& unit = bench.unit();
    const QByteArray paramBefore = bench.paramWork();
    const QByteArray infoBefore = bench.infoWork();

    k7test::LogCapture log;
    bench.restoreFrom(file);

    QStringList expected;
    if (crcLogged)
        expected << "Debug: on_pushButtonLoadSettings_clicked->  crc: " + hex2(crcOf(file, 3, 359));
    expected << "Warning: on_pushButtonLoadSettings_clicked-> " + warning;
    QCOMPARE(programLines(log), expected);
    QCOMPARE(shownBoxes(bench.boxes), QStringList(box(QMessageBox::Critical, "Restore error", text + ".")));
    QCOMPARE(bench.paramWork(), paramBefore);
    QCOMPARE(bench.infoWork(), infoBefore);
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), 0);
    QCOMPARE(countOf(unit, CmdSetInforMation), 0);
}

void tst_BackupWindow::restoreOfUnreadableFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    const QString notRegular = "Warning: on_pushButtonLoadSettings_clicked-> %1 is not a regular file, not opened";
    QTest::newRow("fifo") << "fifo" << notRegular;
    QTest::newRow("device") << "device" << notRegular;
    QTest::newRow("no permission") << "unreadable"
                                   << "Debug: on_pushButtonLoadSettings_clicked-> could not open settings file for reading";
}

// A special file is not opened, so the window does not wait on it; one the user may not read
// cannot be. Either is refused with a box, nothing changed.
void tst_BackupWindow::restoreOfUnreadableFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    BackupBench bench;
    QString name = QStringLiteral("/dev/zero");
    if (kind == "fifo") {
        name = bench.path("settings.s89");
        QVERIFY(k7test::makeSpecialFile(kind, name));
    } else if (kind == "unreadable") {
        name = bench.path("settings.s89");
        writeFile(name, otherUnitsFile());
        QVERIFY(QFile::setPermissions(name, QFileDevice::Permissions()));
        QVERIFY(QFile::setPermissions(bench.dir.path(), QFileDevice::Permissions(0x7755)));
    }
    const QByteArray paramBefore = bench.paramWork();

    k7test::LogCapture log;
    bench.dialogs.answerNextWith(name);
    {
        // Root reads any file: for the file without permission its file-system checks are those
        // of an ordinary user meanwhile.
        const bool asUser = kind == "unreadable" && geteuid() == 0;
        if (asUser)
            setfsuid(65534);
        bench.w<QPushButton>("pushButtonLoadSettings")->click();
        if (asUser)
            setfsuid(0);
    }

    QCOMPARE(programLines(log), QStringList(QString(logged).replace("%1", name)));
    QCOMPARE(shownBoxes(bench.boxes),
             QStringList(box(QMessageBox::Critical, "Restore error",
                             "Settings not restored, the file cannot be read:\n\n" + name)));
    QCOMPARE(bench.paramWork(), paramBefore);
    bench.writeBackPeriod();
    QCOMPARE(countOf(bench.unit(), CmdSetParameters), 0);
}

void tst_BackupWindow::cancelledDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("logged");
    QTest::newRow("backup") << "pushButtonSaveSettings" << "Save settings file"
                            << "Debug: on_pushButtonSaveSettings_clicked-> no file selected";
    QTest::newRow("restore") << "pushButtonLoadSettings" << "Open settings file"
                             << "Debug: on_pushButtonLoadSettings_clicked-> no file selected";
}

void tst_BackupWindow::cancelledDialog()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, logged);

    BackupBench bench;
    const QByteArray paramBefore = bench.paramWork();
    const QByteArray infoBefore = bench.infoWork();

    k7test::LogCapture log;
    bench.w<QPushButton>(button)->click(); // no answer queued: the dialog is cancelled

    QCOMPARE(bench.dialogs.count(), 1);
    QCOMPARE(bench.dialogs.dialogs().at(0).caption, caption);
    QCOMPARE(programLines(log), QStringList(logged));
    QCOMPARE(bench.boxes.count(), 0);
    QCOMPARE(bench.paramWork(), paramBefore);
    QCOMPARE(bench.infoWork(), infoBefore);
    QCOMPARE(QDir(bench.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(tst_BackupWindow)

void tst_BackupWindow::saveName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no suffix") << "monday" << "monday.s89";
    QTest::newRow("its suffix") << "monday.s89" << "monday.s89";
    QTest::newRow("another suffix") << "monday.bak" << "monday.bak";
}

// The dialog opens in the user's folder with no name in it; a name typed without a suffix is
// saved as a settings file, so that the restore's list shows it.
void tst_BackupWindow::saveName()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    BackupBench bench;
    bench.save(bench.path(typed));
    QCOMPARE(bench.dialogs.count(), 1);
    const auto& dialog = bench.dialogs.dialogs().at(0);
    const QStringList folders = {QDir::homePath(),
                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    QVERIFY2(folders.contains(dialog.directory), qPrintable(dialog.directory));
    for (const QString& selected : dialog.selected)
        QVERIFY2(!QFileInfo(selected).fileName().contains('*'), qPrintable(selected));
    QCOMPARE(QDir(bench.dir.path()).entryList(QDir::Files), QStringList(saved));
    QCOMPARE(readFile(bench.path(saved)).size(), 516);
}

void tst_BackupWindow::suffixMeetsAnOlderFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replace it") << int(QMessageBox::Yes) << true;
    QTest::newRow("keep it") << int(QMessageBox::No) << false;
}

// The dialog asked about the name as typed; the file the suffix leads to is asked about here.
void tst_BackupWindow::suffixMeetsAnOlderFile()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    BackupBench bench;
    writeFile(bench.path("monday.s89"), "older");
    bench.boxes.answerNextWith(QMessageBox::StandardButton(answer));
    bench.save(bench.path("monday"));
    QCOMPARE(bench.boxes.count(), 1);
    QCOMPARE(bench.boxes.boxes().at(0).title, QStringLiteral("Save settings file"));
    QVERIFY(bench.boxes.boxes().at(0).text.startsWith(QDir::toNativeSeparators(bench.path("monday.s89"))
                                                      + " already exists."));
    QCOMPARE(readFile(bench.path("monday.s89")).size(), replaced ? 516 : 5);
    QCOMPARE(QDir(bench.dir.path()).entryList(QDir::Files), QStringList("monday.s89"));
}

#include "tst_backupwindow.moc"
