// The firmware group of the system page against the simulated unit: the file dialog, the start of
// an update from either mode of the unit and its run to the new application, the warnings for a
// missing or refused file and for no unit, and the restart button.

#include "support/windowbench.h"

#include "support/hexwriter.h"
#include "protocol/bootloadercommands.h"
#include "protocol/commands.h"
#include "support/boxanswerer.h"
#include "support/filedialoganswerer.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace windowbench;
namespace bc = BootloaderCommand;

namespace {

// Drives the firmware controls of the real window against a simulated unit and checks both sides:
// the boxes, fields and locks the user sees, and the commands and flash contents of the unit. Each
// test builds its own Bench, puts a path into the file field, clicks, and then advances the
// application link and the bootloader link by explicit ticks, so no test waits for real time to
// pass. initTestCase has to run first, because the image and the HEX file it prepares are shared
// by the other tests. Boxes are answered and recorded by a BoxWatch, which must exist before the
// click that opens them.
constexpr uint32_t ImageBase = 0x08000000;
// The application area ends at 0x08000000 + 0xE0000 = 0x080E0000, the first address that a
// firmware file may not touch.
constexpr int ImageSize = 0xE0000;

const QString NoFileText =
    QStringLiteral("WARNING - No firmware file loaded\n\nMake sure to select a firmware file (*.hex) first.");
const QString NoUnitText = QStringLiteral(
    "WARNING - No NLM-K7 connected\n\nUpdate is cancelled make sure to connect a NLM-K7 display first.");
// What the window shows for the record built in firmwareWithVersion: 0x0103 reads as 1.03, and day
// 8, month 3, year 2022 as 08/03/2022.
const QString NewVersion = QStringLiteral("1.03 build at: 08/03/2022");

// A box as the user meets it, buttons included.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Records every box with its buttons while it is still open.
class BoxWatch {
public:
    BoxWatch()
    {
        // The callback captures this, so a BoxWatch must stay where it was built and not be
        // copied.
        answerer.onShown = [this](const k7test::BoxAnswerer::Box& b) {
            // The buttons are read from the live widget, which works only while the box is still
            // the active modal window; for another kind of widget NoButton is recorded.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            seen << SeenBox{b.title, b.text, b.icon, box ? box->standardButtons() : QMessageBox::NoButton};
        };
    }
    k7test::BoxAnswerer answerer;
    QList<SeenBox> seen;
};

// The version record of the file's application: 1.03 of 8 March 2022.
QByteArray firmwareWithVersion()
{
    QByteArray image = hexwriter::firmware(0x08000189, ImageSize);
    uint8_t record[FirmwareInfoSize] = {};
    FirmwareInfo::setIdentification(record, "K7");
    FirmwareInfo::setBuildDate(record, FirmwareInfo::packBuildDate(8, 3, 2022));
    FirmwareInfo::setVersion(record, 0x0103);
    // As many bytes are replaced as are put in, so the image keeps its size and nothing behind the
    // record moves.
    image.replace(int(sim::BootUnit::AppInfoOffset), int(FirmwareInfoSize),
                  QByteArray(reinterpret_cast<const char*>(record), int(FirmwareInfoSize)));
    return image;
}

// Reads four bytes, lowest first: 01 00 0E 00 gives 0x000E0001. Each byte is widened before its
// shift, so a high top byte does not run into the sign bit of an int. The offset must leave four
// bytes in the flash.
uint32_t flashWord(const sim::BootUnit::Flash& flash, uint32_t offset)
{
    return uint32_t(flash[offset]) | uint32_t(flash[offset + 1]) << 8 | uint32_t(flash[offset + 2]) << 16
           | uint32_t(flash[offset + 3]) << 24;
}

// Without a unit the firmware group is disabled and a click does nothing; the slot is reached as
// the button's click would reach it in the moment the unit goes.
void pressDirectly(Bench& bench, const char* slot)
{
    // invokeMethod finds the slot by its name at run time and returns false for an unknown one, so
    // a renamed slot fails here and not at compile time.
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), slot));
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, and a slot ending in _data
// fills the table for the test of the same name. The helpers stay outside that section, or they
// would be taken for tests.
class tst_FirmwareActions : public QObject {
    Q_OBJECT

private:
    // The file of that name in the test's folder, holding text.
    QString writeFile(const QString& name, const QByteArray& text)
    {
        // WriteOnly empties an existing file, so refused.hex, written again for row after row,
        // keeps no tail of a longer predecessor.
        QFile f(m_dir.filePath(name));
        // QVERIFY would return without a value, which a function returning QString cannot do, so a
        // failed write ends the whole run.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
        return f.fileName();
    }
    // Sets the field directly, so tests that are not about the file dialog need not answer one.
    void chooseFile(Bench& bench, const QString& path) { bench.w<QLineEdit>("lineEditHexFileName")->setText(path); }

