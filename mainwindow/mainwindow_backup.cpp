// The settings backup file: both records to a file, the parameter record back from one. A restore
// only changes the working copy; the write-back carries it to the unit.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_widgets.h"

#include "mainwindow/filecheck.h"
#include "mainwindow/savefilename.h"
#include "mainwindow/settingsbackupfile.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <cstring>

namespace {

std::vector<int> codesOf(const QComboBox* combo)
{
    std::vector<int> codes;
    for (int i = 0; i < combo->count(); ++i)
        codes.push_back(combo->itemData(i).toInt());
    return codes;
}

template <typename Widget>
SettingsBackupFile::Range rangeOf(const Widget* widget)
{
    return {widget->minimum(), widget->maximum()};
}

// The name of a field a restore refuses, as the user knows it from the pages.
QString fieldName(const SettingsBackupFile::Field& field, const QLocale& locale)
{
    using Field = SettingsBackupFile::Field;
    const int index = field.index;
    const int slot = field.slot;
    const int display = field.display;
    const QString pair = index < K7param::Displays ? MainWindow::tr("display %1").arg(index + 1) : MainWindow::tr("LED bar");
    switch (field.kind) {
    case Field::None:
        break;
    case Field::Illumination:
        return MainWindow::tr("display illumination");
    case Field::PreAmpGain:
        return MainWindow::tr("pre-amplifier gain");
    case Field::MicSensitivity:
        return MainWindow::tr("microphone sensitivity");
    case Field::MicCorrection:
        return MainWindow::tr("microphone correction");
    case Field::Weighting:
        return pair + ", " + MainWindow::tr("weighting");
    case Field::LeqTime:
        return pair + ", " + MainWindow::tr("Leq time");
    case Field::Response:
        return pair + ", " + MainWindow::tr("response");
    case Field::GreenYellow:
        return pair + ", " + MainWindow::tr("Green/Yellow threshold");
    case Field::YellowRed:
        return pair + ", " + MainWindow::tr("Yellow/Red threshold");
    case Field::TimeSlotStart:
        return MainWindow::tr("time slot %1 of %2, start").arg(slot + 1).arg(locale.standaloneDayName(index + 1));
    case Field::LevelCorrection:
        return MainWindow::tr("time slot %1 of %2, correction of display %3")
            .arg(slot + 1)
            .arg(locale.standaloneDayName(index + 1))
            .arg(display + 1);
    case Field::BreakerDelay:
        return MainWindow::tr("circuit breaker delay");
    case Field::BreakerTime:
        return MainWindow::tr("circuit breaker time");
    case Field::BreakerSource:
        return MainWindow::tr("circuit breaker source");
    case Field::SummerTime:
        return MainWindow::tr("summer time");
    case Field::TheaterMode:
        return MainWindow::tr("theater mode");
    case Field::EqBand:
        return MainWindow::tr("equaliser band %1").arg(index + 1);
    }
    return QString();
}

} // namespace

void MainWindow::on_pushButtonSaveSettings_clicked()
{
    // Opens in a folder of the user's with no name filled in; a name without a suffix is saved
    // as a settings file, so the restore's list shows it.
    const QString fileName = AskSaveFileName(this, tr("Save settings file"), UserFilesFolder(),
                                             tr("Settings file") + QStringLiteral(" (*.s89)"), QStringLiteral("s89"));
    if (fileName.isEmpty()) {
        qDebug("on_pushButtonSaveSettings_clicked-> no file selected");
        return;
    }

    // Takes the old file's place only once complete, so a failed save leaves the old one as it was.
    QSaveFile file(fileName);
    bool saved = false;
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug("on_pushButtonSaveSettings_clicked-> could not open settings file for writing");
    } else {
        // Into the working copies themselves: when the bytes change, the write-back sends them.
        SettingsBackupFile::StampCrcs(K7paramWork, K7infoWork);
        qDebug("on_pushButtonSaveSettings_clicked->  crc: 0x%02hx", ushort(K7param::crc(K7paramWork)));
        const QByteArray bytes = SettingsBackupFile::Encode(K7paramWork, K7infoWork);
        // A full disk may show only in the flush, and commit would put the cut file in place
        // regardless: flushed first, a failure leaves the temporary file to be dropped.
        saved = file.write(bytes) == bytes.size() && file.flush() && file.commit();
        if (!saved)
            qDebug("on_pushButtonSaveSettings_clicked-> could not write settings file");
    }
    if (!saved)
        QMessageBox::critical(this, tr("Backup error"),
                              tr("Settings not saved, the file could not be written") + ":\n\n" + fileName);
}

