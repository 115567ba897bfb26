// The firmware update against the simulated unit: what goes over the wire, what the unit's flash
// holds afterwards, the boxes the user sees and the signals the main window gets, for the whole
// update and for each way it can end.

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "protocol/bootloadercommands.h"
#include "protocol/commands.h"
#include "protocol/records.h"
#include "sim/simunit.h"
#include "support/boxanswerer.h"
#include "support/testsupport.h"
#include "support/hexwriter.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

namespace bc = BootloaderCommand;

namespace {

// Flash as the link sees it: 0xE0000 bytes of application from 0x08000000, sent in pieces of
// 0x4000. That makes 56 chunks of 256 frames with 64 bytes each. The bootloader starts at offset
// 0xE0000, directly behind the last chunk.
constexpr uint32_t ImageBase = 0x08000000;
constexpr int ImageSize = 0xE0000;
constexpr int Chunk = 0x4000;
constexpr int Chunks = ImageSize / Chunk;

// The text decoded from the record that firmwareImage() writes; the version, the date and this
// string have to change together. FactoryVersion and BootVersion are what the simulated unit
// reports before the update.
const QString NewVersion = QStringLiteral("1.03 build at: 08/03/2022");
const QString FactoryVersion = QStringLiteral("2.05 build at: 07/03/2022");
const QString BootVersion = QStringLiteral("1.02 build at: 02/11/2021");

// Kept above the texts that append it: constants of one source file are initialised from top to
// bottom, so Tail must be built first. The texts are compared character for character with what
// the box shows.
const QString Tail = QStringLiteral(". Try again please..\nDo not switch off power during update!");
const QString EraseWriteText = QStringLiteral("Update failed, flash erase/write error(s) detected") + Tail;
const QString ChecksumText = QStringLiteral("Update failed, checksum fault detected") + Tail;
const QString NoAnswerText = QStringLiteral("Update failed, the unit did not answer") + Tail;
const QString SuccessText = QStringLiteral("Update succesfull, new application is started....");

// Least significant byte first, whatever the host: 0x000E0001 is stored as 01 00 0E 00. The four
// bytes from offset must lie inside the array, for nothing here makes it longer.
void put32(QByteArray& b, int offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char(v >> (8 * i));
}
void put16(QByteArray& b, int offset, uint16_t v)
{
    b[offset] = char(v);
    b[offset + 1] = char(v >> 8);
}
// The step through uint8_t matters: where char is signed, a byte such as 0xF0 would otherwise
// widen to 0xFFFFFFF0 and spoil the bytes above it.
uint32_t get32(const QByteArray& b, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[offset + i])) << (8 * i);
    return v;
}
// XOR of the little-endian words in [from, to). The length must be a multiple of 4, otherwise the
// last word reads past to; an empty range gives 0.
uint32_t xorWords(const QByteArray& b, int from, int to)
{
    uint32_t sum = 0;
    for (int o = from; o < to; o += 4)
        sum ^= get32(b, o);
    return sum;
}

// The firmware of the file: no chunk blank unless asked, version 1.03 of 8 March 2022.
QByteArray firmwareImage(const QSet<int>& blankChunks = {})
{
    // The first argument is the reset handler. preparedImage() holds a start stub that fits this
    // address only, so the two must be changed together.
    QByteArray image = hexwriter::firmware(0x08000189, ImageSize);
    uint8_t record[FirmwareInfoSize] = {};
    FirmwareInfo::setIdentification(record, "K7");
    // 0x2C68 is 22 * 512 + 3 * 32 + 8, which the link shows as 08/03/2022. In the version 0x0103
    // the high byte is the major number and the low byte the minor one, shown with at least two
    // digits.
    FirmwareInfo::setBuildDate(record, 0x2C68);
    FirmwareInfo::setVersion(record, 0x0103);
    image.replace(int(sim::BootUnit::AppInfoOffset), int(FirmwareInfoSize),
                  QByteArray(reinterpret_cast<const char*>(record), int(FirmwareInfoSize)));
    // Blanking comes last and overwrites whatever the chunk held, the version record included if
    // it lies there. Each replacement has the length of what it replaces, so the image keeps its
    // size and its offsets.
    for (int k : blankChunks)
        image.replace(k * Chunk, Chunk, QByteArray(Chunk, char(0xFF)));
    return image;
}

// What the unit must hold after the update: the file's image with the vector table that enters
// the bootloader, the start stub for the reset handler 0x08000189 and the checksum word.
QByteArray preparedImage(QByteArray image)
{
    // The image is taken by value, so the caller's copy stays as the file has it and can be
    // prepared again after a change, as checksumMismatch() does.
    put32(image, 0, 0x2002FFFC);
    put32(image, 4, 0x000E0001);
    // The stub fills the 20 bytes from 0xDFFD8 up to 0xDFFEC. The 16-bit piece at 0xDFFE0 puts the
    // following words on addresses that are not multiples of 4, which is why it is written in
    // pieces and not as one row of words.
    put32(image, 0xDFFD8, 0x70FCF64F);
    put32(image, 0xDFFDC, 0x0002F2C2);
    put16(image, 0xDFFE0, 0x4685);
    put32(image, 0xDFFE2, 0x1089F240);
    put32(image, 0xDFFE6, 0x0000F6C0);
    put16(image, 0xDFFEA, 0x4700);
    // Must be the last step: the sum covers the vector table and the stub just written, and it
    // leaves out its own word at 0xDFFFC.
    put32(image, 0xDFFFC, xorWords(image, 0, 0xDFFFC));
    return image;
}

// Data runs at absolute addresses, 16 bytes a line, then the end-of-file record.
QByteArray runsToHex(const QList<QPair<uint32_t, QByteArray>>& runs)
{
    QByteArray out;
    for (const auto& run : runs) {
        // Starting at -1 makes the first line of every run differ, so each run opens with its own
        // record for the upper address half, even after a run that lies somewhere else.
        int64_t upper = -1;
        for (int i = 0; i < run.second.size();) {
            const uint32_t a = run.first + uint32_t(i);
            if (int64_t(a >> 16) != upper) {
                upper = a >> 16;
                out += hexwriter::record(0x04, 0, hexwriter::be16(uint16_t(upper))) + "\n";
            }
            // A data record carries only 16 address bits, so a line must not cross a 64 KB border.
            // From 0x0800FFF8 only 8 bytes fit; the next line then starts at 0x08010000 behind a
            // new upper-address record.
            const int n = qMin(qMin(16, int(0x10000 - (a & 0xFFFF))), run.second.size() - i);
            out += hexwriter::record(0x00, uint16_t(a), run.second.mid(i, n)) + "\n";
            i += n;
        }
    }
    return out + hexwriter::record(0x01, 0, QByteArray()) + "\n";
}

