// The firmware group: the group is locked while the bootloader link runs an update.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

void MainWindow::UpdateStarted()
{
    ui->groupBoxFirmware->setEnabled(false);
}

void MainWindow::UpdateFinished()
{
    ui->groupBoxFirmware->setEnabled(true);
    ui->progressBarFirmwareUpdate->setValue(0);
}

// ---- Still to come: the file choice, the start of an update and the restart of the unit.

void MainWindow::on_pushButtonLoadHexFile_clicked() {}
void MainWindow::on_pushButtonUpdateFirmware_clicked() {}
void MainWindow::on_pusbhButtonReboot_clicked() {}
