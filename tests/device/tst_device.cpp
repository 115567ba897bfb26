// The clock, calibration, service mode and identity actions of the window against the simulated
// unit: the question on a deviating clock, the calibration boxes and the write-back of the
// result, the service unlock, the serial entries and what each command button sends.

#include "support/windowbench.h"

#include "mainwindow/servicesettings.h"
#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "support/boxanswerer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

using namespace windowbench;
using Bytes = std::vector<uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {

const QString Code = QStringLiteral("K7-Service#1");
const QString ClockText = QStringLiteral(
    "Deviation of time NLM-K7 more then 10 seconds compared with time of this computer.\n\nDo you want to correct this?");
const char* const ServiceGroups[] = {"groupBoxDeleteSamples", "groupBoxSerialNumber", "groupBoxPreAmp", "groupBoxMicEq"};

Bytes floatBytes(float v)
{
    Bytes b(4);
    Le::writeF32(b.data(), 0, v);
    return b;
}

Bytes clockRecord(const QDateTime& time)
{
    Bytes record(TimeDateRecordSize, 0);
    TimeDateRecord::fromDateTime(record.data(), time);
    return record;
}

QString servicePath(Bench& bench)
{
    return ServiceSettings::pathBeside(MainWindowProbe::iniPath(*bench.window));
}

// The user types into a line edit and presses Return. Key events carry the text, so characters
// beyond ASCII can be typed too.
void enter(QLineEdit* edit, const QString& text)
{
    edit->clear();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &release);
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

void invoke(Bench& bench, const char* slot)
{
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), slot));
}

// What the box shows beyond its title, text and icon, read while it is open.
struct BoxButtons {
    QMessageBox::StandardButtons buttons;
    bool hasDefault = true;
};

void watchButtons(k7test::BoxAnswerer& boxes, QList<BoxButtons>& seen)
{
    boxes.onShown = [&seen](const k7test::BoxAnswerer::Box&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        seen << BoxButtons{box->standardButtons(), box->defaultButton() != nullptr};
    };
}

// A clock reply `seconds` away from the computer's current whole second, decoded at once. False
// if the computer's second turned meanwhile (or had only just begun): the deviation the window
// saw is then not the one meant, and the caller tries again.
bool sendClock(Bench& bench, int seconds)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime whole = before.addMSecs(-before.time().msec());
    bench.unit().sendMessage(CmdGetTimeDate, clockRecord(whole.addSecs(seconds)));
    bench.drain();
    const QDateTime after = QDateTime::currentDateTime();
    return before.time().msec() > 0 && after.toSecsSinceEpoch() == before.toSecsSinceEpoch();
}

// The requests a slot queues, each as "command:payload in hex:waited", where waited tells that
// the request held the queue until its answer: every request is acknowledged at once and
// answered late, so one that does not wait lets the next out before its answer. Clock polls of
// the periodic work are left out of the list (the payload of a clock setting reads "clock").
QStringList queuedBy(Bench& bench, const char* slot, const std::vector<int>& answeredLate)
{
    auto& unit = bench.unit();
    bench.drain();
    unit.clearRequests();
    for (int cmd : answeredLate)
        unit.delayNextReply(uint8_t(cmd), 40);
    QStringList events;
    QMetaObject::Connection spy = QObject::connect(bench.app(), &cApplication::MsgReceived,
                                                   [&events](uint cmd, uint8_t*, uint) {
                                                       events << QStringLiteral("reply %1").arg(cmd);
                                                   });
    invoke(bench, slot);
    bench.tickAcknowledging(200, &events);
    QObject::disconnect(spy);
    bench.drain();

    QStringList out;
    const auto& requests = unit.requests();
    for (size_t k = 0; k < requests.size(); ++k) {
        const int cmd = requests[k].command;
        if (cmd == CmdGetTimeDate)
            continue;
        const QByteArray payload(reinterpret_cast<const char*>(requests[k].payload.data()), int(requests[k].payload.size()));
        const int reply = int(events.indexOf(QStringLiteral("reply %1").arg(cmd)));
        // The request after this one, counted from this one's own request event.
        const int own = int(events.indexOf(QStringLiteral("request %1").arg(cmd)));
        const int next = k + 1 < requests.size()
                             ? int(events.indexOf(QStringLiteral("request %1").arg(requests[k + 1].command), own + 1))
                             : -1;
        const bool waited = next >= 0 && reply >= 0 && next > reply;
        out << QStringLiteral("%1:%2:%3")
                   .arg(cmd)
                   .arg(cmd == CmdSetTimeDate ? QStringLiteral("clock") : QString::fromLatin1(payload.toHex()))
                   .arg(waited ? 1 : 0);
    }
    return out;
}

} // namespace

class tst_Device : public QObject {
    Q_OBJECT

private slots:
    void init();

    void clockQuestion_data();
    void clockQuestion();
    void clockQuestionOncePerConnection();
    void clockQuestionWhenTheUnitsClockStandsStill();
    void clockDisplay_data();
    void clockDisplay();
    void setClockSendsTheComputersTime();

    void calibrationResult_data();
    void calibrationResult();

    void serviceUnlock_data();
    void serviceUnlock();
    void serviceCodeFromTheTool();
    void toolsRefuseACodeOfAnotherLength();

    void serialEntry_data();
    void serialEntry();