// Takes offsets into the flash, not addresses from 0x08000000, with to excluded. The bytes are
// copied, so a snapshot taken before an update does not change with the flash.
QByteArray flashBytes(sim::BootUnit& unit, uint32_t from, uint32_t to)
{
    return QByteArray(reinterpret_cast<const char*>(unit.flash().data() + from), int(to - from));
}

// Byte 0 of a report is the report number, so the 64 bytes of a data frame are read with from = 1.
// The range must lie inside the report.
std::vector<uint8_t> bytesOf(const sim::Device::Report& r, size_t from, size_t n)
{
    return std::vector<uint8_t>(r.begin() + long(from), r.begin() + long(from + n));
}

// The command codes a whole update sends: versions, then per chunk an erase where a sector
// begins and a write (or only a cmdSYNC for a blank chunk), each reply answered by cmdSYNC; then
// the checksum, the new version, the status and the start of the application.
std::vector<uint8_t> expectedCodes(const QSet<int>& blankChunks)
{
    std::vector<uint8_t> codes{bc::cmdINFO_BOOT, bc::cmdINFO_APP, bc::cmdSTATUS, bc::cmdSYNC};
    int lastSector = -1;
    for (int k = 0; k < Chunks; ++k) {
        const int sector = sim::BootUnit::sectorAt(uint32_t(k * Chunk));
        // The erase depends on the sector alone, not on the chunk being blank. A blank chunk that
        // opens a sector therefore gives cmdERASE, cmdSYNC, cmdSYNC, and its bytes read 0xFF
        // because of that erase.
        if (sector != lastSector) {
            codes.insert(codes.end(), {bc::cmdERASE, bc::cmdSYNC});
            lastSector = sector;
        }
        if (blankChunks.contains(k))
            codes.push_back(bc::cmdSYNC);
        else
            codes.insert(codes.end(), {bc::cmdWRITE, bc::cmdSYNC});
    }
    codes.insert(codes.end(), {bc::cmdCHECKSUM, bc::cmdINFO_APP, bc::cmdSTATUS, bc::cmdSTART_APP});
    return codes;
}

// Everything the link tells the main window, in order; runs of equal progress values are one entry.
class Recorder : public QObject {
public:
    // Create it after the link and before the first tick, or the first connection is missed.
    // Declared after the link it is also destroyed first, so no signal reaches a dead recorder.
    explicit Recorder(cBootloader& boot)
    {
        connect(&boot, &cBootloader::setProgressBar, this, [this](int v) {
            // progress keeps every value, repeats too, for checks on the order of values. events
            // folds repeats, so the thousands of data frames do not bury the other entries.
            progress << v;
            const QString e = QStringLiteral("progress:%1").arg(v);
            if (events.isEmpty() || events.last() != e)
                events << e;
        });
        connect(&boot, &cBootloader::IsConnected, this,
                [this](bool c) { events << (c ? "connected:true" : "connected:false"); });
        connect(&boot, &cBootloader::BootloaderInfo, this, [this](const QString& s) { events << "boot:" + s; });
        connect(&boot, &cBootloader::ApplicationInfo, this, [this](const QString& s) { events << "app:" + s; });
        connect(&boot, &cBootloader::UpdateStarted, this, [this] { events << "started"; });
        connect(&boot, &cBootloader::UpdateFinished, this, [this] { events << "finished"; });
    }
    // Puts the box into the same list as the signals, so a test can check that it came before
    // UpdateFinished. It takes the place of any onShown handler set earlier, and the recorder must
    // live as long as boxes can appear.
    void attach(k7test::BoxAnswerer& boxes)
    {
        boxes.onShown = [this](const k7test::BoxAnswerer::Box&) { events << "box"; };
    }
    // Searches the whole list, not just its end. A test that runs a second update has to clear
    // events first, or the wait for it ends at once.
    bool finished() const { return events.contains("finished"); }
    QStringList withoutProgress() const
    {
        QStringList out;
        for (const QString& e : events)
            if (!e.startsWith("progress:"))
                out << e;
        return out;
    }

    QStringList events;
    QList<int> progress;
};

// A link that takes an image as the reader gives it, without the checks of OpenFile: the only
// way to meet the chunks that OpenFile never lets through.
class UncheckedBootloader : public cBootloader {
public:
    // Fills the link's own reader, so StartUpdate() then works on these chunks. The image is sent
    // as read: no vector table, stub or checksum word is put in.
    bool LoadWithoutChecks(const QString& fileName) { return Reader().OpenHexFile(fileName, Chunk); }
};

} // namespace

