// Commits of the display, threshold, circuit-breaker, illumination, theater, summer-time,
// microphone and equaliser controls. A commit only changes the working copy K7paramWork; the
// write-back sends the record.
#include "mainwindow/mainwindow.h"

#include "mainwindow/mainwindow_widgets.h"

#include "link/capplication.h"
#include "protocol/commands.h"

#include "ui_mainwindow.h"

#include <QMessageBox>
#include <algorithm>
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
    Change([&](uint8_t* p) { K7param::setWeighting(p, 0, uint8_t(index)); });
}

void MainWindow::on_comboFilter_2_currentIndexChanged(int index)
{
    // No item: the unit holds a code the list does not offer; keep it.
    if (index < 0)
        return;
    Change([&](uint8_t* p) { K7param::setWeighting(p, 1, uint8_t(index)); });
}

void MainWindow::on_comboFilter_3_currentIndexChanged(int index)
{
    // No item: the unit holds a code the list does not offer; keep it.
    if (index < 0)
        return;
    Change([&](uint8_t* p) { K7param::setWeighting(p, 2, uint8_t(index)); });
}

void MainWindow::on_comboBoxResponse_1_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    Change([&](uint8_t* p) { K7param::setResponse(p, 0, uint8_t(codeOf(ui->comboBoxResponse_1, index))); });
}

void MainWindow::on_comboBoxResponse_2_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    Change([&](uint8_t* p) { K7param::setResponse(p, 1, uint8_t(codeOf(ui->comboBoxResponse_2, index))); });
}

void MainWindow::on_comboBoxResponse_3_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    Change([&](uint8_t* p) { K7param::setResponse(p, 2, uint8_t(codeOf(ui->comboBoxResponse_3, index))); });
}

void MainWindow::on_spinBoxLeq_1_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setLeqTime(p, 0, uint8_t(value)); });
}

void MainWindow::on_spinBoxLeq_2_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setLeqTime(p, 1, uint8_t(value)); });
}

void MainWindow::on_spinBoxLeq_3_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setLeqTime(p, 2, uint8_t(value)); });
}

void MainWindow::on_horizontalSliderLeq_1_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setLeqTime(p, 0, uint8_t(value)); });
}

void MainWindow::on_horizontalSliderLeq_2_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setLeqTime(p, 1, uint8_t(value)); });
}

void MainWindow::on_horizontalSliderLeq_3_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setLeqTime(p, 2, uint8_t(value)); });
}

// ---- Threshold pairs: pair 0..2 are the displays, 3 the LED bar. A commit is held to the bound
// the partner sets in the working copy now, whatever bound the control showed, and moves the
// partner's bound, so green/yellow never reaches yellow/red.

namespace {

uint8_t greenYellowOf(const uint8_t* p, int pair)
{
    return pair < K7param::Displays ? K7param::greenYellow(p, pair) : K7param::ledBarGreenYellow(p);
}

uint8_t yellowRedOf(const uint8_t* p, int pair)
{
    return pair < K7param::Displays ? K7param::yellowRed(p, pair) : K7param::ledBarYellowRed(p);
}

// The value held, logged when it differs from what was committed. Before the unit's first record
// there is no bound yet: the write holds the value to the record's.
int heldTo(int value, int bound, bool below, bool known, const char* name, int pair)
{
    if (!known)
        return value;
    const int held = below ? std::min(value, bound) : std::max(value, bound);
    if (held != value)
        qDebug("KeepUnitRules-> %s %d of pair %d held at %d", name, value, pair + 1, held);
    return held;
}

} // namespace

void MainWindow::CommitGreenYellow(int pair, int value)
{
    // A click on a box the user leaves as it was holds nothing: its bound may be of a restore
    // not yet shown.
    if (!CommitIsTheUsers())
        return;
    const int held = heldTo(value, yellowRedOf(K7paramWork, pair) - 1, true, UnitRecordKnown(), "green/yellow", pair);
    if (pair < K7param::Displays)
        Change([&](uint8_t* p) { K7param::setGreenYellow(p, pair, uint8_t(held)); });
    else
        Change([&](uint8_t* p) { K7param::setLedBarGreenYellow(p, uint8_t(held)); });
    const ThresholdWidgets t = thresholds(ui, pair);
    if (held != value)
        t.grYeSlider->setValueAndLimit(uint8_t(held), uint8_t(held));
    t.yeRdSlider->setLimit(uint8_t(held + 1));
}