    void buttonRequests_data();
    void buttonRequests();
    void buttonsThatCannotActWithoutAUnit_data();
    void buttonsThatCannotActWithoutAUnit();
    void websiteButton_data();
    void websiteButton();
    void manualButton_data();
    void manualButton();
    void manualIsTheReadmesPartForUsers_data();
    void manualIsTheReadmesPartForUsers();
    void manualRendersTheReadmesMarkdown();
    void manualWithoutAPartFails_data();
    void manualWithoutAPartFails();
    void manualFindsAHeadingWithCode();
    void manualLeavesOutRawHtmlAndScriptLinks();
    void manualOfAnUnreadableReadme_data();
    void manualOfAnUnreadableReadme();
};

void tst_Device::init()
{
    QFile::remove(ServiceSettings::pathBeside(iniPath()));
}

// ---- Clock.

void tst_Device::clockQuestion_data()
{
    QTest::addColumn<int>("seconds");   // the unit's whole second from the computer's
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");

    // A unit second k ahead of the computer's whole second is k - 1 and a fraction ahead: the
    // whole seconds toward zero are k - 1.
    QTest::newRow("10 s behind") << -10 << int(QMessageBox::Ok) << 0;
    QTest::newRow("10 s ahead") << 11 << int(QMessageBox::Ok) << 0;
    QTest::newRow("11 s behind, Cancel") << -11 << int(QMessageBox::Cancel) << 1;
    QTest::newRow("11 s ahead, Cancel") << 12 << int(QMessageBox::Cancel) << 1;
    QTest::newRow("11 s behind, Ok") << -11 << int(QMessageBox::Ok) << 1;
    QTest::newRow("11 s ahead, Ok") << 12 << int(QMessageBox::Ok) << 1;
}

void tst_Device::clockQuestion()
{
    QFETCH(int, seconds);
    QFETCH(int, answer);
    QFETCH(int, questions);

    std::unique_ptr<Bench> bench;
    std::unique_ptr<k7test::BoxAnswerer> boxes;
    QList<BoxButtons> buttons;
    for (int attempt = 0;; ++attempt) {
        QVERIFY(attempt < 5);
        boxes.reset();
        bench = std::make_unique<Bench>();
        bench->connectUnit();
        bench->unit().clearRequests();
        boxes = std::make_unique<k7test::BoxAnswerer>();
        buttons.clear();
        watchButtons(*boxes, buttons);
        boxes->answerNextWith(QMessageBox::StandardButton(answer));
        if (sendClock(*bench, seconds))
            break;
    }

    QCOMPARE(boxes->count(), questions);
    QCOMPARE(MainWindowProbe::clockDeviationHandled(*bench->window), questions == 1);
    const int sets = countOf(bench->unit(), CmdSetTimeDate);
    if (questions == 0) {
        QCOMPARE(sets, 0);
        return;
    }
    const auto& box = boxes->boxes().first();
    QCOMPARE(box.title, QStringLiteral("Clock deviation"));
    QCOMPARE(box.text, ClockText);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(buttons.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(!buttons.first().hasDefault);

    QCOMPARE(sets, answer == QMessageBox::Ok ? 1 : 0);
    if (answer == QMessageBox::Ok) // the unit now keeps the computer's time
        QVERIFY(std::abs(bench->unit().clock().secsTo(QDateTime::currentDateTime())) <= 1);
}

void tst_Device::clockQuestionOncePerConnection()
{
    Bench bench;
    bench.connectUnit();
    k7test::BoxAnswerer boxes;
    // Escape (or the close button) is Cancel: the question is answered too.
    boxes.answerNextWith(QMessageBox::Cancel);
    sendClock(bench, -30);
    sendClock(bench, 40);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(MainWindowProbe::clockDeviationHandled(*bench.window));

    bench.device.unplug();
    k7test::tickUntil(bench.app(), [&bench] { return !bench.app()->Connected(); }, 10);
    QVERIFY(!MainWindowProbe::clockDeviationHandled(*bench.window));
    bench.connectUnit();
    bench.unit().clearRequests();
    boxes.answerNextWith(QMessageBox::Ok);
    sendClock(bench, -30);
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(countOf(bench.unit(), CmdSetTimeDate), 1);
}

// A unit whose clock stands still sends the same record on every reply: each reply is set against
// the computer's time of that reply, so the question comes once the record is 11 s behind.
void tst_Device::clockQuestionWhenTheUnitsClockStandsStill()
{
    for (int attempt = 0;; ++attempt) {
        QVERIFY(attempt < 5);
        Bench bench;
        bench.connectUnit();
        k7test::BoxAnswerer boxes;
        boxes.answerNextWith(QMessageBox::Cancel);
        const QDateTime before = QDateTime::currentDateTime();
        const Bytes record = clockRecord(before.addMSecs(-before.time().msec()).addSecs(-10));
        bench.unit().sendMessage(CmdGetTimeDate, record);
        bench.drain();
        if (QDateTime::currentSecsSinceEpoch() != before.toSecsSinceEpoch())
            continue; // the computer's second turned meanwhile: 11 s behind already
        QCOMPARE(boxes.count(), 0);

        while (QDateTime::currentSecsSinceEpoch() == before.toSecsSinceEpoch())
            QTest::qWait(20);
        bench.unit().sendMessage(CmdGetTimeDate, record);
        bench.drain();
        QCOMPARE(boxes.count(), 1);
        return;
    }
}

void tst_Device::clockDisplay_data()
{
    QTest::addColumn<Bytes>("record");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("questions");
    // second, minute, hour, day, day of the week, month, year
    QTest::newRow("valid, far from now") << Bytes{9, 8, 7, 9, 1, 3, 0xEA, 0x07} << "07:08:09" << "09-03-2026" << 1;
    QTest::newRow("month 13") << Bytes{9, 8, 7, 9, 1, 13, 0xEA, 0x07} << "07:08:09" << "" << 0;
    QTest::newRow("hour 24") << Bytes{9, 8, 24, 9, 1, 3, 0xEA, 0x07} << "" << "09-03-2026" << 0;
    QTest::newRow("day 0, second 60") << Bytes{60, 8, 7, 0, 1, 3, 0xEA, 0x07} << "" << "" << 0;
}

void tst_Device::clockDisplay()
{
    QFETCH(Bytes, record);
    QFETCH(QString, time);
    QFETCH(QString, date);
    QFETCH(int, questions);

    Bench bench;
    bench.connectUnit();
    bench.drain();
    QVERIFY(!bench.w<QLineEdit>("lineEditDateValue")->text().isEmpty()); // the unit's own clock
    k7test::BoxAnswerer boxes;
    // The fields as this reply left them, before the unit's next answer to the clock poll.
    QString timeShown, dateShown;
    connect(bench.app(), &cApplication::MsgReceived, [&](uint cmd, uint8_t* pData, uint size) {
        if (cmd == CmdGetTimeDate && Bytes(pData, pData + size) == record) {
            timeShown = bench.w<QLineEdit>("lineEditTimeValue")->text();
            dateShown = bench.w<QLineEdit>("lineEditDateValue")->text();
        }
    });
    bench.unit().sendMessage(CmdGetTimeDate, record);
    bench.drain();
    QCOMPARE(timeShown, time);
    QCOMPARE(dateShown, date);
    QCOMPARE(boxes.count(), questions);
}

void tst_Device::setClockSendsTheComputersTime()
{
    Bench bench;
    bench.connectUnit();
    bench.unit().setClockOffset(-3600);
    QCOMPARE(queuedBy(bench, "on_pushButtonRtc_clicked", {CmdSetTimeDate}), QStringList{"31:clock:1"});
    const auto& requests = bench.unit().requests();
    const auto set = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.command == CmdSetTimeDate; });
    QCOMPARE(set->payload.size(), TimeDateRecordSize);
    const QDateTime sent = TimeDateRecord::toDateTime(set->payload.data());
    QVERIFY(std::abs(sent.secsTo(QDateTime::currentDateTime())) <= 2);
    QCOMPARE(int(TimeDateRecord::dayOfWeek(set->payload.data())), sent.date().dayOfWeek());
    QVERIFY(std::abs(bench.unit().clock().secsTo(QDateTime::currentDateTime())) <= 2);
}

