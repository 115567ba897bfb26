// Clock, calibration, service mode and the identity of the unit and its microphone.
#include "mainwindow/mainwindow.h"

// ---- Still to come: the clock display and its question, the calibration results, the service
// mode, the serial numbers and the command buttons.

void MainWindow::ShowDeviceClock(const uint8_t*) {}
void MainWindow::PreAmpCalibrated(float) {}
void MainWindow::MicSensitivityCalibrated(float) {}

void MainWindow::on_pushButtonZarvoWebsite_clicked() {}
void MainWindow::on_pushButtonLedTest_clicked() {}
void MainWindow::on_pushButtonPreAmp_clicked() {}
void MainWindow::on_pushButtonMicSensitivity_clicked() {}
void MainWindow::on_pushButtonSaveSerialNumber_clicked() {}
void MainWindow::on_lineEditSetSerialNumber_editingFinished() {}
void MainWindow::on_pushButtonDeleteSamples_clicked() {}
void MainWindow::on_pushButtonRtc_clicked() {}
void MainWindow::on_pushButtonCmdDebug_clicked() {}
void MainWindow::on_lineEditService_editingFinished() {}
void MainWindow::on_pushButtonServicePassword_clicked() {}
void MainWindow::on_pushButtonSaveSerialNumberMic_clicked() {}
void MainWindow::on_lineEditSetSerialNumberMic_editingFinished() {}
