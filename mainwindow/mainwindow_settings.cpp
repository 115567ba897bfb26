// Commits of the display, threshold, circuit-breaker, illumination, theater, summer-time,
// microphone and equaliser controls. A commit only changes the working copy K7paramWork; the
// write-back sends the record.
#include "mainwindow/mainwindow.h"

#include "mainwindow/mainwindow_widgets.h"

#include "link/capplication.h"
#include "protocol/commands.h"

#include "ui_mainwindow.h"

#include <QMessageBox>
#include <cstring>

namespace {

// The user data of item index as an int; no item gives 0.
int codeOf(const QComboBox* combo, int index)
{
    return combo->itemData(index).toInt();
}

QString levelText(uint8_t yellowRed)
{
    return QStringLiteral("%1 dB").arg(unsigned(yellowRed));
}

} // namespace

// ---- Weighting, response and Leq time of the three displays.

void MainWindow::on_comboFilter_1_currentIndexChanged(int index)
{
    // No item: the unit holds a code the list does not offer; keep it.
    if (index < 0)
        return;
    K7param::setWeighting(K7paramWork, 0, uint8_t(index));
}

void MainWindow::on_comboFilter_2_currentIndexChanged(int index)
{
    // No item: the unit holds a code the list does not offer; keep it.
    if (index < 0)
        return;
    K7param::setWeighting(K7paramWork, 1, uint8_t(index));
}

void MainWindow::on_comboFilter_3_currentIndexChanged(int index)
{
    // No item: the unit holds a code the list does not offer; keep it.
    if (index < 0)
        return;
    K7param::setWeighting(K7paramWork, 2, uint8_t(index));
}

void MainWindow::on_comboBoxResponse_1_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    K7param::setResponse(K7paramWork, 0, uint8_t(codeOf(ui->comboBoxResponse_1, index)));
}

void MainWindow::on_comboBoxResponse_2_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    K7param::setResponse(K7paramWork, 1, uint8_t(codeOf(ui->comboBoxResponse_2, index)));
}