// Nothing here waits for real time: each tick drives a link by hand, and the simulated unit
// answers over the bus. initTestCase() makes the firmware file, the expected flash and the list of
// reports that the tests share; init() gives every test and every data row an empty bus. Tests
// build their own unit, link, recorder and box answerer, start the update and then compare the
// wire, the flash, the events and the boxes.
class tst_Bootloader : public QObject {
    Q_OBJECT

private:
    // Opening for writing empties an existing file, so data rows can reuse one name. The file is
    // closed, and its buffer written out, when f goes out of scope, before the caller hands the
    // path to a link. A file that cannot be written ends the whole test program, since no later
    // result would mean anything.
    QString writeFile(const QString& name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString imageFile(const QString& name, const QByteArray& image)
    {
        return writeFile(name, hexwriter::imageToHex(ImageBase, image));
    }

    // A unit in its bootloader, the link connected to it.
    void connectBootloader(sim::Unit& unit, cBootloader& boot)
    {
        unit.plugBootloader();
        k7test::tick(&boot);
        QVERIFY(boot.Connected());
    }
    // The default of 2000 ticks of 10 ms stands for 20 s, enough for a normal update as well as
    // for one that runs into the 10 s limit for a reply. False means that the limit of ticks was
    // reached first.
    bool runUntilFinished(cBootloader& boot, Recorder& rec, int maxTicks = 2000)
    {
        return k7test::tickUntil(&boot, [&] { return rec.finished(); }, maxTicks);
    }
    // The failure ends: one Critical box, progress 0 then UpdateFinished, and the unit left in
    // its bootloader with nothing more sent.
    void verifyFailureEnd(const Recorder& rec, const k7test::BoxAnswerer& boxes, const QString& text,
                          cBootloader& boot, sim::Unit& unit)
    {
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Update finised"));
        QCOMPARE(boxes.boxes()[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes()[0].text, text);
        QCOMPARE(rec.events.mid(rec.events.size() - 3), QStringList({"box", "progress:0", "finished"}));
        QVERIFY(!boot.UpdateRunning());
        QVERIFY(boot.Connected());
        QVERIFY(unit.inBootloader());
        // Without cmdSTART_APP the unit stays in its bootloader, so a damaged application is not
        // started and another update can follow.
        const auto codes = unit.boot().commandCodes();
        QVERIFY(std::find(codes.begin(), codes.end(), bc::cmdSTART_APP) == codes.end());
        // The 20 further ticks show that the update has really ended: a step still pending would
        // send at least one more report.
        const size_t sent = unit.boot().written().size();
        k7test::tick(&boot, 20);
        QCOMPARE(unit.boot().written().size(), sent);
    }

    QTemporaryDir m_dir;
    QString m_firmware;      // firmwareImage() as a HEX file
    QByteArray m_prepared;   // what the unit must hold after it
    // Every report of a clean update, in order: the command code, or 0 for a data frame.
    std::vector<uint8_t> m_reportCodes;

private slots:
    void initTestCase();
    void init();

    void updateFromApplicationMode();
    void updateInBootloaderMode_data();
    void updateInBootloaderMode();
    void commandAndDataFrames();
    void eraseWriteErrors_data();
    void eraseWriteErrors();
    void checksumMismatch();
    void unplugDuringUpdate_data();
    void unplugDuringUpdate();
    void stepTimeOut_data();
    void stepTimeOut();
    void slowStepIsWaitedFor();
    void chunkOutsideApplicationArea_data();
    void chunkOutsideApplicationArea();
    void shortChunkLastFrame();
    void versionRecordOfWrongLength();
    void decodeInfo_data();
    void decodeInfo();
    void discoveryAndRelease();
    void refusedFileErasesNothing_data();
    void refusedFileErasesNothing();
    void outOfOrderFile_data();
    void outOfOrderFile();
};

void tst_Bootloader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QByteArray image = firmwareImage();
    m_firmware = imageFile("firmware.hex", image);
    m_prepared = preparedImage(image);

    // A clean update, to find the reports at which the unplug tests pull the cable.
    sim::Bus::instance().reset();
    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    QVERIFY(boot.OpenFile(m_firmware));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));
    for (const auto& r : unit.boot().written())
        m_reportCodes.push_back(r[1] == 0x02 && r[3] == 0x11 && r[4] == 0x08 ? r[2] : 0);
    // 56 chunks of 256 frames make 14336 data reports. The commands come on top, so a complete
    // update has to exceed that number.
    QVERIFY(m_reportCodes.size() > 256 * Chunks);
}

void tst_Bootloader::init()
{
    sim::Bus::instance().reset();
}