// ---- Calibration.

void tst_Device::calibrationResult_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("pre-amplifier 1.25") << int(CmdCalibratePreAmp) << 1.25f << "Calibration preamplifier succesfull" << true;
    QTest::newRow("pre-amplifier 0.0") << int(CmdCalibratePreAmp) << 0.0f << "Calibration preamplifier failed" << false;
    QTest::newRow("pre-amplifier -0.5") << int(CmdCalibratePreAmp) << -0.5f << "Calibration preamplifier failed" << false;
    QTest::newRow("pre-amplifier NaN") << int(CmdCalibratePreAmp) << nan << "Calibration preamplifier failed" << false;
    QTest::newRow("pre-amplifier infinite") << int(CmdCalibratePreAmp) << inf << "Calibration preamplifier failed" << false;
    QTest::newRow("microphone 0.0625 V") << int(CmdCalibrateMicSens) << 0.0625f << "Calibration microphone succesfull" << true;
    QTest::newRow("microphone 0.0") << int(CmdCalibrateMicSens) << 0.0f << "Calibration microphone failed" << false;
    QTest::newRow("microphone NaN") << int(CmdCalibrateMicSens) << nan << "Calibration microphone failed" << false;
}

void tst_Device::calibrationResult()
{
    QFETCH(int, command);
    QFETCH(float, value);
    QFETCH(QString, text);
    QFETCH(bool, stored);

    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    const auto before = unit.params();
    k7test::BoxAnswerer boxes;
    // The unit's answer alone, so its own record is not changed by a measurement.
    unit.sendMessage(uint8_t(command), floatBytes(value));
    bench.drain();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Calibration"));
    QCOMPARE(boxes.boxes()[0].text, text);
    QCOMPARE(boxes.boxes()[0].icon, stored ? QMessageBox::Information : QMessageBox::Critical);

    const size_t offset = command == CmdCalibratePreAmp ? K7param::PreAmpGainOffset : K7param::MicSensitivityOffset;
    const uint8_t* work = MainWindowProbe::paramWork(*bench.window);
    const uint8_t* shadow = MainWindowProbe::paramShadow(*bench.window);
    QVERIFY(std::equal(shadow, shadow + K7paramSize, before.begin()));
    if (stored)
        QCOMPARE(Le::readF32(work, offset), value);
    else
        QVERIFY(std::equal(work, work + K7paramSize, before.begin()));

    unit.clearRequests();
    bench.writeBackPeriod();
    QCOMPARE(countOf(unit, CmdSetParameters), stored ? 1 : 0);
    auto expected = before;
    if (stored)
        Le::writeF32(expected.data(), offset, value);
    QVERIFY(unit.params() == expected);
}