void MainWindow::on_comboBoxResponse_3_currentIndexChanged(int index)
{
    if (index < 0)
        return;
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

// ---- Threshold pairs: pair 0..2 are the displays, 3 the LED bar. Each commit moves the
// partner's bound so the user cannot make green/yellow reach yellow/red.

void MainWindow::CommitGreenYellow(int pair, int value)
{
    if (pair < K7param::Displays)
        K7param::setGreenYellow(K7paramWork, pair, uint8_t(value));
    else
        K7param::setLedBarGreenYellow(K7paramWork, uint8_t(value));
    thresholds(ui, pair).yeRdSlider->setLimit(uint8_t(value + 1));
}

void MainWindow::CommitYellowRed(int pair, int value)
{
    if (pair < K7param::Displays)
        K7param::setYellowRed(K7paramWork, pair, uint8_t(value));
    else
        K7param::setLedBarYellowRed(K7paramWork, uint8_t(value));
    thresholds(ui, pair).grYeSlider->setLimit(uint8_t(value - 1));
    if (pair < K7param::Displays && K7param::breakerSource(K7paramWork) == pair)
        ui->lineEditSanctionLevel->setText(levelText(uint8_t(value)));
}

void MainWindow::on_horizontalSliderGrYe_1_MouseEventUp(int NewValue) { CommitGreenYellow(0, NewValue); }
void MainWindow::on_spinBoxGrYe_1_MouseUpEvent(int NewValue) { CommitGreenYellow(0, NewValue); }
void MainWindow::on_horizontalSliderYeRd_1_MouseEventUp(int NewValue) { CommitYellowRed(0, NewValue); }
void MainWindow::on_spinBoxYeRd_1_MouseUpEvent(int NewValue) { CommitYellowRed(0, NewValue); }
void MainWindow::on_horizontalSliderGrYe_2_MouseEventUp(int NewValue) { CommitGreenYellow(1, NewValue); }
void MainWindow::on_spinBoxGrYe_2_MouseUpEvent(int NewValue) { CommitGreenYellow(1, NewValue); }
void MainWindow::on_horizontalSliderYeRd_2_MouseEventUp(int NewValue) { CommitYellowRed(1, NewValue); }
void MainWindow::on_spinBoxYeRd_2_MouseUpEvent(int NewValue) { CommitYellowRed(1, NewValue); }
void MainWindow::on_horizontalSliderGrYe_3_MouseEventUp(int NewValue) { CommitGreenYellow(2, NewValue); }
void MainWindow::on_spinBoxGrYe_3_MouseUpEvent(int NewValue) { CommitGreenYellow(2, NewValue); }
void MainWindow::on_horizontalSliderYeRd_3_MouseEventUp(int NewValue) { CommitYellowRed(2, NewValue); }
void MainWindow::on_spinBoxYeRd_3_MouseUpEvent(int NewValue) { CommitYellowRed(2, NewValue); }
void MainWindow::on_horizontalSliderGrYe_4_MouseEventUp(int NewValue) { CommitGreenYellow(3, NewValue); }
void MainWindow::on_spinBoxGrYe_4_MouseUpEvent(int NewValue) { CommitGreenYellow(3, NewValue); }
void MainWindow::on_horizontalSliderYeRd_4_MouseEventUp(int NewValue) { CommitYellowRed(3, NewValue); }
void MainWindow::on_spinBoxYeRd_4_MouseUpEvent(int NewValue) { CommitYellowRed(3, NewValue); }

// ---- Circuit breaker.

void MainWindow::on_comboBoxSanction_currentIndexChanged(int index)
{
    // No item: a source code the list does not offer; keep it and leave the text.
    if (index < 0) {
        SetSanctionControlsEnabled(true);
        return;
    }
    K7param::setBreakerSource(K7paramWork, uint8_t(index));
    if (index < K7param::Displays) {
        ui->lineEditSanctionLevel->setText(levelText(K7param::yellowRed(K7paramWork, index)));
        SetSanctionControlsEnabled(true);
    } else {
        ui->lineEditSanctionLevel->setText(tr("not applicable"));
        SetSanctionControlsEnabled(false);
    }
}

void MainWindow::SetSanctionControlsEnabled(bool enabled)
{
    ui->horizontalSliderSanctionTime->setEnabled(enabled);
    ui->horizontalSliderSanctionDelay->setEnabled(enabled);
    ui->spinBoxSanctionTime->setEnabled(enabled);
    ui->spinBoxSanctionDelay->setEnabled(enabled);
}

// The unit counts these in sixteenths of a second.
void MainWindow::on_spinBoxSanctionTime_MouseUpEvent(int value)
{
    K7param::setBreakerTime(K7paramWork, uint16_t(value * 16));
}

void MainWindow::on_horizontalSliderSanctionTime_MouseUpEvent(int value)
{
    K7param::setBreakerTime(K7paramWork, uint16_t(value * 16));
}

void MainWindow::on_spinBoxSanctionDelay_MouseUpEvent(int value)
{
    K7param::setBreakerDelay(K7paramWork, uint16_t(value * 16));
}

void MainWindow::on_horizontalSliderSanctionDelay_MouseUpEvent(int value)
{
    K7param::setBreakerDelay(K7paramWork, uint16_t(value * 16));
}

// ---- Illumination: 255 is automatic by ambient light.

void MainWindow::on_checkBoxAutoAmbientLight_stateChanged(int state)
{
    if (state == Qt::Checked) {
        ui->horizontalSliderDisplayIllumination->setEnabled(false);
        K7param::setIllumination(K7paramWork, 255);
    } else {
        ui->horizontalSliderDisplayIllumination->setEnabled(true);
        K7param::setIllumination(K7paramWork, uint16_t(ui->horizontalSliderDisplayIllumination->value()));
    }
}

void MainWindow::on_horizontalSliderDisplayIllumination_MouseUpEvent(int value)
{
    K7param::setIllumination(K7paramWork, uint16_t(value));
}

void MainWindow::on_spinBoxDisplayIllumination_MouseUpEvent(int value)
{
    K7param::setIllumination(K7paramWork, uint16_t(value));
}

// ---- Microphone correction, theater mode, summer time.

void MainWindow::on_horizontalSliderMicrophoneCorrection_MouseUpEvent(int value)
{
    K7param::setMicCorrection(K7paramWork, float(value));
}

void MainWindow::on_spinBoxMicrophoneCorrection_MouseUpEvent(int value)
{
    K7param::setMicCorrection(K7paramWork, float(value));
}

void MainWindow::on_comboBoxTheaterMode_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    K7param::setTheaterMode(K7paramWork, uint8_t(ui->comboBoxTheaterMode->itemData(index).toUInt()));
}

void MainWindow::on_comboBoxDST_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    K7param::setSummerTime(K7paramWork, uint8_t(codeOf(ui->comboBoxDST, index)));
}

// ---- Equaliser: the record holds gain + 12.

void MainWindow::on_EqSlider_NewLevel(int NewValue, int index)
{
    // The index comes from the slider; one outside the bands would write beyond them.
    if (index < 0 || index >= K7param::EqBands)
        return;
    K7param::setEqBand(K7paramWork, index, uint8_t(NewValue + K7param::EqBandZero));
}

// ---- Factory defaults: the unit restores them; its status reply asks for the record again.

void MainWindow::on_pushButtonDefaultParameters_clicked()
{
    if (QMessageBox::question(this, tr("Default settings"),
                              tr("Do you want to load default settings") + QStringLiteral("?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
        != QMessageBox::Ok)
        return;
    if (Application->SendMsg(CmdFactoryParameters, nullptr, 0, true)) {
        // What was not yet sent, a restore made before the unit's record among it, gives way to
        // what the user asked for last; what is changed from now on is kept over the reset.
        FactoryResetAsked = true;
        RestoredBeforeRecord = false;
        std::memcpy(K7paramWork, K7paramShadow, K7paramSize);
    }
}