    QTemporaryDir m_dir;
    // Kept beside the HEX file made from it, for cutting damaged variants and for comparing the
    // flash after an update.
    QByteArray m_image;
    QString m_firmware;

private slots:
    void initTestCase();
    void fileDialog();
    void refusedFile_data();
    void refusedFile();
    void noUnit();
    void updateFromApplicationMode();
    void bootloaderModePreferred();
    void bootloaderThatNeverComes_data();
    void bootloaderThatNeverComes();
    void reboot_data();
    void reboot();
};

void tst_FirmwareActions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_image = firmwareWithVersion();
    m_firmware = writeFile("firmware.hex", hexwriter::imageToHex(ImageBase, m_image));
}

void tst_FirmwareActions::fileDialog()
{
    Bench bench;
    bench.connectUnit();
    auto* field = bench.w<QLineEdit>("lineEditHexFileName");
    auto* load = bench.w<QPushButton>("pushButtonLoadHexFile");
    QVERIFY(load->isEnabled());
    // Must exist before the click: the dialog is modal, and click returns only after it has been
    // closed.
    k7test::FileDialogAnswerer dialogs;

    // The answer serves one dialog only; the second click below finds none prepared and counts as
    // cancelled.
    dialogs.answerNextWith(m_firmware);
    load->click();
    QCOMPARE(dialogs.count(), 1);
    const auto& d = dialogs.dialogs()[0];
    QCOMPARE(d.caption, QStringLiteral("Open Hex File"));
    QCOMPARE(d.nameFilters, QStringList({"Hex file (*.hex)", "All Files (*)"}));
    QCOMPARE(d.acceptMode, QFileDialog::AcceptOpen);
    // "*.hex" is no folder: the dialog opens in the working folder.
    QCOMPARE(d.directory, QDir::currentPath());
    QCOMPARE(field->text(), m_firmware);

    // Cancelled: the field is emptied, and Update then asks for a file first.
    load->click();
    QCOMPARE(dialogs.count(), 2);
    QCOMPARE(field->text(), QString());

    BoxWatch boxes;
    // Drops the requests made while connecting, so the count below covers only what the click
    // caused.
    bench.unit().clearRequests();
    bench.w<QPushButton>("pushButtonUpdateFirmware")->click();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Caution"));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.seen[0].text, NoFileText);
    QCOMPARE(boxes.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Requests go out on ticks, so a restart command queued by mistake would get its chance to
    // reach the unit before the count is taken.
    bench.tick(10);
    QCOMPARE(countOf(bench.unit(), CmdStartBootloader), 0);
    QVERIFY(!bench.boot()->UpdateRunning());
    QVERIFY(bench.w<QGroupBox>("groupBoxFirmware")->isEnabled());
}

void tst_FirmwareActions::refusedFile_data()
{
    QTest::addColumn<QByteArray>("text");   // empty: no such file, or the file at path
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("path");

    // Most rows alter a copy of this complete, valid file in one respect, so that the expected
    // reason is the only thing wrong with it.
    const QByteArray full = hexwriter::imageToHex(ImageBase, m_image);
    QList<QByteArray> lines = full.split('\n');
    lines[1000 - 1][20] = 'x';
    const QByteArray eof = hexwriter::record(0x01, 0, QByteArray()) + "\n";
    // Replaces the end record by an address record with upper half 0x080E, two data bytes at
    // offset 0 and a new end record. The data lands at 0x080E0000, one past the application area.
    // The inner copy is needed because replace changes the array it is called on.
    const QByteArray outside = QByteArray(full).replace(
        eof, hexwriter::record(0x04, 0, hexwriter::be16(0x080E)) + "\n" + hexwriter::record(0x00, 0, "K7") + "\n"
                 + eof);

    // With text and path both empty, refusedFile picks a name that was never written.
    QTest::newRow("no such file") << QByteArray() << "The file could not be opened." << QString();
    QTest::newRow("damaged record") << lines.join('\n') << "The file is damaged: line 1000 is no valid HEX record." << QString();
    // Cuts in front of the last record with 4 bytes, address 0 and type 05, so the end record
    // behind it is lost as well while each remaining line stays whole.
    QTest::newRow("cut short") << full.left(full.lastIndexOf(":0400000508"))
                               << "The file has no end record; it may have been cut short." << QString();
    QTest::newRow("only an end record") << eof << "The file holds no firmware data." << QString();
    // Well formed and properly ended, but it covers only 0x80000 of the 0xE0000 bytes.
    QTest::newRow("too short")
        << hexwriter::imageToHex(ImageBase, m_image.left(0x80000))
        << "The firmware in the file is incomplete: it does not fill the application area of the unit." << QString();
    // Upper half 0x0800 and offset 0x4010 give 0x08004010, an address the full image has already
    // filled.
    QTest::newRow("data written twice")
        << QByteArray(full).replace(eof, hexwriter::record(0x04, 0, hexwriter::be16(0x0800)) + "\n"
                                             + hexwriter::record(0x00, 0x4010, "K7") + "\n" + eof)
        << "The file holds data for address 0x08004010 twice." << QString();
    QTest::newRow("data in the bootloader's sector")
        << outside << "The file holds data at address 0x080E0000, outside the application area of the unit." << QString();

    QList<QByteArray> noColon = full.split('\n');
    noColon[1000 - 1].remove(0, 1);
    QTest::newRow("data record without its ':'")
        << noColon.join('\n') << "The file is damaged: line 1000 is no valid HEX record." << QString();
    // Two faults at once: the image is short and 0x08004010, inside the part that is there, comes
    // twice. The repeated address has to be the one reported. The first end record is removed so
    // that the extra data still counts as part of the file.
    QTest::newRow("same bytes twice, image short")
        << hexwriter::imageToHex(ImageBase, m_image.left(0x80000)).replace(eof, "")
               + hexwriter::record(0x04, 0, hexwriter::be16(0x0800)) + "\n" + hexwriter::record(0x00, 0x4010, "K7")
               + "\n" + eof
        << "The file holds data for address 0x08004010 twice." << QString();
    QTest::newRow("records stepping back a page each")
        << [] {
               QByteArray text;
               // Writes 128 single bytes, 0x4000 apart, from 0x08200000 down to 0x08004000. Each
               // address is split for its two records: 0x081FC000 becomes upper half 0x081F and
               // offset 0xC000. The bytes are few but spread over 2 MB, and the refusal must name
               // the amount, not the first address outside the area.
               for (uint32_t a = 0x08200000; a > 0x08000000; a -= 0x4000)
                   text += hexwriter::record(0x04, 0, hexwriter::be16(uint16_t(a >> 16))) + "\n"
                           + hexwriter::record(0x00, uint16_t(a), "K") + "\n";
               return text;
           }() + eof
        << "The file holds more data than the flash of the unit can take." << QString();

    // Not read at all: a FIFO would hold the window in open(), a huge file fill the memory.
    const QString fifo = m_dir.filePath("fifo.hex");
    // mkfifo fails if the path already exists.
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QTest::newRow("FIFO") << QByteArray() << "The file could not be opened." << fifo;
    QTest::newRow("folder") << QByteArray() << "The file could not be opened." << m_dir.path();
    // Reading this device never reaches an end, so a reader that waits for one would not return.
    QTest::newRow("device") << QByteArray() << "The file could not be opened." << "/dev/zero";
    // Starts with a complete firmware and is then stretched to 64 MiB plus one byte, 67108865 in
    // all, so its size alone must be enough to refuse it.
    const QString large = writeFile("large.hex", full);
    QFile grow(large);
    QVERIFY(grow.resize(qint64(64) * 1024 * 1024 + 1));
    QTest::newRow("far larger than a firmware file")
        << QByteArray() << "The file is too large to be a firmware file of this unit." << large;
}

void tst_FirmwareActions::refusedFile()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QFETCH(QString, path);
    Bench bench;
    bench.connectUnit();
    // A path from the row is used as it is. Otherwise an empty text stands for a missing file, and
    // any other text is written out first.
    if (path.isEmpty())
        path = text.isEmpty() ? m_dir.filePath("missing.hex") : writeFile("refused.hex", text);
    chooseFile(bench, path);
    bench.unit().clearRequests();
    BoxWatch boxes;

    bench.w<QPushButton>("pushButtonUpdateFirmware")->click();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Caution"));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
    // The usual warning first, then what is wrong with the file itself.
    QCOMPARE(boxes.seen[0].text, NoFileText + "\n\n" + reason);

    // Nothing restarts the unit, nothing is locked.
    bench.tick(10);
    QCOMPARE(countOf(bench.unit(), CmdStartBootloader), 0);
    // Asks the simulated bus itself, so a restart would show even if the window had not noticed
    // it.
    QVERIFY(bench.device.inApplication());
    QVERIFY(!bench.boot()->UpdateRunning());
    QVERIFY(bench.w<QGroupBox>("groupBoxFirmware")->isEnabled());
}

