/*
 * Turns a zero-based display or threshold-pair number into the form widgets that serve it,
 * returned by value as a small struct of pointers. Callers fetch the struct for a number and work
 * on its members, as the threshold commits do to reach both sliders of a pair. The pointers are
 * copied from the form and own nothing, so the form must exist before a call and its widgets must
 * outlive the struct.
 */
#pragma once
// The form's widgets of one display, so the set-up, the refresh and the live display walk the
// three displays (and the LED bar's threshold pair) in one loop.

#include "ui_mainwindow.h"

#include <memory>

// Filled by position in displaySettings(): leqMax and leqMin share a type, so swapping them would
// still compile.
struct DisplaySettingsWidgets {
    QComboBox* filter;
    QComboBox* response;
    st_spinbox* leqSpinBox;
    st_slider* leqSlider;
    QLabel* leqMax;
    QLabel* leqMin;
};

// Holds both thresholds because a commit on one moves the other's limit: green/yellow held at 70
// sets the limit of yeRdSlider to 71.
struct ThresholdWidgets {
    ThresholdSlider* grYeSlider;
    st_spinbox* grYeSpinBox;
    QLabel* grYeMax;
    QLabel* grYeMin;
    ThresholdSlider* yeRdSlider;
    st_spinbox* yeRdSpinBox;
    QLabel* yeRdMax;
    QLabel* yeRdMin;
};

// The four labels share a type, so reordering them needs the same change in each initialiser of
// liveDisplay().
struct LiveDisplayWidgets {
    QLCDNumber* level;
    QLabel* weighting;
    QLabel* leqCaption;
    QLabel* secondsLamp;
    QLabel* minutesLamp;
    QLCDNumber* leq;
};

// display 0..2
inline DisplaySettingsWidgets displaySettings(const std::unique_ptr<Ui_MainWindow>& ui, int display)
{
    // Display numbers start at 0, widget names at 1: display 1 gives comboFilter_2.
    switch (display) {
    case 0:
        return {ui->comboFilter_1, ui->comboBoxResponse_1, ui->spinBoxLeq_1, ui->horizontalSliderLeq_1,
                ui->labelMaxLeq_1, ui->labelMinLeq_1};
    case 1:
        return {ui->comboFilter_2, ui->comboBoxResponse_2, ui->spinBoxLeq_2, ui->horizontalSliderLeq_2,
                ui->labelMaxLeq_2, ui->labelMinLeq_2};
    default:
        return {ui->comboFilter_3, ui->comboBoxResponse_3, ui->spinBoxLeq_3, ui->horizontalSliderLeq_3,
                ui->labelMaxLeq_3, ui->labelMinLeq_3};
    }
}

// pair 0..2 the displays, 3 the LED bar
inline ThresholdWidgets thresholds(const std::unique_ptr<Ui_MainWindow>& ui, int pair)
{
    switch (pair) {
    case 0:
        return {ui->horizontalSliderGrYe_1, ui->spinBoxGrYe_1, ui->labelMaxGrYe_1, ui->labelMinGrYe_1,
                ui->horizontalSliderYeRd_1, ui->spinBoxYeRd_1, ui->labelMaxYeRd_1, ui->labelMinYeRd_1};
    case 1:
        return {ui->horizontalSliderGrYe_2, ui->spinBoxGrYe_2, ui->labelMaxGrYe_2, ui->labelMinGrYe_2,
                ui->horizontalSliderYeRd_2, ui->spinBoxYeRd_2, ui->labelMaxYeRd_2, ui->labelMinYeRd_2};
    case 2:
        return {ui->horizontalSliderGrYe_3, ui->spinBoxGrYe_3, ui->labelMaxGrYe_3, ui->labelMinGrYe_3,
                ui->horizontalSliderYeRd_3, ui->spinBoxYeRd_3, ui->labelMaxYeRd_3, ui->labelMinYeRd_3};
    // Pair 3 lands here, as does any number without a case of its own.
    default:
        return {ui->horizontalSliderGrYe_4, ui->spinBoxGrYe_4, ui->labelMaxGrYe_4, ui->labelMinGrYe_4,
                ui->horizontalSliderYeRd_4, ui->spinBoxYeRd_4, ui->labelMaxYeRd_4, ui->labelMinYeRd_4};
    }
}

// display 0..2: top, bottom left, bottom right
inline LiveDisplayWidgets liveDisplay(const std::unique_ptr<Ui_MainWindow>& ui, int display)
{
    switch (display) {
    case 0:
        return {ui->lcdNumberTopDisplay, ui->labelTopDisplayFilter, ui->labelTopLeq, ui->labelTopLeqSec,
                ui->labelTopLeqMin, ui->lcdDisplayTopLeq};
    case 1:
        return {ui->lcdNumberBottomLeftDisplay, ui->labelBottomLeftDisplayFilter, ui->labelBottomLeftLeq,
                ui->labelBottomLeftLeqSec, ui->labelBottomLeftLeqMin, ui->lcdDisplayBottomLeftLeq};
    // Display 2, and the fallback that gives every path a return value.
    default:
        return {ui->lcdNumberBottomRightDisplay, ui->labelBottomRightDisplayFilter, ui->labelBottomRightLeq,
                ui->labelBottomRightLeqSec, ui->labelBottomRightLeqMin, ui->lcdDisplayBottomRightLeq};
    }
}
