// Clock, calibration, service mode and the identity of the unit and its microphone, with the small
// command buttons. Replies reach the entry points here through the decoder, already size-tested.
#include "mainwindow/mainwindow.h"
#include "mainwindow/servicesettings.h"

#include "link/capplication.h"
#include "protocol/bcdtime.h"
#include "protocol/commands.h"

#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t SerialSize = 8;
constexpr qint64 ClockTolerance = 10; // seconds either way

// The text's first length() bytes, zero-padded: what the unit stores as the serial number.
void fillSerial(uint8_t* buffer, const QString& text)
{
    std::memset(buffer, 0, SerialSize);
    const QByteArray bytes = text.toUtf8();
    const size_t count = std::min({size_t(text.size()), size_t(bytes.size()), SerialSize});
    std::memcpy(buffer, bytes.constData(), count);
}

QString serialText(const uint8_t* buffer)
{
    QByteArray bytes;
    for (size_t i = 0; i < SerialSize; ++i)
        if (buffer[i] != 0)
            bytes.append(char(buffer[i]));
    return QString::fromUtf8(bytes);
}

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Accepted: the buffer takes the text and the information record a new date stamp; nothing is
// sent yet. Refused: both fields show the serial accepted last again.
void takeSerialEntry(bool accepted, const QString& text, uint8_t* buffer, uint8_t* info, QLineEdit* shown,
                     QLineEdit* entry)
{
    if (!accepted) {
        const QString last = serialText(buffer);
        shown->setText(last);
        entry->setText(last);
        return;
    }
    fillSerial(buffer, text);
    K7info::setDateStamp(info, BcdDate::encode(QDate::currentDate()));
}

// A measured gain or sensitivity the unit can use: above 0, and a finite number.
bool isCalibration(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

// Title "Calibration", text "Calibration <part> <outcome>"; a failure in a critical box. None
// while the window closes: the decoder has logged the value.
void showCalibrationResult(QWidget* parent, bool closing, bool ok, const QString& calibration, const QString& part,
                           const QString& outcome)
{
    if (closing)
        return;
    const QString text = calibration + QStringLiteral(" ") + part + QStringLiteral(" ") + outcome;
    if (ok)
        QMessageBox::information(parent, calibration, text, QMessageBox::Ok);
    else
        QMessageBox::critical(parent, calibration, text, QMessageBox::Ok);
}

} // namespace

// ---- Clock.

void MainWindow::on_pushButtonRtc_clicked()
{
    uint8_t record[TimeDateRecordSize] = {};
    TimeDateRecord::fromDateTime(record, QDateTime::currentDateTime());
    Application->SendMsg(CmdSetTimeDate, record, int(sizeof record), true);
}