// ---- Service mode.

void tst_Device::serviceUnlock_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("the code") << true << Code << true;
    QTest::newRow("one letter in the other case") << true << "K7-service#1" << false;
    QTest::newRow("empty entry") << true << "" << false;
    QTest::newRow("no code set up") << false << Code << false;
    QTest::newRow("no code set up, empty entry") << false << "" << false;
}

void tst_Device::serviceUnlock()
{
    QFETCH(bool, configured);
    QFETCH(QString, entry);
    QFETCH(bool, unlocked);

    Bench bench;
    if (configured)
        QVERIFY(ServiceSettings(servicePath(bench)).storeCode(Code, ServiceSettings::MinIterations));
    bench.connectUnit();
    for (const char* group : ServiceGroups)
        QVERIFY(bench.w<QWidget>(group)->isHidden());

    auto* edit = bench.w<QLineEdit>("lineEditService");
    k7test::LogCapture log;
    k7test::BoxAnswerer boxes;
    enter(edit, entry);
    bench.w<QPushButton>("pushButtonServicePassword")->click();
    QCOMPARE(MainWindowProbe::serviceMode(*bench.window), unlocked);
    // Without a code nothing can unlock it, and the user is told; a wrong entry is told nothing.
    QCOMPARE(boxes.count(), configured ? 0 : 1);
    if (!configured) {
        QCOMPARE(boxes.boxes().at(0).icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Service mode"));
        QCOMPARE(boxes.boxes().at(0).text,
                 QStringLiteral("Service mode cannot be unlocked: no service access code is set up on this computer."));
    }
    for (const char* group : ServiceGroups)
        QCOMPARE(bench.w<QWidget>(group)->isHidden(), !unlocked);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(log.contains("Warning: Service mode: no service access code is set up in " + servicePath(bench)), !configured);
    for (const QString& line : log.lines())
        QVERIFY2(entry.isEmpty() || !line.contains(entry), qPrintable(line));

    // The stored entry was emptied too: the button alone unlocks nothing, and ends service mode.
    boxes.clear();
    bench.w<QPushButton>("pushButtonServicePassword")->click();
    QCOMPARE(boxes.count(), configured ? 0 : 1);
    QVERIFY(!MainWindowProbe::serviceMode(*bench.window));
    for (const char* group : ServiceGroups)
        QVERIFY(bench.w<QWidget>(group)->isHidden());
}

// The code written by the set-up tool opens service mode in the window.
void tst_Device::serviceCodeFromTheTool()
{
    QProcess tool;
    tool.start(QStringLiteral(SERVICE_CODE_TOOL), {QCoreApplication::applicationDirPath()});
    QVERIFY(tool.waitForStarted());
    tool.write((Code + "\n").toUtf8());
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 0);
    const QByteArray output = tool.readAllStandardOutput() + tool.readAllStandardError();
    QVERIFY(!output.contains(Code.toUtf8()));

    Bench bench;
    QVERIFY(QFile::exists(servicePath(bench)));
    bench.connectUnit();
    enter(bench.w<QLineEdit>("lineEditService"), Code);
    bench.w<QPushButton>("pushButtonServicePassword")->click();
    QVERIFY(MainWindowProbe::serviceMode(*bench.window));
    for (const char* group : ServiceGroups)
        QVERIFY(!bench.w<QWidget>(group)->isHidden());

    // A disconnection keeps only the delete-samples group of service mode, and disables it.
    bench.device.unplug();
    QVERIFY(k7test::tickUntil(bench.app(), [&bench] { return !bench.app()->Connected(); }, 10));
    QVERIFY(!bench.w<QWidget>("groupBoxDeleteSamples")->isHidden());
    QVERIFY(!bench.w<QWidget>("groupBoxDeleteSamples")->isEnabled());
    for (const char* group : {"groupBoxSerialNumber", "groupBoxPreAmp", "groupBoxMicEq"})
        QVERIFY(bench.w<QWidget>(group)->isHidden());
}

void tst_Device::toolsRefuseACodeOfAnotherLength()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(ServiceSettings::fileName());
    // The checkout's script builds the tool first and then runs it: tst_servicesettings runs it in
    // a checkout of its own, where the build is no real one.
    for (const QString& program : {QStringLiteral(SERVICE_CODE_TOOL)}) {
        QProcess process;
        process.start(program, {target});
        QVERIFY(process.waitForStarted());
        process.write("K7-Service#\n"); // 11 characters
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(process.readAllStandardError().contains("must be exactly 12 characters long"), qPrintable(program));
        QVERIFY(!QFile::exists(target));
    }
}

// ---- Serial numbers.

void tst_Device::serialEntry_data()
{
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<QString>("before");   // accepted earlier, if not empty
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("123456") << false << "" << "123456" << true;
    QTest::newRow("123456 after another") << false << "654321" << "123456" << true;
    QTest::newRow("12345") << false << "654321" << "12345" << false;
    QTest::newRow("12a456") << false << "" << "12a456" << false;
    QTest::newRow("empty") << false << "654321" << "" << false;
    QTest::newRow("mic M123") << true << "" << "M123" << true;
    QTest::newRow("mic six characters") << true << "M777" << "AB-9 x" << true;
    QTest::newRow("mic empty") << true << "M777" << "" << true;
    QTest::newRow("mic beyond ASCII") << true << "M777" << QString::fromUtf8("M\xC3\xA9" "12") << false;
    QTest::newRow("mic beyond ASCII, none before") << true << "" << QString::fromUtf8("\xE2\x82\xAC" "1") << false;
}