void tst_FirmwareActions::noUnit()
{
    Bench bench;
    chooseFile(bench, m_firmware);
    // No connectUnit call was made, so the group is locked and a normal click would not reach the
    // slot.
    QVERIFY(!bench.w<QGroupBox>("groupBoxFirmware")->isEnabled());
    BoxWatch boxes;
    // Set up before the slot runs, since the line looked for below is logged during the call.
    k7test::LogCapture log;

    pressDirectly(bench, "on_pushButtonUpdateFirmware_clicked");
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Caution"));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.seen[0].text, NoUnitText);
    QCOMPARE(boxes.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The file was read and prepared all the same.
    QVERIFY(log.contains("Debug: OpenFile->filename:  \"" + m_firmware + "\""));
    QVERIFY(!bench.boot()->UpdateRunning());
}

void tst_FirmwareActions::updateFromApplicationMode()
{
    Bench bench;
    bench.connectUnit();
    sim::Unit& unit = bench.device;
    auto* group = bench.w<QGroupBox>("groupBoxFirmware");
    auto* progress = bench.w<QProgressBar>("progressBarFirmwareUpdate");
    // The bar is back at 0 when the update ends, so the peak has to be collected from its signal
    // as it moves.
    int highest = 0;
    connect(progress, &QProgressBar::valueChanged, this, [&](int v) { highest = qMax(highest, v); });
    chooseFile(bench, m_firmware);
    // Makes the restart command the first and only request in the list compared below.
    unit.app().clearRequests();
    BoxWatch boxes;

    bench.w<QPushButton>("pushButtonUpdateFirmware")->click();
    QCOMPARE(boxes.seen.size(), 0);
    QVERIFY(!group->isEnabled());
    QVERIFY(bench.boot()->UpdateRunning());

    // The restart into the bootloader, then the bootloader link takes over.
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return unit.inBootloader(); }, 20));
    // The complete list is compared, so any other request sent after the click would fail the test
    // too.
    QCOMPARE(commands(unit.app()), std::vector<int>{CmdStartBootloader});
    QVERIFY(unit.app().requests()[0].payload.empty());
    // The two links are ticked separately: the application link must notice that its unit is gone,
    // and the bootloader link must find the one that took its place.
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return !bench.app()->Connected(); }, 5));
    QVERIFY(k7test::tickUntil(bench.boot(), [&] { return bench.boot()->Connected(); }, 3));
    QVERIFY(!group->isEnabled());

    // True only while the count is exactly 10. A tick that sent several write commands could jump
    // past it, and tickUntil would then run to its limit.
    const auto writing = [&] {
        const auto codes = unit.boot().commandCodes();
        return std::count(codes.begin(), codes.end(), bc::cmdWRITE) == 10;
    };
    QVERIFY(k7test::tickUntil(bench.boot(), writing, 500));
    QVERIFY(!group->isEnabled());
    QVERIFY(progress->value() > 0);

    // The box appears at the end of the run, so it serves as the stop sign; 2000 ticks bound the
    // wait if it never comes.
    QVERIFY(k7test::tickUntil(bench.boot(), [&] { return !boxes.seen.isEmpty(); }, 2000));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Update finised"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update succesfull, new application is started...."));
    QVERIFY(group->isEnabled());
    QCOMPARE(progress->value(), 0);
    QCOMPARE(highest, 100);
    // Checked before the application link is back, so this version comes from the time in the
    // bootloader; the same check is repeated after the reconnection.
    QCOMPARE(bench.w<QLineEdit>("lineEditAppValue")->text(), NewVersion);

    // The unit's flash: the file's application behind the vector table that enters the
    // bootloader, and a checksum word that matches it.
    const auto& flash = unit.flash();
    QCOMPARE(flashWord(flash, 0), 0x2002FFFCu);
    // This is 0xE0000, the offset just behind the application area, with the lowest bit set.
    QCOMPARE(flashWord(flash, 4), 0x000E0001u);
    // The first 8 bytes are left out because the two words checked above differ from the file. The
    // last 40 bytes, from 0xDFFD8 to the end of the area at 0xE0000, are not compared either; the
    // checksum word is among them.
    QVERIFY(std::equal(flash.begin() + 8, flash.begin() + 0xDFFD8,
                       reinterpret_cast<const uint8_t*>(m_image.constData()) + 8));
    QCOMPARE(flashWord(flash, 0xDFFFC), unit.boot().applicationChecksum());

    // The new application runs, and the window meets it again.
    QVERIFY(unit.inApplication());
    QVERIFY(k7test::tickUntil(bench.boot(), [&] { return !bench.boot()->Connected(); }, 3));
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return bench.app()->Connected(); }, 5));
    // Lets the requests that follow a connection finish, so the version field now shows the answer
    // of the running application.
    bench.drain(10);
    QVERIFY(group->isEnabled());
    QCOMPARE(bench.w<QLineEdit>("lineEditAppValue")->text(), NewVersion);
}