void tst_Bootloader::updateFromApplicationMode()
{
    sim::Unit unit;
    unit.plugApplication();
    // Taken before anything is sent, to show at the end that the update left the bootloader's own
    // sector as it was.
    const QByteArray bootloaderBefore = flashBytes(unit.boot(), 0xE0000, 0x100000);
    cApplication app;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    rec.attach(boxes);
    size_t commandsAtBox = 0;
    // Replaces the handler that attach() set, so it has to log "box" itself. The number of
    // commands sent by then shows later that just one, the start of the application, followed the
    // closing of the box.
    boxes.onShown = [&](const k7test::BoxAnswerer::Box&) {
        rec.events << "box";
        commandsAtBox = unit.boot().commands().size();
    };

    QVERIFY(k7test::tickUntil(&app, [&] { return app.Connected(); }, 5));
    k7test::tick(&boot);
    QVERIFY(!boot.Connected());
    QCOMPARE(boot.PollInterval(), cBootloader::RescanIntervalMs);

    // As the main window does it: the file, the restart into the bootloader, the update.
    QVERIFY(boot.OpenFile(m_firmware));
    app.SendMsg(CmdStartBootloader, nullptr, 0, false);
    // The update may be started before the bootloader is there: it counts as running and says
    // "started", but sends nothing until the link has found the device.
    boot.StartUpdate();
    QVERIFY(boot.UpdateRunning());
    QCOMPARE(rec.events, QStringList{"started"});
    QVERIFY(k7test::tickUntil(&app, [&] { return !app.Connected(); }, 5));
    QVERIFY(unit.inBootloader());

    // The rescan opens the bootloader; the tick after it asks for the bootloader's version.
    k7test::tick(&boot);
    QVERIFY(boot.Connected());
    QCOMPARE(boot.PollInterval(), cBootloader::PollIntervalMs);
    QVERIFY(unit.boot().commands().empty());
    k7test::tick(&boot);
    QVERIFY(!unit.boot().commands().empty());
    QCOMPARE(unit.boot().commands().front().code, uint8_t(bc::cmdINFO_BOOT));

    QVERIFY(runUntilFinished(boot, rec));
    QCOMPARE(unit.boot().commandCodes(), expectedCodes({}));

    std::vector<uint32_t> erased;
    int writes = 0;
    // The erase command carries the sector number times 8 in its second argument, so sectors 0 to
    // 10 give 0 to 80. The write command carries the offset from the start of the flash and the
    // length.
    for (const auto& c : unit.boot().commands()) {
        if (c.code == bc::cmdERASE)
            erased.push_back(c.argument2);
        if (c.code == bc::cmdWRITE) {
            QCOMPARE(c.argument1, uint32_t(writes * Chunk));
            QCOMPARE(c.argument2, uint32_t(Chunk));
            QCOMPARE(c.frames, 256u);
            ++writes;
        }
    }
    QCOMPARE(erased, (std::vector<uint32_t>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80}));
    QCOMPARE(writes, Chunks);

    // The old version, then the new one after the checksum; the box; the application started
    // only once the user has closed the box.
    QCOMPARE(rec.withoutProgress(),
             QStringList({"started", "connected:true", "boot:" + BootVersion, "app:" + FactoryVersion,
                          "app:" + NewVersion, "box", "finished"}));
    QCOMPARE(rec.events.mid(rec.events.size() - 5),
             QStringList({"progress:100", "app:" + NewVersion, "box", "progress:0", "finished"}));
    // The last value is the 0 that resets the bar at the end, so it is left out of the check that
    // progress never goes back.
    QVERIFY(std::is_sorted(rec.progress.begin(), rec.progress.end() - 1));
    QCOMPARE(commandsAtBox, unit.boot().commands().size() - 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Update finised"));
    QCOMPARE(boxes.boxes()[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.boxes()[0].text, SuccessText);
    QVERIFY(!boot.UpdateRunning());

    QCOMPARE(flashBytes(unit.boot(), 0, ImageSize), m_prepared);
    QCOMPARE(flashBytes(unit.boot(), 0xE0000, 0x100000), bootloaderBefore);

    // The unit has left its bootloader; the application link finds it again, with the new version.
    QVERIFY(unit.inApplication());
    QVERIFY(k7test::tickUntil(&boot, [&] { return !boot.Connected(); }, 3));
    QCOMPARE(rec.events.last(), QStringLiteral("connected:false"));
    // The device is found anew through the application link, and its version is asked for over
    // that link. This shows that the unit runs the new firmware and does not merely hold it in
    // flash.
    QVERIFY(k7test::tickUntil(&app, [&] { return app.Connected(); }, 3));
    QString reported;
    connect(&app, &cApplication::MsgReceived, this, [&](uint cmd, uint8_t* data, uint size) {
        if (cmd == cmdINFO_APP)
            reported = cBootloader::DecodeInfo(data, size);
    });
    app.SendMsg(cmdINFO_APP, nullptr, 0, true);
    QVERIFY(k7test::tickUntil(&app, [&] { return !reported.isEmpty(); }, 5));
    QCOMPARE(reported, NewVersion);
}

void tst_Bootloader::updateInBootloaderMode_data()
{
    QTest::addColumn<QList<int>>("blank");
    QTest::newRow("no blank chunk") << QList<int>{};
    // Chunk 5 lies inside a sector, so it must cause no erase of its own; chunk 24 starts one at
    // 0x60000, so the erase must come although nothing is written. Chunk 54 is the last that can
    // stay blank, because the stub and the checksum word go into chunk 55.
    QTest::newRow("blank chunk inside a sector") << QList<int>{5};
    QTest::newRow("blank first chunk of a sector") << QList<int>{24};
    QTest::newRow("blank last chunks") << QList<int>{54};
}

void tst_Bootloader::updateInBootloaderMode()
{
    QFETCH(QList<int>, blank);
    const QSet<int> blankSet(blank.begin(), blank.end());
    const QByteArray image = firmwareImage(blankSet);
    const QString file = imageFile("blank.hex", image);

    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    // Whatever the flash held before: the blank chunks must read erased afterwards.
    std::fill(unit.flash().begin(), unit.flash().begin() + ImageSize, uint8_t(0x00));

    QVERIFY(boot.OpenFile(file));
    boot.StartUpdate();
    QCOMPARE(rec.events.last(), QStringLiteral("started"));
    QVERIFY(unit.boot().commands().empty());
    k7test::tick(&boot);
    QVERIFY(!unit.boot().commands().empty());
    QCOMPARE(unit.boot().commands().front().code, uint8_t(bc::cmdINFO_BOOT));
    QVERIFY(runUntilFinished(boot, rec));

    QCOMPARE(unit.boot().commandCodes(), expectedCodes(blankSet));
    // Blank chunks are counted as if written: the progress still reaches 100.
    QVERIFY(rec.events.contains("progress:100"));
    QCOMPARE(rec.progress.last(), 0);
    QCOMPARE(flashBytes(unit.boot(), 0, ImageSize), preparedImage(image));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].text, SuccessText);
}

void tst_Bootloader::commandAndDataFrames()
{
    sim::Unit unit;
    cBootloader boot;
    // Without a device the call returns -1 and sends nothing; the count of three reports below
    // would show it otherwise.
    QCOMPARE(boot.UsbWrite(CmdReboot, 0, 0, nullptr, 0), -1);
    connectBootloader(unit, boot);

    uint8_t data[64];
    for (int i = 0; i < 64; ++i)
        data[i] = uint8_t(0xA0 + i);
    // A write of one frame, so that the unit takes the restart that follows as a command again.
    QCOMPARE(boot.UsbWrite(bc::cmdWRITE, 0x000C4000, 64, nullptr, 0), 0);
    QCOMPARE(boot.UsbWrite(bc::DataFrame, 0, 0, data, 64), 0);
    QCOMPARE(boot.UsbWrite(CmdReboot, 0, 0, nullptr, 0), 0);

    const auto& w = unit.boot().written();
    QCOMPARE(w.size(), size_t(3));
    for (const auto& r : w)
        QCOMPARE(r.size(), size_t(65));
    std::vector<uint8_t> write(65, 0);
    // Behind the report number come 02, the command code, 11 and 08, then two 32-bit arguments,
    // lowest byte first: 0x000C4000 as 00 40 0C 00 and 64 as 40 00 00 00. The rest of the 65 bytes
    // must be zero.
    const uint8_t head[] = {0x00, 0x02, 0xF6, 0x11, 0x08, 0x00, 0x40, 0x0C, 0x00, 0x40, 0x00, 0x00, 0x00};
    std::copy(std::begin(head), std::end(head), write.begin());
    QCOMPARE(w[0], write);
    QCOMPARE(w[1][0], uint8_t(0x00));
    QCOMPARE(bytesOf(w[1], 1, 64), std::vector<uint8_t>(data, data + 64));
    std::vector<uint8_t> reboot(65, 0);
    reboot[1] = 0x02;
    reboot[2] = 0x05;
    reboot[3] = 0x11;
    reboot[4] = 0x08;
    QCOMPARE(w[2], reboot);

    // The restarted bootloader comes back; the link finds it again.
    QVERIFY(k7test::tickUntil(&boot, [&] { return !boot.Connected(); }, 3));
    QVERIFY(k7test::tickUntil(&boot, [&] { return boot.Connected(); }, 3));
}

void tst_Bootloader::eraseWriteErrors_data()
{
    QTest::addColumn<QList<int>>("status");
    QTest::addColumn<uint>("sum");
    QTest::newRow("0, 2, 1") << QList<int>{0, 2, 1} << 3u;
    // Erases and writes take turns in the first sectors, which hold one chunk each. The first six
    // zeros answer the erase and the write of sectors 0, 1 and 2, so the seventh status, 255,
    // meets the erase of sector 3.
    QTest::newRow("erase of sector 3 fails") << QList<int>{0, 0, 0, 0, 0, 0, 255} << 255u;
}

