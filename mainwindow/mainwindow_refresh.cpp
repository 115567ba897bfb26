// The controls set from a received parameter record. Sliders and spin boxes commit only on the
// user's release, so setting them writes nothing back; the combo boxes and the auto-light box run
// their commit slots, which store the same code again. A value the user is still entering is not
// in the working copy yet, so the refresh leaves that control and its partner as they are.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_widgets.h"

#include "widgets/commitfilter.h"
#include "widgets/uicontrols.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncated toward zero; a value no control can show (not a number, huge) must not reach an
// int conversion, which would be undefined.
int wholeDecibels(float value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, -1000.0f, 1000.0f));
}

} // namespace

bool MainWindow::EditInProgress::keptOver(const QWidget* w, int64_t value) const
{
    if (!keeps(w))
        return false;
    if (auto* edited = dynamic_cast<CommitFilter::Control*>(control))
        edited->SettleUnder(value);
    return true;
}

void MainWindow::RefreshControls()
{
    const uint8_t* p = K7paramWork;
    Refreshing = true;
    // The window's own focus widget, so that a control turned in a window that is not active counts.
    QWidget* focused = focusWidget();
    auto* focusedControl = dynamic_cast<CommitFilter::Control*>(focused);
    if (focusedControl && focusedControl->EditPending())
        KeptEdit = {focused, UIControls::PartnerOf(focused)};
    const auto shows = [this](const QWidget* w, int64_t value) { return !KeptEdit.keptOver(w, value); };
    const auto show = [&](auto* w, int value) {
        if (shows(w, value))
            w->setValue(value);
    };
    // A kept threshold still takes its bound from the record, for the check when it is left.
    const auto setThreshold = [&](ThresholdSlider* slider, uint8_t value, uint8_t limit) {
        if (shows(slider, value))
            slider->setValueAndLimit(value, limit);
        else
            slider->setLimit(limit);
    };

    for (int d = 0; d < K7param::Displays; ++d)
        displaySettings(ui, d).filter->setCurrentIndex(K7param::weighting(p, d));
    for (int d = 0; d < K7param::Displays; ++d) {
        QComboBox* response = displaySettings(ui, d).response;
        response->setCurrentIndex(
            response->findData(int(K7param::response(p, d)), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    for (int d = 0; d < K7param::Displays; ++d) {
        const DisplaySettingsWidgets w = displaySettings(ui, d);
        show(w.leqSpinBox, K7param::leqTime(p, d));
        const QString unit = K7param::response(p, d) == ResponseMode::LeqMinutes ? tr("min") : tr("sec");
        UIControls::SetRangeLabels(w.leqMax, w.leqMin, 60, 1, QString(), unit);
    }
    for (int d = 0; d < K7param::Displays; ++d) {
        const ThresholdWidgets t = thresholds(ui, d);
        const uint8_t greenYellow = K7param::greenYellow(p, d);
        const uint8_t yellowRed = K7param::yellowRed(p, d);
        setThreshold(t.yeRdSlider, yellowRed, uint8_t(greenYellow + 1));
        setThreshold(t.grYeSlider, greenYellow, uint8_t(yellowRed - 1));
    }
    const ThresholdWidgets bar = thresholds(ui, 3);
    setThreshold(bar.yeRdSlider, K7param::ledBarYellowRed(p), uint8_t(K7param::ledBarGreenYellow(p) + 1));
    setThreshold(bar.grYeSlider, K7param::ledBarGreenYellow(p), uint8_t(K7param::ledBarYellowRed(p) - 1));

    // No selection (index -1) shows the last slot.
    on_comboBoxSelectTimeSlot_currentIndexChanged(
        std::min<int>(uint8_t(ui->comboBoxSelectTimeSlot->currentIndex()), K7param::TimeSlotsUsed - 1));

    show(ui->spinBoxSanctionTime, K7param::breakerTime(p) >> 4);
    show(ui->spinBoxSanctionDelay, K7param::breakerDelay(p) >> 4);
    ui->comboBoxSanction->setCurrentIndex(K7param::breakerSource(p));
    // An unchanged source runs no commit, yet its threshold may have changed (factory defaults,
    // a restore): the level text must not go stale.
    if (K7param::breakerSource(p) < K7param::Displays)
        ui->lineEditSanctionLevel->setText(
            QStringLiteral("%1 dB").arg(unsigned(K7param::yellowRed(p, K7param::breakerSource(p)))));

    const int correction = wholeDecibels(K7param::micCorrection(p));
    if (shows(ui->spinBoxMicrophoneCorrection, correction)) {
        ui->spinBoxMicrophoneCorrection->setValue(correction);
        ui->horizontalSliderMicrophoneCorrection->setValue(correction);
    }

    const uint16_t illumination = K7param::illumination(p);
    if (illumination <= 100) {
        show(ui->horizontalSliderDisplayIllumination, illumination);
        ui->checkBoxAutoAmbientLight->setChecked(false);
    } else {
        ui->checkBoxAutoAmbientLight->setChecked(true);
    }

    ui->comboBoxTheaterMode->setCurrentIndex(K7param::theaterMode(p));
    ui->comboBoxDST->setCurrentIndex(
        ui->comboBoxDST->findData(int(K7param::summerTime(p)), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));

    for (int band = 0; band < K7param::EqBands; ++band)
        show(EqSliders[band], int(K7param::eqBand(p, band)) - K7param::EqBandZero);

    // A focused control the user had not changed shows the record now: that is no edit of theirs.
    if (focusedControl && !KeptEdit.control)
        focusedControl->SettleEdit();
    KeptEdit = {};
    Refreshing = false;
}