void tst_FirmwareActions::bootloaderModePreferred()
{
    Bench bench;
    bench.connectUnit();
    // Declared after the bench and so destroyed before it; its destructor takes it off the bus
    // while the window still exists.
    sim::Unit second(L"K7SIM0002");
    second.plugBootloader();
    QVERIFY(k7test::tickUntil(bench.boot(), [&] { return bench.boot()->Connected(); }, 3));
    // Both links are connected at this point, so the click has a real choice between the two
    // units.
    QVERIFY(bench.app()->Connected());
    chooseFile(bench, m_firmware);
    bench.unit().clearRequests();
    BoxWatch boxes;

    bench.w<QPushButton>("pushButtonUpdateFirmware")->click();
    QCOMPARE(boxes.seen.size(), 0);
    QVERIFY(!bench.w<QGroupBox>("groupBoxFirmware")->isEnabled());
    bench.tick(10);
    QCOMPARE(countOf(bench.unit(), CmdStartBootloader), 0);
    QVERIFY(bench.device.inApplication());
    k7test::tick(bench.boot());
    // Must come before the next check, since front on an empty list is undefined.
    QVERIFY(!second.boot().commands().empty());
    QCOMPARE(second.boot().commands().front().code, uint8_t(bc::cmdINFO_BOOT));
}