void tst_Device::serialEntry()
{
    QFETCH(bool, microphone);
    QFETCH(QString, before);
    QFETCH(QString, entry);
    QFETCH(bool, accepted);

    Bench bench;
    auto& unit = bench.unit();
    bench.connectUnit();
    auto* edit = bench.w<QLineEdit>(microphone ? "lineEditSetSerialNumberMic" : "lineEditSetSerialNumber");
    auto* shown = bench.w<QLineEdit>(microphone ? "lineEditSerialNumberMic" : "lineEditSerialNumber");
    const QString unitsOwn = QString::fromStdString(microphone ? unit.micSerialNumber : unit.serialNumber);
    QCOMPARE(shown->text(), unitsOwn);
    if (!before.isEmpty())
        enter(edit, before);
    uint8_t* info = MainWindowProbe::infoWork(*bench.window);
    const uint32_t oldStamp = BcdDate::encode(QDate(2020, 1, 1));
    K7info::setDateStamp(info, oldStamp);

    const QDate today = QDate::currentDate();
    enter(edit, entry);
    const QDate after = QDate::currentDate();
    const uint8_t* buffer = microphone ? MainWindowProbe::micSerial(*bench.window)
                                       : MainWindowProbe::deviceSerial(*bench.window);
    const QByteArray inBuffer = (accepted ? entry : before).toLatin1();
    Bytes expected(8, 0);
    std::copy(inBuffer.begin(), inBuffer.end(), expected.begin());
    QCOMPARE(Bytes(buffer, buffer + 8), expected);
    const uint32_t stamp = K7info::dateStamp(info);
    if (accepted) {
        QCOMPARE(edit->text(), entry);
        QCOMPARE(shown->text(), unitsOwn);
        QVERIFY(stamp == BcdDate::encode(today) || stamp == BcdDate::encode(after));
    } else {
        QCOMPARE(edit->text(), before);
        QCOMPARE(shown->text(), before);
        QCOMPARE(stamp, oldStamp);
    }

    // The date stamp goes with the information record's write-back; the serial only with Save.
    bench.writeBackPeriod();
    QCOMPARE(K7info::dateStamp(unit.info().data()), stamp);
    QCOMPARE(QString::fromStdString(microphone ? unit.micSerialNumber : unit.serialNumber), unitsOwn);
}

// ---- Command buttons.

void tst_Device::buttonRequests_data()
{
    QTest::addColumn<QString>("entry");   // into the device serial field, then the mic's
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("boxes");

    QTest::newRow("save device serial") << "123456,M1" << "on_pushButtonSaveSerialNumber_clicked"
                                        << QStringList{"52:3132333435360000:1", "50::1"} << 0;
    QTest::newRow("save microphone serial") << "123456,M1" << "on_pushButtonSaveSerialNumberMic_clicked"
                                            << QStringList{"54:4d31000000000000:0", "53::0"} << 0;
    QTest::newRow("save device serial, none entered") << "" << "on_pushButtonSaveSerialNumber_clicked"
                                                      << QStringList{"52:0000000000000000:1", "50::1"} << 0;
    QTest::newRow("LED test") << "" << "on_pushButtonLedTest_clicked" << QStringList{"41:50:0"} << 0;
    QTest::newRow("delete samples") << "" << "on_pushButtonDeleteSamples_clicked" << QStringList{"201::0"} << 1;
    QTest::newRow("pre-amplifier") << "" << "on_pushButtonPreAmp_clicked" << QStringList{"18::1"} << 1;
    QTest::newRow("microphone sensitivity") << "" << "on_pushButtonMicSensitivity_clicked" << QStringList{"19::1"} << 1;
    QTest::newRow("debug commands") << "" << "on_pushButtonCmdDebug_clicked"
                                    << QStringList{"130::0", "131::0", "14::0", "15::0", "16::0"} << 0;
}

void tst_Device::buttonRequests()
{
    QFETCH(QString, entry);
    QFETCH(QString, slot);
    QFETCH(QStringList, requests);
    QFETCH(int, boxes);

    Bench bench;
    bench.connectUnit();
    if (!entry.isEmpty()) {
        enter(bench.w<QLineEdit>("lineEditSetSerialNumber"), entry.section(',', 0, 0));
        enter(bench.w<QLineEdit>("lineEditSetSerialNumberMic"), entry.section(',', 1, 1));
        bench.writeBackPeriod(); // the date stamp
    }
    // The unit measures what it already holds, so no write-back follows a calibration.
    bench.unit().calibratedPreAmpGain = K7param::preAmpGain(bench.unit().params().data());
    bench.unit().calibratedMicSensitivity = K7param::micSensitivity(bench.unit().params().data());
    k7test::BoxAnswerer answerer;
    std::vector<int> late;
    for (const QString& r : requests)
        late.push_back(r.section(':', 0, 0).toInt());
    QCOMPARE(queuedBy(bench, qPrintable(slot), late), requests);
    QCOMPARE(answerer.count(), boxes);

    // The unit took the numbers, and the fields show what it answered.
    if (slot == "on_pushButtonSaveSerialNumber_clicked" && !entry.isEmpty()) {
        QCOMPARE(QString::fromStdString(bench.unit().serialNumber), QStringLiteral("123456"));
        QCOMPARE(bench.w<QLineEdit>("lineEditSerialNumber")->text(), QStringLiteral("123456"));
    }
    if (slot == "on_pushButtonSaveSerialNumberMic_clicked") {
        QCOMPARE(QString::fromStdString(bench.unit().micSerialNumber), QStringLiteral("M1"));
        QCOMPARE(bench.w<QLineEdit>("lineEditSerialNumberMic")->text(), QStringLiteral("M1"));
    }
}