void MainWindow::on_pushButtonLoadSettings_clicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open settings file"), QStringLiteral("*.s89"),
                                                          tr("Settings file") + QStringLiteral(" (*.s89)"));
    if (fileName.isEmpty()) {
        qDebug("on_pushButtonLoadSettings_clicked-> no file selected");
        return;
    }
    // The user chose the file: one that cannot be read is told, whatever the reason.
    const auto cannotBeRead = [&] {
        QMessageBox::critical(this, tr("Restore error"),
                              tr("Settings not restored, the file cannot be read") + ":\n\n" + fileName);
    };
    // Opening a FIFO for reading would wait for a writer for ever, with the window frozen.
    if (FileCheck::inspect(fileName) == FileCheck::Result::NotRegular) {
        qWarning("on_pushButtonLoadSettings_clicked-> %s is not a regular file, not opened", qPrintable(fileName));
        cannotBeRead();
        return;
    }
    QFile file(fileName);
    // No permission, or gone meanwhile.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("on_pushButtonLoadSettings_clicked-> could not open settings file for reading");
        cannotBeRead();
        return;
    }
    const QByteArray bytes = file.read(SettingsBackupFile::RestoreSize);
    file.close();
    const SettingsBackupFile backup = SettingsBackupFile::Decode(bytes);

    if (backup.check == SettingsBackupFile::Valid || backup.check == SettingsBackupFile::CrcFault)
        qDebug("on_pushButtonLoadSettings_clicked->  crc: 0x%02hx", ushort(backup.computedCrc));
    QString refusal;
    switch (backup.check) {
    case SettingsBackupFile::Valid:
        break;
    case SettingsBackupFile::TooShort:
        qWarning("on_pushButtonLoadSettings_clicked-> File too short, bytes read: %d", int(bytes.size()));
        refusal = tr("Settings not restored, file is too short");
        break;
    case SettingsBackupFile::NoMagic:
        qWarning("on_pushButtonLoadSettings_clicked-> Magic number invalid");
        refusal = tr("Settings not restored, no magic number detected");
        break;
    case SettingsBackupFile::NewerFormat:
        qWarning("on_pushButtonLoadSettings_clicked-> Data is from a newer version");
        refusal = tr("Settings not restored, file has newer structure version");
        break;
    case SettingsBackupFile::WrongVersion:
        qWarning("on_pushButtonLoadSettings_clicked-> Wrong typeParamData version");
        refusal = tr("Settings not restored due to invalid structure version");
        break;
    case SettingsBackupFile::CrcFault:
        qWarning("on_pushButtonLoadSettings_clicked-> CRC error in parameter structure detected, crc file: 0x%02hx",
                 ushort(K7param::crc(backup.param.data())));
        refusal = tr("Settings not restored due to crc fault");
        break;
    }
    const uint8_t* const restored = backup.param.data();
    if (refusal.isEmpty() && K7param::structureVersion(restored) != K7param::structureVersion(K7paramShadow)) {
        // Another layout would put every byte in the wrong field of the unit.
        qWarning("on_pushButtonLoadSettings_clicked-> Parameter structure version %u, the unit's is %u",
                 unsigned(K7param::structureVersion(restored)), unsigned(K7param::structureVersion(K7paramShadow)));
        refusal = tr("Settings not restored due to invalid structure version");
    }
    if (refusal.isEmpty()) {
        SettingsBackupFile::ControlLimits limits;
        for (int d = 0; d < K7param::Displays; ++d) {
            const DisplaySettingsWidgets w = displaySettings(ui, d);
            limits.weightings[d] = codesOf(w.filter);
            limits.responses[d] = codesOf(w.response);
            limits.leqTime[d] = rangeOf(w.leqSpinBox);
        }
        for (int pair = 0; pair <= K7param::Displays; ++pair) {
            const ThresholdWidgets t = thresholds(ui, pair);
            limits.greenYellow[pair] = rangeOf(t.grYeSpinBox);
            limits.yellowRed[pair] = rangeOf(t.yeRdSpinBox);
        }
        limits.illumination = rangeOf(ui->spinBoxDisplayIllumination);
        limits.micCorrection = rangeOf(ui->spinBoxMicrophoneCorrection);
        limits.levelCorrection = rangeOf(TimeSlotCorrection[0][0]);
        limits.breakerDelaySeconds = rangeOf(ui->spinBoxSanctionDelay);
        limits.breakerTimeSeconds = rangeOf(ui->spinBoxSanctionTime);
        limits.breakerSources = codesOf(ui->comboBoxSanction);
        limits.summerTimes = codesOf(ui->comboBoxDST);
        limits.theaterModes = codesOf(ui->comboBoxTheaterMode);
        limits.eqGain = rangeOf(EqSliders[0]);
        const SettingsBackupFile::Field bad = SettingsBackupFile::FirstFieldNoControlSets(restored, limits);
        if (bad.kind != SettingsBackupFile::Field::None) {
            const QString name = fieldName(bad, Locale);
            qWarning("on_pushButtonLoadSettings_clicked-> Value out of range: %s", qPrintable(name));
            refusal = tr("Settings not restored, a value is out of range") + ": " + name;
        }
    }
    if (!refusal.isEmpty()) {
        QMessageBox::critical(this, tr("Restore error"), refusal + ".");
        return;
    }

    std::memcpy(K7paramWork, backup.param.data(), K7paramSize);
    qDebug("on_pushButtonLoadSettings_clicked -> parameter structure succesfull restored");
    QMessageBox::information(this, tr("Restored settings"),
                             tr("Settings succesfull restored from file") + ": \n\n" + fileName + "\n\n"
                                 + tr("Structure version") + ": "
                                 + QString::number(K7param::structureVersion(K7paramWork)));
}