void MainWindow::ShowDeviceClock(const uint8_t* record)
{
    // The texts and the instant are worked out again only when the record's bytes change.
    if (!LastClock.known || std::memcmp(LastClock.record, record, TimeDateRecordSize) != 0) {
        std::memcpy(LastClock.record, record, TimeDateRecordSize);
        LastClock.known = true;
        const QTime time(TimeDateRecord::hour(record), TimeDateRecord::minute(record), TimeDateRecord::second(record));
        const QDate date(TimeDateRecord::year(record), TimeDateRecord::month(record), TimeDateRecord::day(record));
        LastClock.timeText = time.toString(QStringLiteral("hh:mm:ss"));
        LastClock.dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
        LastClock.unitUtc = TimeDateRecord::toDateTime(record).toUTC();
    }
    // A field is set only when its text changes.
    if (ui->lineEditTimeValue->text() != LastClock.timeText)
        ui->lineEditTimeValue->setText(LastClock.timeText);
    if (ui->lineEditDateValue->text() != LastClock.dateText)
        ui->lineEditDateValue->setText(LastClock.dateText);

    // Not while the window closes: the question is asked again on the next connection.
    if (ClockDeviationHandled || ClosingWriteBack)
        return;
    // Both in UTC: the same instants as in local time, without converting them on every reply.
    const qint64 deviation =
        LastClock.unitUtc.isValid() ? LastClock.unitUtc.secsTo(QDateTime::currentDateTimeUtc()) : 0;
    if (deviation <= ClockTolerance && deviation >= -ClockTolerance)
        return;

    // No default button: a stray Return must not set the unit's clock.
    QMessageBox box(QMessageBox::Information, tr("Clock deviation"),
                    tr("Deviation of time NLM-K7 more then 10 seconds compared with time of this computer.")
                        + QStringLiteral("\n\n") + tr("Do you want to correct this") + QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    const int answer = box.exec();
    if (answer == QMessageBox::Ok) {
        on_pushButtonRtc_clicked();
        ClockDeviationHandled = true;
    } else if (answer == QMessageBox::Cancel) {
        ClockDeviationHandled = true;
    }
}

// ---- Calibration.

void MainWindow::on_pushButtonPreAmp_clicked()
{
    Application->SendMsg(CmdCalibratePreAmp, nullptr, 0, true);
}

void MainWindow::on_pushButtonMicSensitivity_clicked()
{
    Application->SendMsg(CmdCalibrateMicSens, nullptr, 0, true);
}

// Only the working copy takes the value, so the next write-back step sends the whole record.
void MainWindow::PreAmpCalibrated(float gain)
{
    const bool ok = isCalibration(gain);
    if (ok)
        Change([gain](uint8_t* p) { K7param::setPreAmpGain(p, gain); });
    showCalibrationResult(this, ClosingWriteBack, ok, tr("Calibration"), tr("preamplifier"),
                          ok ? tr("succesfull") : tr("failed"));
}

void MainWindow::MicSensitivityCalibrated(float volts)
{
    const bool ok = isCalibration(volts);
    if (ok)
        Change([volts](uint8_t* p) { K7param::setMicSensitivity(p, volts); });
    showCalibrationResult(this, ClosingWriteBack, ok, tr("Calibration"), tr("microphone"),
                          ok ? tr("succesfull") : tr("failed"));
}

// ---- Service mode.

void MainWindow::on_lineEditService_editingFinished()
{
    ServiceCodeEntry = ui->lineEditService->text();
}

void MainWindow::on_pushButtonServicePassword_clicked()
{
    const ServiceSettings settings(ServiceSettings::pathBeside(IniPath));
    ServiceMode = settings.verifyCode(ServiceCodeEntry);
    // A wrong entry also ends a service mode that was on.
    const bool shown = ServiceMode || CalMode;
    ui->groupBoxDeleteSamples->setVisible(shown);
    ui->groupBoxSerialNumber->setVisible(shown);
    ui->groupBoxPreAmp->setVisible(shown);
    ui->groupBoxMicEq->setVisible(shown);
    ServiceCodeEntry.clear();
    ui->lineEditService->clear();
    if (!settings.hasCode())
        QMessageBox::warning(this, tr("Service mode"),
                             tr("Service mode cannot be unlocked: no service access code is set up on this computer")
                                 + QStringLiteral("."));
}

// ---- Serial numbers. The buffers change only on an accepted entry; the unit's replies only show.

void MainWindow::on_lineEditSetSerialNumber_editingFinished()
{
    const QString text = ui->lineEditSetSerialNumber->text();
    bool number = false;
    text.toInt(&number, 10);
    takeSerialEntry(text.size() == 6 && number, text, DeviceSerial, K7infoWork, ui->lineEditSerialNumber,
                    ui->lineEditSetSerialNumber);
}

// The unit keeps bytes, not characters: a text beyond ASCII would be cut inside a character.
void MainWindow::on_lineEditSetSerialNumberMic_editingFinished()
{
    const QString text = ui->lineEditSetSerialNumberMic->text();
    takeSerialEntry(text.size() < int(SerialSize) && isAscii(text), text, MicSerial, K7infoWork,
                    ui->lineEditSerialNumberMic, ui->lineEditSetSerialNumberMic);
}

// Each save asks again for the number just stored, so the fields show what the unit accepted.
void MainWindow::on_pushButtonSaveSerialNumber_clicked()
{
    Application->SendMsg(CmdSetSerialNumber, DeviceSerial, int(SerialSize), true);
    Application->SendMsg(CmdGetSerialNumber, nullptr, 0, true);
}

// The only save button that works without a unit: its requests wait in the link's queue, and a
// click that seemingly does nothing says so.
void MainWindow::on_pushButtonSaveSerialNumberMic_clicked()
{
    Application->SendMsg(CmdSetMicSerialNumber, MicSerial, int(SerialSize), false);
    Application->SendMsg(CmdGetMicSerialNumber, nullptr, 0, false);
    if (!Application->Connected())
        QMessageBox::warning(this, tr("Caution"),
                             tr("WARNING") + " - " + tr("No NLM-K7 connected") + "\n\n"
                                 + tr("The serial number is saved once a NLM-K7 is connected") + ".",
                             QMessageBox::Ok, QMessageBox::NoButton);
}

// ---- Command buttons.

void MainWindow::on_pushButtonLedTest_clicked()
{
    Application->SendMsg(CmdLedTest, &LedTestPattern, 1, false);
}

void MainWindow::on_pushButtonDeleteSamples_clicked()
{
    Application->SendMsg(CmdResetSampleCntr, nullptr, 0, false);
}

// The decoder logs the answers.
void MainWindow::on_pushButtonCmdDebug_clicked()
{
    for (const uint8_t cmd : {CmdGetPreAmpGain, CmdGetMicSens, CmdGetdBAsample, CmdGetdBCsample, CmdGetdBsample})
        Application->SendMsg(cmd, nullptr, 0, false);
}

void MainWindow::on_pushButtonZarvoWebsite_clicked()
{
    const ServiceSettings settings(ServiceSettings::pathBeside(IniPath));
    const QUrl url = settings.website();
    if (!url.isValid() || url.isEmpty()) {
        qWarning("The maker's web site address in %s is no http or https address; nothing opened",
                 qPrintable(settings.path()));
        QMessageBox::warning(this, tr("Zarvo Website"),
                             tr("The web site address set up on this computer is no http or https address")
                                 + ":\n\n" + QDir::toNativeSeparators(settings.path()));
        return;
    }
    if (!QDesktopServices::openUrl(url)) {
        qWarning("on_pushButtonZarvoWebsite_clicked-> the desktop could not open %s", qPrintable(url.toString()));
        QMessageBox::warning(this, tr("Zarvo Website"),
                             tr("The web site could not be opened") + ":\n\n" + url.toString());
    }
}

void MainWindow::on_pushButtonManual_clicked()
{
    // Beside the program in the build tree; with the documentation where it is installed.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString installed =
        QDir::cleanPath(programDir.filePath(QStringLiteral(K7_MANUAL_DIR_FROM_PROGRAM "/" K7_MANUAL_NAME)));
    QString manual;
    for (const QString& path : {programDir.filePath(QStringLiteral(K7_MANUAL_NAME)), installed})
        if (QFileInfo(path).isFile()) {
            manual = path;
            break;
        }
    if (manual.isEmpty()) {
        qWarning("on_pushButtonManual_clicked-> no user manual at %s", qPrintable(installed));
        QMessageBox::warning(this, tr("User manual"),
                             tr("The user manual is not installed with this program. It belongs here")
                                 + ":\n\n" + QDir::toNativeSeparators(installed));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        qWarning("on_pushButtonManual_clicked-> the desktop could not open %s", qPrintable(manual));
        QMessageBox::information(this, tr("User manual"),
                                 tr("The user manual could not be opened here. Open it in a web browser")
                                     + ":\n\n" + QDir::toNativeSeparators(manual));
    }
}