void tst_Device::buttonsThatCannotActWithoutAUnit_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("entry"); // the page's line edit and what is typed there first
    QTest::addColumn<QString>("told");  // the box's text; none: the button is disabled
    const QString saved = QStringLiteral("WARNING - No NLM-K7 connected\n\n"
                                         "The serial number is saved once a NLM-K7 is connected.");
    QTest::newRow("Save SerialNumber, NLM-K7") << "pushButtonSaveSerialNumber" << "lineEditSetSerialNumber,123456" << "";
    QTest::newRow("Save SerialNumber, microphone") << "pushButtonSaveSerialNumberMic" << "lineEditSetSerialNumberMic,M1"
                                                   << saved;
    QTest::newRow("Start Test") << "pushButtonLedTest" << "" << "";
    QTest::newRow("Calibrate microphone") << "pushButtonMicSensitivity" << "" << "";
    QTest::newRow("Gain Adjust") << "pushButtonPreAmp" << "" << "";
    QTest::newRow("Delete Samples") << "pushButtonDeleteSamples" << "" << "";
    QTest::newRow("Unlock service mode") << "pushButtonServicePassword" << "" << "";
    QTest::newRow("Set Date/Time") << "pushButtonRtc" << "" << "";
}

// With no unit a button that cannot act now is disabled, or says what becomes of the click. The
// microphone's number waits in the queue and reaches the unit once one is connected. The groups
// are shown as "-cal" shows them, so each click lands on a button in sight.
void tst_Device::buttonsThatCannotActWithoutAUnit()
{
    QFETCH(QString, button);
    QFETCH(QString, entry);
    QFETCH(QString, told);
    Bench bench;
    for (const char* group : {"groupBoxSerialNumber", "groupBoxPreAmp", "groupBoxMicEq", "groupBoxDeleteSamples"})
        bench.w<QWidget>(group)->setVisible(true);
    auto* b = bench.w<QPushButton>(button);
    auto* stack = bench.w<QStackedWidget>("stackedWidgetControls");
    QWidget* page = b;
    while (page->parentWidget() != stack)
        page = page->parentWidget();
    stack->setCurrentWidget(page);
    bench.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(bench.window.get()));
    QVERIFY(b->isVisible());
    if (!entry.isEmpty()) {
        auto* edit = bench.w<QLineEdit>(entry.section(',', 0, 0));
        if (edit->isEnabled())
            enter(edit, entry.section(',', 1, 1));
    }
    k7test::BoxAnswerer answerer;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (told.isEmpty()) {
        QVERIFY(!b->isEnabled());
        QCOMPARE(answerer.count(), 0);
        return;
    }
    QVERIFY(b->isEnabled());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().at(0).title, QStringLiteral("Caution"));
    QCOMPARE(answerer.boxes().at(0).text, told);
    QCOMPARE(answerer.boxes().at(0).icon, QMessageBox::Warning);
    bench.connectUnit();
    QCOMPARE(QString::fromStdString(bench.unit().micSerialNumber), entry.section(',', 1, 1));
}

// A handler in place of the desktop's browser, so the test sees what would be opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

void tst_Device::websiteButton_data()
{
    QTest::addColumn<QString>("stored");   // null: no settings file
    QTest::addColumn<bool>("browser");     // false: the desktop opens nothing, as offscreen
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("told");     // the warning box's text, %1 the settings file; empty: none
    const QString noWebAddress = "The web site address set up on this computer is no http or https address:\n\n%1";
    QTest::newRow("default") << QString() << true << "https://www.zarvo.nl" << "";
    QTest::newRow("set up") << "www.example.org/k7" << true << "http://www.example.org/k7" << "";
    QTest::newRow("a file") << "file:///etc/passwd" << true << "" << noWebAddress;
    QTest::newRow("a program") << "/usr/bin/xterm" << true << "" << noWebAddress;
    QTest::newRow("no browser") << QString() << false << ""
                                << "The web site could not be opened:\n\nhttps://www.zarvo.nl";
}