void tst_FirmwareActions::bootloaderThatNeverComes_data()
{
    QTest::addColumn<bool>("unitGone");
    QTest::newRow("unit stays in its application") << false;
    QTest::newRow("unit gone from the bus") << true;
}

void tst_FirmwareActions::bootloaderThatNeverComes()
{
    QFETCH(bool, unitGone);
    Bench bench;
    bench.connectUnit();
    sim::Unit& unit = bench.device;
    // Replaces the hook that the Unit constructor installed, the one that would plug in the
    // bootloader. The unit therefore accepts the command, and then either stays as it is or leaves
    // the bus.
    unit.app().onStartBootloader = [&unit, unitGone] {
        if (unitGone)
            unit.unplug();
    };
    auto* group = bench.w<QGroupBox>("groupBoxFirmware");
    chooseFile(bench, m_firmware);
    BoxWatch boxes;
    k7test::LogCapture log;

    bench.w<QPushButton>("pushButtonUpdateFirmware")->click();
    QVERIFY(!group->isEnabled());
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return countOf(unit.app(), CmdStartBootloader) == 1; }, 20));
    // Gives the application link time to notice a unit that has gone; in the other row it must
    // still be connected afterwards.
    bench.tick(3);
    QCOMPARE(bench.app()->Connected(), !unitGone);

    // The bootloader link searches at its own pace; each tick comes when its interval has passed.
    int elapsed = 0;
    // Adds up the time the ticks stand for instead of waiting. The interval is read before the
    // tick because the tick may change it.
    const auto tickBoot = [&] {
        elapsed += bench.boot()->PollInterval();
        k7test::tick(bench.boot());
    };
    // Stops at the first sum of 29000 ms or more, shortly before the limit, to show that the
    // update is not given up early.
    while (elapsed < 29000)
        tickBoot();
    QCOMPARE(boxes.seen.size(), 0);
    QVERIFY(!group->isEnabled());
    QVERIFY(bench.boot()->UpdateRunning());

    // At most three more ticks may pass before the box appears, and the sum must then lie between
    // 30000 and 31000 ms.
    for (int i = 0; i < 3 && boxes.seen.isEmpty(); ++i)
        tickBoot();
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(elapsed >= 30000 && elapsed <= 31000, qPrintable(QString::number(elapsed)));
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Update finised"));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Update failed, the unit did not restart into its bootloader. "
                                                 "Try again please..\nDo not switch off power during update!"));
    QCOMPARE(boxes.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(log.contains("Critical: TimeOut-> no bootloader within 30 s of the restart request, update given up"));
    // The group follows the connection: with no unit left there is nothing to update.
    QCOMPARE(group->isEnabled(), !unitGone);
    QVERIFY(!bench.boot()->UpdateRunning());
    QCOMPARE(bench.w<QProgressBar>("progressBarFirmwareUpdate")->value(), 0);

    // A bootloader that turns up after all starts nothing behind the user's back.
    unit.plugBootloader();
    QVERIFY(k7test::tickUntil(bench.boot(), [&] { return bench.boot()->Connected(); }, 3));
    // Connected, but no command may follow: an update still pending would start by sending one.
    k7test::tick(bench.boot(), 5);
    QVERIFY(unit.boot().commands().empty());
    QCOMPARE(boxes.seen.size(), 1);
}