void tst_Bootloader::eraseWriteErrors()
{
    QFETCH(QList<int>, status);
    QFETCH(uint, sum);
    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    rec.attach(boxes);
    k7test::LogCapture log;
    connectBootloader(unit, boot);
    // The answers are queued before the update starts, one for each erase or write in the order
    // they are sent. Steps beyond the end of the list are answered normally.
    for (int s : status)
        unit.boot().answerWithStatus({uint8_t(s)});

    QVERIFY(boot.OpenFile(m_firmware));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));

    // Judged only once the whole image is sent; the checksum is then not asked for.
    const auto codes = unit.boot().commandCodes();
    // All 56 writes go out although an early step failed: the link adds up the status values and
    // looks at the total after the last chunk. The cast is there because QCOMPARE wants both sides
    // of one type.
    QCOMPARE(std::count(codes.begin(), codes.end(), bc::cmdWRITE), long(Chunks));
    QVERIFY(std::find(codes.begin(), codes.end(), bc::cmdCHECKSUM) == codes.end());
    QCOMPARE(codes.back(), bc::cmdSYNC);
    QVERIFY(log.contains(QStringLiteral("Critical: UsbRead->cmdSYNC flash erase/write errors detected: %1").arg(sum)));
    verifyFailureEnd(rec, boxes, EraseWriteText, boot, unit);
}

void tst_Bootloader::checksumMismatch()
{
    // Fix one untouched word of the file so that the prepared image sums to 0x9ABCDEF0.
    QByteArray image = firmwareImage();
    const uint32_t sum = get32(preparedImage(image), 0xDFFFC);
    // XOR lets one word steer the sum: with the old word replaced by word ^ sum ^ target, the old
    // sum cancels and the target remains. The word at 0xDFFF8 lies between the stub and the
    // checksum word, so the preparation does not overwrite it.
    put32(image, 0xDFFF8, get32(image, 0xDFFF8) ^ sum ^ 0x9ABCDEF0u);
    QCOMPARE(get32(preparedImage(image), 0xDFFFC), 0x9ABCDEF0u);
    const QString file = imageFile("checksum.hex", image);

    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    rec.attach(boxes);
    k7test::LogCapture log;
    connectBootloader(unit, boot);
    // The unit's flash is programmed correctly; only its answer is replaced. The failure therefore
    // comes from the comparison in the link, with both values known for the log line.
    unit.boot().answerNextChecksum(0x12345678);

    QVERIFY(boot.OpenFile(file));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));

    QCOMPARE(unit.boot().commandCodes().back(), bc::cmdCHECKSUM);
    QVERIFY(log.contains(QStringLiteral(
        "Critical: UsbRead->cmdCHECKSUM calculated checksum: 0x9abcdef0, programmed checksum: 0x12345678")));
    // No new version is asked for: the last version shown is the old one.
    QCOMPARE(rec.withoutProgress().filter("app:"), QStringList{"app:" + FactoryVersion});
    verifyFailureEnd(rec, boxes, ChecksumText, boot, unit);
}

void tst_Bootloader::unplugDuringUpdate_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("framesAfter");  // pull the cable at this data frame behind the command
    // The occurrence counts from 1 while sectors and chunks count from 0: the seventh erase is
    // that of sector 6 and the 31st write that of chunk 30. cmdINFO_APP is sent twice, and the
    // second request is the one behind the checksum.
    QTest::newRow("version request") << int(bc::cmdINFO_BOOT) << 1 << 0;
    QTest::newRow("first erase") << int(bc::cmdERASE) << 1 << 0;
    QTest::newRow("erase of sector 6") << int(bc::cmdERASE) << 7 << 0;
    QTest::newRow("data frame of chunk 30") << int(bc::cmdWRITE) << 31 << 100;
    QTest::newRow("checksum request") << int(bc::cmdCHECKSUM) << 1 << 0;
    QTest::newRow("new version request") << int(bc::cmdINFO_APP) << 2 << 0;
}

void tst_Bootloader::unplugDuringUpdate()
{
    QFETCH(int, code);
    QFETCH(int, occurrence);
    QFETCH(int, framesAfter);
    int report = 0;
    for (size_t i = 0, seen = 0; i < m_reportCodes.size(); ++i) {
        // seen grows only on a matching code, because the right side of && is not reached
        // otherwise. Data frames are stored as 0 and so do not count.
        if (m_reportCodes[i] == code && ++seen == size_t(occurrence)) {
            // Reports are numbered from 1, so index i is report i + 1. For chunk 30 another 100 is
            // added, which leads to the hundredth data frame behind the write command.
            report = int(i) + 1 + framesAfter;
            break;
        }
    }
    QVERIFY(report > 0);

    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    unit.boot().unplugAtReport(report);
    QVERIFY(boot.OpenFile(m_firmware));
    boot.StartUpdate();
    QVERIFY(k7test::tickUntil(&boot, [&] { return !boot.Connected(); }, 2000));

    // The report that meets the pulled cable still counts as written on the bus, and nothing may
    // follow it.
    QCOMPARE(int(unit.boot().written().size()), report);
    QCOMPARE(rec.events.last(), QStringLiteral("connected:false"));
    QVERIFY(!boot.UpdateRunning());
    const QList<int> progress = rec.progress;
    k7test::tick(&boot, 20);
    // A lost device is told by IsConnected(false) alone: no box and no UpdateFinished, even many
    // ticks later.
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!rec.finished());
    // The progress bar keeps the share that really went out.
    QCOMPARE(rec.progress, progress);
    if (framesAfter)
        QCOMPARE(rec.progress.last(), (30 * Chunk + (framesAfter - 1) * 64) * 100 / ImageSize);
}

void tst_Bootloader::stepTimeOut_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("afterChecksum");
    QTest::addColumn<QString>("step");
    QTest::newRow("bootloader version") << int(bc::cmdINFO_BOOT) << false << "cmdINFO_BOOT";
    QTest::newRow("first sync") << int(bc::cmdSYNC) << false << "cmdSYNC";
    QTest::newRow("erase") << int(bc::cmdERASE) << false << "cmdERASE";
    QTest::newRow("write") << int(bc::cmdWRITE) << false << "cmdWRITE";
    QTest::newRow("checksum") << int(bc::cmdCHECKSUM) << false << "cmdCHECKSUM";
    // cmdSTATUS is sent both near the start and after the new version. The flag makes the test
    // wait for the checksum request first, so that the later of the two replies is the one
    // dropped.
    QTest::newRow("status after the new version") << int(bc::cmdSTATUS) << true << "cmdSTATUS";
}

