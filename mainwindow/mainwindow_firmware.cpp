// The firmware group: the HEX file, the start of an update, the restart of the unit. The group is
// locked while the bootloader link runs an update.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "link/firmwareimage.h"
#include "protocol/commands.h"

#include "ui_mainwindow.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

QString hexAddress(uint32_t address)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(address, 8, 16, QLatin1Char('0')).toUpper();
}

// What is wrong with the file itself, so the user does not look for the fault elsewhere.
QString refusalText(const FirmwareImage::Refusal& refusal)
{
    using R = FirmwareImage::Refusal;
    switch (refusal.kind) {
    case R::None:
        break;
    case R::CannotOpen:
        return MainWindow::tr("The file could not be opened.");
    case R::DamagedRecord:
        return MainWindow::tr("The file is damaged: line %1 is no valid HEX record.").arg(refusal.line);
    case R::NoEndRecord:
        return MainWindow::tr("The file has no end record; it may have been cut short.");
    case R::NoData:
        return MainWindow::tr("The file holds no firmware data.");
    case R::TooShort:
        return MainWindow::tr(
            "The firmware in the file is incomplete: it does not fill the application area of the unit.");
    case R::OutsideApplicationArea:
        return MainWindow::tr("The file holds data at address %1, outside the application area of the unit.")
            .arg(hexAddress(refusal.address));
    case R::Overlap:
        return MainWindow::tr("The file holds data for address %1 twice.").arg(hexAddress(refusal.address));
    case R::FileTooLarge:
        return MainWindow::tr("The file is too large to be a firmware file of this unit.");
    case R::ImageTooLarge:
        return MainWindow::tr("The file holds more data than the flash of the unit can take.");
    }
    return QString();
}

} // namespace

void MainWindow::UpdateStarted()
{
    ui->groupBoxFirmware->setEnabled(false);
}

void MainWindow::UpdateFinished()
{
    // The group follows the connection: an update given up because the bootloader never came may
    // leave no unit at all.
    ui->groupBoxFirmware->setEnabled(Application->Connected() || Bootloader->Connected());
    ui->progressBarFirmwareUpdate->setValue(0);
}

void MainWindow::on_pushButtonLoadHexFile_clicked()
{
    // A cancelled dialog gives an empty name, which empties the field.
    ui->lineEditHexFileName->setText(QFileDialog::getOpenFileName(
        this, tr("Open Hex File"), QStringLiteral("*.hex"), tr("Hex file (*.hex);;All Files (*)"), nullptr,
        QFileDialog::Options()));
}

void MainWindow::on_pushButtonUpdateFirmware_clicked()
{
    // Read and prepared on every press, so a file changed on disk is taken as it now is.
    const QString fileName = ui->lineEditHexFileName->text();
    if (!Bootloader->OpenFile(fileName)) {
        QString text = tr("WARNING") + " - " + tr("No firmware file loaded") + "\n\n"
                       + tr("Make sure to select a firmware file (*.hex) first") + ".";
        // With no file chosen yet, the request to choose one says it all.
        if (!fileName.isEmpty())
            text += "\n\n" + refusalText(Bootloader->LastRefusal());
        QMessageBox::warning(this, tr("Caution"), text, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }

    if (Bootloader->Connected()) {
        Bootloader->StartUpdate();
    } else if (Application->Connected()) {
        // The unit restarts into its bootloader; the link begins once a rescan has opened it.
        Application->SendMsg(CmdStartBootloader, nullptr, 0, false);
        Bootloader->StartUpdate();
    } else {
        QMessageBox::critical(this, tr("Caution"),
                              tr("WARNING") + " - " + tr("No NLM-K7 connected") + "\n\n"
                                  + tr("Update is cancelled make sure to connect a NLM-K7 display first") + ".",
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void MainWindow::on_pusbhButtonReboot_clicked()
{
    if (Application->Connected())
        Application->SendMsg(CmdReboot, nullptr, 0, false);
    else if (Bootloader->Connected())
        Bootloader->UsbWrite(CmdReboot, 0, 0, nullptr, 0);
}