void tst_FirmwareActions::reboot_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("application") << "application";
    QTest::newRow("bootloader") << "bootloader";
    QTest::newRow("no unit") << "none";
}

void tst_FirmwareActions::reboot()
{
    QFETCH(QString, mode);
    Bench bench;
    sim::Unit& unit = bench.device;
    // The mode none matches neither branch, so nothing is plugged in and the window stays without
    // a unit.
    if (mode == "application") {
        bench.connectUnit();
        unit.app().clearRequests();
    } else if (mode == "bootloader") {
        unit.plugBootloader();
        QVERIFY(k7test::tickUntil(bench.boot(), [&] { return bench.boot()->Connected(); }, 3));
    }
    // Clears both faces, so that each branch below can also show that the other face received
    // nothing.
    unit.app().clearWritten();
    unit.boot().clearWritten();
    BoxWatch boxes;

    // Without a unit the button is disabled, so the slot is called directly.
    if (mode == "none")
        pressDirectly(bench, "on_pusbhButtonReboot_clicked");
    else
        bench.w<QPushButton>("pusbhButtonReboot")->click();
    bench.tick(5);
    QCOMPARE(boxes.seen.size(), 0);

    if (mode == "application") {
        // The unit restarts and is met again: its connect requests follow.
        QCOMPARE(countOf(unit.app(), CmdReboot), 1);
        // Only the first request is fixed; those behind it belong to the new connection.
        QCOMPARE(int(unit.app().requests()[0].command), int(CmdReboot));
        QVERIFY(unit.app().requests()[0].payload.empty());
        QVERIFY(unit.boot().written().empty());
    } else if (mode == "bootloader") {
        // The whole 65-byte report is compared, so the bytes behind index 4 must be zero, and the
        // list must hold this one report and no other.
        std::vector<uint8_t> frame(65, 0);
        frame[1] = 0x02;
        frame[2] = CmdReboot;
        frame[3] = 0x11;
        frame[4] = 0x08;
        QCOMPARE(unit.boot().written(), std::vector<sim::Device::Report>{frame});
        QVERIFY(unit.app().written().empty());
    } else {
        QVERIFY(unit.app().written().empty());
        QVERIFY(unit.boot().written().empty());
    }
}

// QTEST_MAIN supplies main with the application object the widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_FirmwareActions)
#include "tst_firmwareactions.moc"