void tst_Bootloader::stepTimeOut()
{
    QFETCH(int, code);
    QFETCH(bool, afterChecksum);
    QFETCH(QString, step);
    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    rec.attach(boxes);
    k7test::LogCapture log;
    connectBootloader(unit, boot);
    QVERIFY(boot.OpenFile(m_firmware));
    boot.StartUpdate();
    if (afterChecksum) {
        const auto sent = [&] {
            const auto codes = unit.boot().commandCodes();
            return std::find(codes.begin(), codes.end(), bc::cmdCHECKSUM) != codes.end();
        };
        QVERIFY(k7test::tickUntil(&boot, sent, 2000));
    }
    // Applies to the next reply with this code only. Later replies are normal, which the second
    // update at the end of this test relies on.
    unit.boot().dropNextReply(uint8_t(code));

    QVERIFY(runUntilFinished(boot, rec, 2000));
    QVERIFY(log.contains(
        QStringLiteral("Critical: TimeOut-> no reply to %1 within 10 s, update given up").arg(step)));
    // The step without a reply is the last thing sent: the link does not repeat the command and
    // does not go on to the next one.
    QCOMPARE(unit.boot().commandCodes().back(), uint8_t(code));
    verifyFailureEnd(rec, boxes, NoAnswerText, boot, unit);

    // A reply that comes after all is not acted on.
    const size_t sent = unit.boot().written().size();
    const QStringList events = rec.events;
    // The update is over by now, so a packet with the awaited code must neither send the next
    // command nor change the events.
    unit.boot().injectPacket(std::vector<uint8_t>{0x02, uint8_t(code), 0x11, 0x01, 0x00});
    k7test::tick(&boot, 3);
    QCOMPARE(unit.boot().written().size(), sent);
    QCOMPARE(rec.events, events);

    // The unit is still in its bootloader: the next try goes through.
    rec.events.clear();
    boxes.clear();
    QVERIFY(boot.OpenFile(m_firmware));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].text, SuccessText);
    QCOMPARE(flashBytes(unit.boot(), 0, ImageSize), m_prepared);
}

void tst_Bootloader::slowStepIsWaitedFor()
{
    // Eight seconds for the first erase: slower than any sector of this flash, still no time-out.
    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    // 800 polls of 10 ms are the 8 s, below the 10 s after which a step is given up. The larger
    // limit of 3000 ticks below leaves room for this delay on top of the normal update.
    unit.boot().delayNextReply(bc::cmdERASE, 800);
    QVERIFY(boot.OpenFile(m_firmware));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec, 3000));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].text, SuccessText);
}

void tst_Bootloader::chunkOutsideApplicationArea_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<std::vector<uint32_t>>("erased");  // sector codes erased before the end
    QTest::addColumn<QString>("address");               // of the chunk refused
    const QByteArray data(0x100, char(0x5A));
    QTest::newRow("sector 11") << runsToHex({{0x080E0000, data}}) << std::vector<uint32_t>{} << "0x080e0000";
    QTest::newRow("beyond the flash") << runsToHex({{0x08100000, data}}) << std::vector<uint32_t>{}
                                      << "0x08100000";
    // The chunk runs from 0x080DC010 for 0x4000 bytes and ends at 0x080E0010, 16 bytes inside the
    // bootloader's sector. Its start is valid, so only a check of its end can refuse it, and that
    // has to happen before the erase.
    QTest::newRow("reaching into sector 11")
        << runsToHex({{0x080DC010, QByteArray(Chunk, char(0x5A))}}) << std::vector<uint32_t>{} << "0x080dc010";
    // The first 0x4000 bytes end exactly at 0x080E0000 and are allowed, so sector 10 is erased
    // with code 80. The remaining 0x100 bytes form the second chunk, which is refused.
    QTest::newRow("sector 11 behind a good chunk")
        << runsToHex({{0x080DC000, QByteArray(Chunk + 0x100, char(0x5A))}}) << std::vector<uint32_t>{80}
        << "0x080e0000";
}

void tst_Bootloader::chunkOutsideApplicationArea()
{
    QFETCH(QByteArray, hex);
    QFETCH(std::vector<uint32_t>, erased);
    QFETCH(QString, address);
    sim::Unit unit;
    const QByteArray bootloaderBefore = flashBytes(unit.boot(), 0xE0000, 0x100000);
    UncheckedBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    rec.attach(boxes);
    k7test::LogCapture log;
    connectBootloader(unit, boot);
    QVERIFY(boot.LoadWithoutChecks(writeFile("outside.hex", hex)));
    boot.StartUpdate();
    // 50 ticks stand for half a second, far below the 10 s limit, so passing shows that the
    // refusal itself ended the update.
    QVERIFY(runUntilFinished(boot, rec, 50));  // no time-out waited for

    std::vector<uint32_t> erasedCodes;
    for (const auto& c : unit.boot().commands()) {
        if (c.code == bc::cmdERASE)
            erasedCodes.push_back(c.argument2);
        // Offset plus length is checked, so a write that starts inside the application area but
        // runs over its end fails as well.
        if (c.code == bc::cmdWRITE)
            QVERIFY(c.argument1 + c.argument2 <= 0xE0000);
    }
    QCOMPARE(erasedCodes, erased);
    // The chunk is judged when the reply to cmdSYNC arrives, before its erase or write is sent, so
    // cmdSYNC stays the last command.
    QCOMPARE(unit.boot().commandCodes().back(), bc::cmdSYNC);
    QCOMPARE(flashBytes(unit.boot(), 0xE0000, 0x100000), bootloaderBefore);
    QCOMPARE(log.lines().filter(QRegularExpression("^Critical: UsbRead->cmdSYNC chunk at " + address + " ")).size(), 1);
    verifyFailureEnd(rec, boxes, EraseWriteText, boot, unit);
}