void tst_Device::websiteButton()
{
    QFETCH(QString, stored);
    QFETCH(bool, browser);
    QFETCH(QString, opened);
    QFETCH(QString, told);

    const char* const schemes[] = {"http", "https", "file", "ftp"};
    UrlCatcher catcher;
    if (browser)
        for (const char* scheme : schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    Bench bench;
    if (!stored.isNull()) {
        QSettings settings(servicePath(bench), QSettings::IniFormat);
        settings.setValue("Maker/WebSite", stored);
    }
    k7test::LogCapture log;
    k7test::BoxAnswerer boxes;
    bench.w<QPushButton>("pushButtonZarvoWebsite")->click();
    if (browser)
        for (const char* scheme : schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    QCOMPARE(catcher.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    if (browser && opened.isEmpty())
        QVERIFY(log.contains("Warning: The maker's web site address in " + servicePath(bench)
                             + " is no http or https address; nothing opened"));
    QCOMPARE(boxes.count(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QCOMPARE(boxes.boxes().at(0).icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Zarvo Website"));
        QCOMPARE(boxes.boxes().at(0).text, told.arg(servicePath(bench)));
    }
}

namespace {

QString manualBesideTheProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/nlm-k7-manual.html");
}

// Where an install puts the manual, seen from the program's folder.
QString installedManual()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/nlm-k7-configurator/nlm-k7-manual.html"));
}

} // namespace

void tst_Device::manualButton_data()
{
    QTest::addColumn<bool>("installed"); // the manual lies beside the program
    QTest::addColumn<bool>("viewer");    // false: the desktop opens nothing, as offscreen
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("told");   // the box's text; empty: none
    QTest::newRow("opened") << true << true << 0 << "";
    QTest::newRow("no viewer") << true << false << int(QMessageBox::Information)
                               << "The user manual could not be opened here. Open it in a web browser:\n\n"
                                      + manualBesideTheProgram();
    QTest::newRow("not installed") << false << false << int(QMessageBox::Warning)
                                   << "The user manual is not installed with this program. It belongs here:\n\n"
                                          + installedManual();
}

void tst_Device::manualButton()
{
    QFETCH(bool, installed);
    QFETCH(bool, viewer);
    QFETCH(int, icon);
    QFETCH(QString, told);

    QFile::remove(manualBesideTheProgram());
    if (installed)
        QVERIFY(QFile::copy(QStringLiteral(BUILT_MANUAL), manualBesideTheProgram()));
    UrlCatcher catcher;
    if (viewer)
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    Bench bench;
    k7test::BoxAnswerer boxes;
    bench.w<QPushButton>("pushButtonManual")->click();
    if (viewer)
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QFile::remove(manualBesideTheProgram());

    QCOMPARE(catcher.opened, viewer ? QList<QUrl>{QUrl::fromLocalFile(manualBesideTheProgram())} : QList<QUrl>());
    QCOMPARE(boxes.count(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QCOMPARE(int(boxes.boxes().at(0).icon), icon);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("User manual"));
        QCOMPARE(boxes.boxes().at(0).text, told);
    }
}

namespace {

// Markdown left as text on the page: what is not inside code should have become HTML.
QStringList rawMarkdown(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<code>.*?</code>"), QRegularExpression::DotMatchesEverythingOption));
    QStringList found;
    for (const char* marker : {"**", "`", "###", "](", "\n- ", "<p>- ", "<p>1. "})
        if (html.contains(QLatin1String(marker)))
            found << QString::fromLatin1(marker);
    return found;
}

// A README as small as it can be with every part the page is made from, and one part only
// builders read.
struct ManualPart {
    const char* heading;
    const char* body;
};
const ManualPart FixtureParts[] = {
    {"# NLM-K7 configurator", "The opening paragraph."},
    {"## Building without the scripts", "Builders only."},
    {"## Letting a normal user open the unit", "Install the rule:\n\n    sudo udevadm trigger"},
    {"## Using it",
     "- **Strong** item with `a**b**c` as code,\n  going on in a second line.\n- A [link](https://example.org/k7).\n\n"
     "### Steps\n\n1. First\n2. Second"},
    {"## Service mode", "Run `tools/set-service-code`."},
    {"## What the program does not do", "- Nothing more."},
};

QString fixtureReadme(const QString& without = QString())
{
    QString text;
    for (const ManualPart& part : FixtureParts)
        if (QLatin1String(part.heading) != without)
            text += QLatin1String(part.heading) + QStringLiteral("\n\n") + QLatin1String(part.body) + QStringLiteral("\n\n");
    return text;
}

struct ManualRun {
    int exitCode = -1;
    QString errors;
    QString html;     // null if no page was written
};

// The tool on the README at readmePath, writing its page into dir.
ManualRun runManual(const QString& readmePath, const QTemporaryDir& dir)
{
    ManualRun run;
    QProcess tool;
    tool.start(QStringLiteral(MANUAL_TOOL), {readmePath, dir.filePath("manual.html")});
    if (!tool.waitForFinished(60000))
        return run;
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    QFile out(dir.filePath("manual.html"));
    if (out.open(QIODevice::ReadOnly))
        run.html = QString::fromUtf8(out.readAll());
    return run;
}

ManualRun makeManual(const QString& readme)
{
    QTemporaryDir dir;
    QFile in(dir.filePath("README.md"));
    if (!in.open(QIODevice::WriteOnly) || in.write(readme.toUtf8()) < 0)
        return ManualRun();
    in.close();
    return runManual(in.fileName(), dir);
}

} // namespace

void tst_Device::manualIsTheReadmesPartForUsers_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("content");
    QTest::newRow("title") << "<h1>NLM-K7 configurator</h1>"
                           << "<p>A desktop program for the NLM-K7 sound-level display unit";
    QTest::newRow("normal user") << "<h2>Letting a normal user open the unit</h2>"
                                 << "<pre><code>sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger\n</code></pre>";
    QTest::newRow("using it") << "<h2>Using it</h2>" << "<li><strong>Backup and Restore</strong> (system page";
    QTest::newRow("service mode") << "<h2>Service mode</h2>" << "<pre><code>sudo nlm-k7-service-code\n</code></pre>";
    QTest::newRow("does not do") << "<h2>What the program does not do</h2>"
                                 << "<li>Of the eleven languages in the list only Dutch is translated.</li>";
}

// The manual the build makes is the README's part for users, as a web page.
void tst_Device::manualIsTheReadmesPartForUsers()
{
    QFETCH(QString, heading);
    QFETCH(QString, content);
    QFile page(QStringLiteral(BUILT_MANUAL));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(html.trimmed().endsWith("</html>"));
    // In the README's order: each part after the one before it.
    const QStringList headings = {"<h1>NLM-K7 configurator</h1>", "<h2>Letting a normal user open the unit</h2>",
                                  "<h2>Using it</h2>", "<h2>Service mode</h2>", "<h2>What the program does not do</h2>"};
    const int at = int(html.indexOf(heading));
    QVERIFY2(at >= 0, qPrintable(heading));
    QCOMPARE(html.count(heading), 1);
    const int next = headings.indexOf(heading) + 1 < headings.size()
                         ? int(html.indexOf(headings.at(headings.indexOf(heading) + 1)))
                         : int(html.size());
    QVERIFY(next > at);
    const int found = int(html.indexOf(content, at));
    QVERIFY2(found > at && found < next, qPrintable(content));
    // What only builders need stays in the README.
    QVERIFY(!html.contains("Building without the scripts"));
    QVERIFY(!html.contains("<h2>Translations</h2>"));
    QVERIFY(!html.contains("<h2>Commands</h2>"));
    QCOMPARE(rawMarkdown(html), QStringList());
}

// Code keeps what it says, and lists, sub-headings and links become what they are.
void tst_Device::manualRendersTheReadmesMarkdown()
{
    const ManualRun run = makeManual(fixtureReadme());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    for (const char* part :
         {"<h1>NLM-K7 configurator</h1>", "<p>The opening paragraph.</p>",
          "<li><strong>Strong</strong> item with <code>a**b**c</code> as code,\ngoing on in a second line.</li>",
          "<a href=\"https://example.org/k7\">link</a>", "<h3>Steps</h3>", "<ol>\n<li>First</li>\n<li>Second</li>\n</ol>",
          "<pre><code>sudo udevadm trigger\n</code></pre>", "<p>Run <code>tools/set-service-code</code>.</p>",
          "<li>Nothing more.</li>"})
        QVERIFY2(run.html.contains(QString::fromUtf8(part)), part);
    QVERIFY(!run.html.contains("Builders only"));
    QCOMPARE(rawMarkdown(run.html), QStringList());
}

void tst_Device::manualWithoutAPartFails_data()
{
    QTest::addColumn<QString>("readme");
    QTest::addColumn<QString>("named");
    for (const ManualPart& part : FixtureParts) {
        const QString heading = QLatin1String(part.heading);
        if (heading != "## Building without the scripts")
            QTest::newRow(part.heading) << fixtureReadme(heading) << heading;
    }
    QTest::newRow("renamed") << fixtureReadme().replace("## Using it", "## Use") << "## Using it";
    QTest::newRow("made a sub-heading") << fixtureReadme().replace("## Service mode", "### Service mode")
                                        << "## Service mode";
    QTest::newRow("made a title") << fixtureReadme().replace("## Service mode", "# Service mode")
                                  << "## Service mode";
}

// The build stops rather than make a manual without one of its parts.
void tst_Device::manualWithoutAPartFails()
{
    QFETCH(QString, readme);
    QFETCH(QString, named);
    const ManualRun run = makeManual(readme);
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.contains("\"" + named + "\""), qPrintable(run.errors));
    QVERIFY(run.html.isNull());
}

// A heading is found by its words, also where some of them are written as code.
void tst_Device::manualFindsAHeadingWithCode()
{
    const ManualRun run = makeManual(fixtureReadme().replace("## Service mode", "## `Service` mode"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    QVERIFY(run.html.contains("<h2><code>Service</code> mode</h2>\n<p>Run <code>tools/set-service-code</code>.</p>"));
}

// The page opens in the user's browser: nothing in the README may run there or lead to a script.
void tst_Device::manualLeavesOutRawHtmlAndScriptLinks()
{
    const ManualRun run = makeManual(fixtureReadme().replace(
        "- A [link](https://example.org/k7).",
        "- A [link](https://example.org/k7), a [trap](javascript:alert(1)) and <img src=x onerror=alert(2)>.\n\n"
        "<script>alert(3)</script>\n\n<div onclick=\"alert(4)\">Block</div>\n"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    QVERIFY(run.html.contains("<a href=\"https://example.org/k7\">link</a>"));
    QVERIFY(run.html.contains(">trap</a>"));
    for (const char* unsafe : {"javascript:", "<img", "onerror", "<script", "alert(", "<div", "onclick"})
        QVERIFY2(!run.html.contains(QLatin1String(unsafe), Qt::CaseInsensitive), unsafe);
}

void tst_Device::manualOfAnUnreadableReadme_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("directory") << "directory";
}

// One error that says what is wrong, not one for every part the README seems to lack.
void tst_Device::manualOfAnUnreadableReadme()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString readme = dir.filePath("README.md");
    if (kind == "directory")
        QVERIFY(QDir(dir.path()).mkdir("README.md"));
    const ManualRun run = runManual(readme, dir);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errors, "k7-manual: cannot read " + readme + "\n");
    QVERIFY(run.html.isNull());
}

QTEST_MAIN(tst_Device)
#include "tst_device.moc"
