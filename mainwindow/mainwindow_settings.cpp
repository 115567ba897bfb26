// Commits of the display, threshold, circuit-breaker, illumination, theater, summer-time,
// microphone and equaliser controls. A commit only changes the working copy K7paramWork; the
// write-back sends the record.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

namespace {

// The user data of item index as an int; no item gives 0.
int codeOf(const QComboBox* combo, int index)
{
    return combo->itemData(index).toInt();
}

} // namespace

// ---- Weighting, response and Leq time of the three displays.

void MainWindow::on_comboFilter_1_currentIndexChanged(int index)
{
    K7param::setWeighting(K7paramWork, 0, uint8_t(index));
}

void MainWindow::on_comboFilter_2_currentIndexChanged(int index)
{
    K7param::setWeighting(K7paramWork, 1, uint8_t(index));
}

void MainWindow::on_comboFilter_3_currentIndexChanged(int index)
{
    K7param::setWeighting(K7paramWork, 2, uint8_t(index));
}

void MainWindow::on_comboBoxResponse_1_currentIndexChanged(int index)
{
    K7param::setResponse(K7paramWork, 0, uint8_t(codeOf(ui->comboBoxResponse_1, index)));
}

void MainWindow::on_comboBoxResponse_2_currentIndexChanged(int index)
{
    K7param::setResponse(K7paramWork, 1, uint8_t(codeOf(ui->comboBoxResponse_2, index)));
}

void MainWindow::on_comboBoxResponse_3_currentIndexChanged(int index)
{
    K7param::setResponse(K7paramWork, 2, uint8_t(codeOf(ui->comboBoxResponse_3, index)));
}

void MainWindow::on_spinBoxLeq_1_MouseUpEvent(int value)
{
    K7param::setLeqTime(K7paramWork, 0, uint8_t(value));
}

void MainWindow::on_spinBoxLeq_2_MouseUpEvent(int value)
{
    K7param::setLeqTime(K7paramWork, 1, uint8_t(value));
}

void MainWindow::on_spinBoxLeq_3_MouseUpEvent(int value)
{
    K7param::setLeqTime(K7paramWork, 2, uint8_t(value));
}

void MainWindow::on_horizontalSliderLeq_1_MouseUpEvent(int value)
{
    K7param::setLeqTime(K7paramWork, 0, uint8_t(value));
}

void MainWindow::on_horizontalSliderLeq_2_MouseUpEvent(int value)
{
    K7param::setLeqTime(K7paramWork, 1, uint8_t(value));
}

void MainWindow::on_horizontalSliderLeq_3_MouseUpEvent(int value)
{
    K7param::setLeqTime(K7paramWork, 2, uint8_t(value));
}

// ---- Still to come: the threshold pairs with their partner bounds and the sanction level text.

void MainWindow::on_horizontalSliderGrYe_1_MouseEventUp(int) {}
void MainWindow::on_spinBoxGrYe_1_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderYeRd_1_MouseEventUp(int) {}
void MainWindow::on_spinBoxYeRd_1_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderGrYe_2_MouseEventUp(int) {}
void MainWindow::on_spinBoxGrYe_2_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderYeRd_2_MouseEventUp(int) {}
void MainWindow::on_spinBoxYeRd_2_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderGrYe_3_MouseEventUp(int) {}
void MainWindow::on_spinBoxGrYe_3_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderYeRd_3_MouseEventUp(int) {}
void MainWindow::on_spinBoxYeRd_3_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderGrYe_4_MouseEventUp(int) {}
void MainWindow::on_spinBoxGrYe_4_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderYeRd_4_MouseEventUp(int) {}
void MainWindow::on_spinBoxYeRd_4_MouseUpEvent(int) {}

// ---- Still to come: circuit breaker, illumination, theater, summer time, microphone, equaliser
// and the factory defaults.

void MainWindow::on_checkBoxAutoAmbientLight_stateChanged(int) {}
void MainWindow::on_horizontalSliderDisplayIllumination_MouseUpEvent(int) {}
void MainWindow::on_spinBoxDisplayIllumination_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderMicrophoneCorrection_MouseUpEvent(int) {}
void MainWindow::on_spinBoxMicrophoneCorrection_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderSanctionDelay_MouseUpEvent(int) {}
void MainWindow::on_horizontalSliderSanctionTime_MouseUpEvent(int) {}
void MainWindow::on_comboBoxSanction_currentIndexChanged(int) {}
void MainWindow::on_spinBoxSanctionDelay_MouseUpEvent(int) {}
void MainWindow::on_spinBoxSanctionTime_MouseUpEvent(int) {}
void MainWindow::on_comboBoxDST_currentIndexChanged(int) {}
void MainWindow::on_comboBoxTheaterMode_currentIndexChanged(int) {}
void MainWindow::on_EqSlider_NewLevel(int, int) {}
void MainWindow::on_pushButtonDefaultParameters_clicked() {}