void tst_Bootloader::shortChunkLastFrame()
{
    // A first segment that starts 16 bytes into its page ends 48 bytes into its last frame.
    QByteArray data(Chunk - 0x10, 0);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i % 251);
    const QString file = writeFile("short.hex", runsToHex({{0x08000010, data}, {0x08008000, QByteArray(0x40, 0x11)}}));
    sim::Unit unit;
    UncheckedBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    QVERIFY(boot.LoadWithoutChecks(file));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));

    const auto& commands = unit.boot().commands();
    const auto write = std::find_if(commands.begin(), commands.end(),
                                    [](const sim::BootUnit::Command& c) { return c.code == bc::cmdWRITE; });
    QVERIFY(write != commands.end());
    QCOMPARE(write->argument1, 0x10u);
    // The command gives the true length, 16368, although 256 full frames, 16384 bytes, go over the
    // wire.
    QCOMPARE(write->argument2, uint32_t(data.size()));
    QCOMPARE(write->frames, 256u);

    // The last frame of that write: the chunk's last 48 bytes, then 0xFF.
    const auto& written = unit.boot().written();
    size_t index = 0;
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i][2] == bc::cmdWRITE && written[i][1] == 0x02) {
            index = i + 256;
            break;
        }
    std::vector<uint8_t> last(data.end() - 48, data.end());
    last.insert(last.end(), 16, 0xFF);
    QCOMPARE(bytesOf(written[index], 1, 64), last);
    QCOMPARE(flashBytes(unit.boot(), 0x10, Chunk), data);
    // The write starts at 0x10, so the 16 bytes before it must still read erased.
    QCOMPARE(flashBytes(unit.boot(), 0, 0x10), QByteArray(0x10, char(0xFF)));
}

void tst_Bootloader::versionRecordOfWrongLength()
{
    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    // One byte less than the 40 of a proper record. The version texts then show the fault, but the
    // update does not depend on them and still succeeds.
    unit.boot().infoLength = 39;
    QVERIFY(boot.OpenFile(m_firmware));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));
    // The filter keeps the entries with a colon, which drops "started" and "finished". The first
    // one left is "connected:true", so the three version texts start at index 1: bootloader, old
    // application, new application.
    QCOMPARE(rec.withoutProgress().filter(":").mid(1, 3),
             QStringList({"boot: invalid length received!", "app: invalid length received!",
                          "app: invalid length received!"}));
    QCOMPARE(boxes.boxes()[0].text, SuccessText);
}

void tst_Bootloader::decodeInfo_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("version");
    QTest::addColumn<uint>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("logged");
    QTest::newRow("1.03 of 8 March 2022") << QByteArray("AB") << 0x2C68 << 0x0103 << 40u
                                          << "1.03 build at: 08/03/2022"
                                          << QStringList({"Debug:  ID           : AB", "Debug:  Build state  : 1.03",
                                                          "Debug:  Build date   : 08/03/2022"});
    // The version bytes are shown as decimal numbers: 0x0A0C gives 10.12 and 0x0164 gives 1.100,
    // so the two-digit minor number is a minimum and not a limit.
    QTest::newRow("major 10") << QByteArray("K7") << 0x2C68 << 0x0A0C << 40u << "10.12 build at: 08/03/2022"
                              << QStringList({"Debug:  ID           : K7", "Debug:  Build state  : 10.12",
                                              "Debug:  Build date   : 08/03/2022"});
    QTest::newRow("minor 100") << QByteArray("K7") << int(FirmwareInfo::packBuildDate(31, 12, 2127)) << 0x0164
                               << 40u << "1.100 build at: 31/12/2127"
                               << QStringList({"Debug:  ID           : K7", "Debug:  Build state  : 1.100",
                                               "Debug:  Build date   : 31/12/2127"});
    QTest::newRow("length 39") << QByteArray("AB") << 0x2C68 << 0x0103 << 39u << " invalid length received!"
                               << QStringList();
    QTest::newRow("length 41") << QByteArray("AB") << 0x2C68 << 0x0103 << 41u << " invalid length received!"
                               << QStringList();
}

void tst_Bootloader::decodeInfo()
{
    QFETCH(QByteArray, id);
    QFETCH(int, date);
    QFETCH(int, version);
    QFETCH(uint, length);
    QFETCH(QString, text);
    QFETCH(QStringList, logged);
    // Larger than the 40 bytes of a record, so the row with length 41 stays inside the array. The
    // bytes are set by hand and not through FirmwareInfo, which checks the layout independently:
    // ID at 20, date at 22 and version at 24, low byte first.
    uint8_t record[64] = {};
    record[20] = uint8_t(id[0]);
    record[21] = uint8_t(id[1]);
    record[22] = uint8_t(date);
    record[23] = uint8_t(date >> 8);
    record[24] = uint8_t(version);
    record[25] = uint8_t(version >> 8);
    k7test::LogCapture log;
    QCOMPARE(cBootloader::DecodeInfo(record, length), text);
    // For a wrong length the list is empty: the record must be refused before any field is logged.
    QCOMPARE(log.lines(), logged);
}

void tst_Bootloader::discoveryAndRelease()
{
    sim::Unit first(L"K7SIM0001");
    sim::Unit second(L"K7SIM0002");
    // Only the difference is compared at the end, so the count need not start at zero.
    const int exitsBefore = sim::Bus::instance().exitCalls;
    {
        cBootloader boot;
        Recorder rec(boot);
        k7test::LogCapture log;
        k7test::tick(&boot);
        QCOMPARE(boot.PollInterval(), cBootloader::RescanIntervalMs);
        // Searching wakes on whole seconds, together with the application link; polling started
        // again polls every 10 ms, not rounded to seconds.
        QCOMPARE(boot.PollTimerType(), Qt::VeryCoarseTimer);
        boot.setPollUsbEnabled(true);
        QCOMPARE(boot.PollInterval(), cBootloader::PollIntervalMs);
        QVERIFY(boot.PollTimerType() != Qt::VeryCoarseTimer);
        boot.setPollUsbEnabled(false);
        k7test::tick(&boot);
        QCOMPARE(boot.PollTimerType(), Qt::VeryCoarseTimer);
        QVERIFY(rec.events.isEmpty());

        first.plugBootloader();
        second.plugBootloader();
        log.clear();
        k7test::tick(&boot);
        QCOMPARE(rec.events, QStringList{"connected:true"});
        QCOMPARE(boot.PollInterval(), cBootloader::PollIntervalMs);
        QVERIFY(boot.PollTimerType() != Qt::VeryCoarseTimer);
        QCOMPARE(log.lines().filter("Device Found - type: 16d0 0e9a").size(), 2);
        QVERIFY(log.contains("Debug:  Serial number : K7SIM0002"));
        QVERIFY(log.contains("Debug: UsbRescan-> bootloader device connected!"));
        // The one listed last is the one opened.
        QCOMPARE(boot.UsbWrite(bc::cmdSTATUS, 0, 0, nullptr, 0), 0);
        QCOMPARE(second.boot().commandCodes(), std::vector<uint8_t>{bc::cmdSTATUS});
        QVERIFY(first.boot().written().empty());

        second.unplug();
        k7test::tick(&boot);
        QCOMPARE(rec.events, QStringList({"connected:true", "connected:false"}));
        QVERIFY(log.contains("Debug: UsbDisableOnError-> bootloader device disconnected!"));
        // The link drops the lost device on one tick and searches on the next, where it finds the
        // first unit. One open handle shows that the one of the unplugged unit was closed.
        k7test::tick(&boot);
        QCOMPARE(rec.events.last(), QStringLiteral("connected:true"));
        QCOMPARE(sim::Bus::instance().openHandles, 1);
    }
    // The link closed its device and, as the last link, released the library.
    QCOMPARE(sim::Bus::instance().openHandles, 0);
    QCOMPARE(sim::Bus::instance().exitCalls, exitsBefore + 1);
}