void MainWindow::CommitYellowRed(int pair, int value)
{
    if (!CommitIsTheUsers())
        return;
    const int held = heldTo(value, greenYellowOf(K7paramWork, pair) + 1, false, UnitRecordKnown(), "yellow/red", pair);
    if (pair < K7param::Displays)
        Change([&](uint8_t* p) { K7param::setYellowRed(p, pair, uint8_t(held)); });
    else
        Change([&](uint8_t* p) { K7param::setLedBarYellowRed(p, uint8_t(held)); });
    const ThresholdWidgets t = thresholds(ui, pair);
    if (held != value)
        t.yeRdSlider->setValueAndLimit(uint8_t(held), uint8_t(held));
    t.grYeSlider->setLimit(uint8_t(held - 1));
    if (pair < K7param::Displays && K7param::breakerSource(K7paramWork) == pair)
        ui->lineEditSanctionLevel->setText(levelText(uint8_t(held)));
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
    Change([&](uint8_t* p) { K7param::setBreakerSource(p, uint8_t(index)); });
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
    Change([&](uint8_t* p) { K7param::setBreakerTime(p, uint16_t(value * 16)); });
}

void MainWindow::on_horizontalSliderSanctionTime_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setBreakerTime(p, uint16_t(value * 16)); });
}

void MainWindow::on_spinBoxSanctionDelay_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setBreakerDelay(p, uint16_t(value * 16)); });
}

void MainWindow::on_horizontalSliderSanctionDelay_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setBreakerDelay(p, uint16_t(value * 16)); });
}

// ---- Illumination: 255 is automatic by ambient light.

void MainWindow::on_checkBoxAutoAmbientLight_stateChanged(int state)
{
    if (state == Qt::Checked) {
        ui->horizontalSliderDisplayIllumination->setEnabled(false);
        Change([&](uint8_t* p) { K7param::setIllumination(p, 255); });
    } else {
        ui->horizontalSliderDisplayIllumination->setEnabled(true);
        // Unticked by a record, the box leaves the record's brightness as it is, also one under
        // the slider's least, which the slider shows as its least.
        if (!Refreshing)
            Change([&](uint8_t* p) { K7param::setIllumination(p, uint16_t(ui->horizontalSliderDisplayIllumination->value())); });
    }
}

void MainWindow::on_horizontalSliderDisplayIllumination_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setIllumination(p, uint16_t(value)); });
}

void MainWindow::on_spinBoxDisplayIllumination_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setIllumination(p, uint16_t(value)); });
}

// ---- Microphone correction, theater mode, summer time.

void MainWindow::on_horizontalSliderMicrophoneCorrection_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setMicCorrection(p, float(value)); });
}

void MainWindow::on_spinBoxMicrophoneCorrection_MouseUpEvent(int value)
{
    Change([&](uint8_t* p) { K7param::setMicCorrection(p, float(value)); });
}

void MainWindow::on_comboBoxTheaterMode_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    Change([&](uint8_t* p) { K7param::setTheaterMode(p, uint8_t(ui->comboBoxTheaterMode->itemData(index).toUInt())); });
}

void MainWindow::on_comboBoxDST_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    Change([&](uint8_t* p) { K7param::setSummerTime(p, uint8_t(codeOf(ui->comboBoxDST, index))); });
}

// ---- Equaliser: the record holds gain + 12.

void MainWindow::on_EqSlider_NewLevel(int NewValue, int index)
{
    // The index comes from the slider; one outside the bands would write beyond them.
    if (index < 0 || index >= K7param::EqBands)
        return;
    Change([&](uint8_t* p) { K7param::setEqBand(p, index, uint8_t(NewValue + K7param::EqBandZero)); });
}

// ---- Factory defaults: the unit restores them; its status reply asks for the record again.

void MainWindow::on_pushButtonDefaultParameters_clicked()
{
    if (QMessageBox::question(this, tr("Default settings"),
                              tr("Do you want to load default settings") + QStringLiteral("?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
        != QMessageBox::Ok)
        return;
    if (!Application->SendMsg(CmdFactoryParameters, nullptr, 0, true))
        return;
    // What was not yet sent gives way to what the user asked for last, and comes back if the unit
    // refuses the reset; what is changed from now on is kept over the reset.
    if (ParamIntake != Intake::ResetRecordDue) {
        ResumeAfterReset = ParamIntake;
        ResetCarriedOut = false;
        ResetRecordAsked = false;
        // Every record asked before, still on its way or given up and maybe late, is of before
        // the reset: the first record or a write's read-back, whose request goes before this one,
        // and any other asked meanwhile.
        RecordsDueFromBeforeReset = ParamIntake == Intake::InStep ? RecordsOnTheirWay() : std::max(1, RecordsOnTheirWay());
    } else if (ResetRecordAsked) {
        // The record asked for after the last answer goes before this request as well.
        ResetRecordAsked = false;
        ++RecordsDueFromBeforeReset;
    }
    ChangesBeforeReset.push_back(UserChanges);
    UserChanges.clear();
    ParamIntake = Intake::ResetRecordDue;
    ShowRecordWithChanges();
}
