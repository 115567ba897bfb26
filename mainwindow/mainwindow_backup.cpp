// The settings backup file: both records to a file, the parameter record back from one. A restore
// only changes the working copy; the write-back carries it to the unit.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_widgets.h"

#include "mainwindow/filecheck.h"
#include "mainwindow/savefilename.h"
#include "mainwindow/settingsbackupfile.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <cstring>

void MainWindow::on_pushButtonSaveSettings_clicked()
{
    // Until the unit's records are in, the working copies hold nothing of this unit's: a file of
    // them would not restore, or restore another unit's settings. Said before the user picks a name.
    // So do they after a factory reset asked for, until its record is in.
    if (!UnitRecordKnown() || ParamIntake == Intake::ResetRecordDue || !InfoReceived) {
        qDebug("on_pushButtonSaveSettings_clicked-> the unit's settings have not been read yet");
        QMessageBox::critical(this, tr("Backup error"),
                              tr("Settings not saved, the unit's settings have not been read yet") + QStringLiteral("."));
        return;
    }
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
        // Held first as the write will hold it, from the user's own values: the file holds what
        // the unit gets, not a value a record held to a bound that has moved on since.
        if (KeepUnitRules())
            RefreshControls();
        // Into the working copies themselves: when the bytes change, the write-back sends them.
        uint8_t stamped[K7paramSize];
        std::memcpy(stamped, K7paramWork, K7paramSize);
        SettingsBackupFile::StampCrcs(stamped, K7infoWork);
        const uint8_t crc = K7param::crc(stamped);
        Change([crc](uint8_t* p) { K7param::setCrc(p, crc); });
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
    // Until the unit's record is in, the layout this program speaks is the one to match.
    const uint8_t unitVersion = UnitRecordKnown() ? K7param::structureVersion(K7paramShadow) : K7param::StructureVersion;
    if (refusal.isEmpty() && K7param::structureVersion(restored) != unitVersion) {
        // Another layout would put every byte in the wrong field of the unit.
        qWarning("on_pushButtonLoadSettings_clicked-> Parameter structure version %u, the unit's is %u",
                 unsigned(K7param::structureVersion(restored)), unsigned(unitVersion));
        refusal = tr("Settings not restored due to invalid structure version");
    }
    if (!refusal.isEmpty()) {
        QMessageBox::critical(this, tr("Restore error"), refusal + ".");
        return;
    }

    // The file's record is the user's latest act, all of it as it stands, whatever record comes
    // next.
    UserChanges.takeRecord(backup.param.data());
    UserChanges.layOver(K7paramWork);
    ForgetWhatTheUnitHolds();
    ShowRestoreThatSendsNothing();
    qDebug("on_pushButtonLoadSettings_clicked -> parameter structure succesfull restored");
    QMessageBox::information(this, tr("Restored settings"),
                             tr("Settings succesfull restored from file") + ": \n\n" + fileName + "\n\n"
                                 + tr("Structure version") + ": "
                                 + QString::number(K7param::structureVersion(K7paramWork)));
}