void tst_Bootloader::refusedFileErasesNothing_data()
{
    using R = FirmwareImage::Refusal;
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");      // why the link says it refused the file
    QTest::addColumn<uint>("line");
    QTest::addColumn<uint>("address");
    // Every row is a changed copy of the good firmware file, apart from the empty one, so each is
    // refused for its one fault. A line or address that does not apply to the refusal is expected
    // as 0.
    QFile good(m_firmware);
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray full = good.readAll();
    QByteArray badSum = full;
    const int line = badSum.indexOf('\n', badSum.size() / 3) - 1; // last digit of a record
    // Swaps the digit for one that surely differs: '0' becomes '1' and anything else becomes '0'.
    // Lines count from 1, hence the number of line ends before the digit plus one.
    badSum[line] = badSum[line] == '0' ? '1' : '0';
    const QByteArray cut = full.left(full.size() / 2 + 7);
    const QByteArray eof = hexwriter::record(0x01, 0, QByteArray()) + "\n";
    QTest::newRow("wrong record checksum")
        << badSum << int(R::DamagedRecord) << uint(badSum.left(line).count('\n') + 1) << 0u;
    QTest::newRow("file cut mid-line") << cut << int(R::DamagedRecord) << uint(cut.count('\n') + 1) << 0u;
    // replace() changes the array it is called on, so it works on a copy and full stays whole for
    // the rows below.
    QTest::newRow("no end-of-file record") << QByteArray(full).replace(eof, "") << int(R::NoEndRecord) << 0u << 0u;
    QTest::newRow("data at 0x080E0000")
        << QByteArray(full).replace(eof, hexwriter::record(0x04, 0, hexwriter::be16(0x080E)) + "\n"
                                             + hexwriter::record(0x00, 0, QByteArray(4, 0x11)) + "\n" + eof)
        << int(R::OutsideApplicationArea) << 0u << 0x080E0000u;
    QTest::newRow("empty file") << QByteArray() << int(R::NoEndRecord) << 0u << 0u;
    QList<QByteArray> lines = full.split('\n');
    lines[700].remove(0, 1); // a data record that lost its ':' must not become 16 bytes of 0xFF
    QTest::newRow("data record without its ':'") << lines.join('\n') << int(R::DamagedRecord) << 701u << 0u;
}

void tst_Bootloader::refusedFileErasesNothing()
{
    // Even an update started after the refusal must leave the unit's application in place.
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(uint, line);
    QFETCH(uint, address);
    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    const QByteArray before = flashBytes(unit.boot(), 0, uint32_t(unit.flash().size()));

    QVERIFY(!boot.OpenFile(m_dir.filePath("missing.hex")));
    QCOMPARE(int(boot.LastRefusal().kind), int(FirmwareImage::Refusal::CannotOpen));
    // The good file is opened first on purpose: it clears the earlier refusal and loads a valid
    // image. The refused file must then drop that image, or the update started below would program
    // it.
    QVERIFY(boot.OpenFile(m_firmware));
    QCOMPARE(int(boot.LastRefusal().kind), int(FirmwareImage::Refusal::None));
    QVERIFY(!boot.OpenFile(writeFile("damaged.hex", text)));
    QCOMPARE(int(boot.LastRefusal().kind), kind);
    QCOMPARE(uint(boot.LastRefusal().line), line);
    QCOMPARE(uint(boot.LastRefusal().address), address);
    QVERIFY(unit.boot().written().empty());
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));

    const auto codes = unit.boot().commandCodes();
    QVERIFY(std::find(codes.begin(), codes.end(), bc::cmdERASE) == codes.end());
    QVERIFY(std::find(codes.begin(), codes.end(), bc::cmdWRITE) == codes.end());
    // The whole flash is compared, the bootloader's sector included, because neither an erase nor
    // a write may have gone out.
    QCOMPARE(flashBytes(unit.boot(), 0, uint32_t(unit.flash().size())), before);
    QVERIFY(unit.inBootloader());
}

void tst_Bootloader::outOfOrderFile_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray image = firmwareImage();
    // 0x70000 is half of the image, so the file begins at 0x08070000 and then jumps back to
    // 0x08000000.
    QTest::newRow("second half first")
        << runsToHex({{ImageBase + 0x70000, image.mid(0x70000)}, {ImageBase, image.left(0x70000)}});
    QList<QPair<uint32_t, QByteArray>> pages;
    for (int k = Chunks - 1; k >= 0; --k)
        pages.append({ImageBase + uint32_t(k * Chunk), image.mid(k * Chunk, Chunk)});
    QTest::newRow("pages from last to first") << runsToHex(pages);
}

void tst_Bootloader::outOfOrderFile()
{
    // Put together by address, the file programs the same flash as the ordered one.
    QFETCH(QByteArray, text);
    sim::Unit unit;
    cBootloader boot;
    Recorder rec(boot);
    k7test::BoxAnswerer boxes;
    connectBootloader(unit, boot);
    QVERIFY(boot.OpenFile(writeFile("out-of-order.hex", text)));
    boot.StartUpdate();
    QVERIFY(runUntilFinished(boot, rec));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].text, SuccessText);
    QVERIFY(flashBytes(unit.boot(), 0, ImageSize) == m_prepared);
    // The commands must match too: chunks sent in file order would erase the sectors in another
    // order, even if the flash came out the same.
    QCOMPARE(unit.boot().commandCodes(), expectedCodes({}));
}

// Supplies main() with the application object that the message boxes need. The moc output is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(tst_Bootloader)
#include "tst_bootloader.moc"
