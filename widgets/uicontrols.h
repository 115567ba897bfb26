#pragma once
// The vocabularies of the form's combo boxes and the joining of a slider with its spin box.
// Each combo item carries the code that the main window writes into the parameter record as its
// user data. Texts are translated in the context "UIControls".
//
// Every operation depends on nothing but its arguments and the installed translation, so they are
// static: the language switch re-texts the combo boxes before any UIControls object exists.

#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;
class QSlider;
class QSpinBox;
class ThresholdSlider;

class UIControls : public QObject {
    Q_OBJECT

public:
    explicit UIControls(QObject* parent = nullptr);

    // Enabled (1), Disabled (0). Empties the combo first.
    static void InitEnabledCombo(QComboBox* combo);
    // A-weighted, C-weighted, Unweighted; codes equal to the index. Empties the combo first.
    static void InitFilterCombo(QComboBox* combo);
    // Slow (16), Fast (10), Leq sec (254), Leq min (255). Empties the combo first.
    static void InitResponseCombo(QComboBox* combo);
    // Time Slot 1 to 3; codes equal to the index. Appends to what the combo holds.
    static void InitTimeSlotCombo(QComboBox* combo);
    // Disabled, Orange Display, Red Display (0 to 2). Empties the combo first.
    static void InitTheaterCombo(QComboBox* combo);
    // Display 1 to 3, Disabled; codes equal to the index. Appends to what the combo holds.
    static void InitDisplayCombo(QComboBox* combo);

    // Re-text the items in place after a change of language: codes, count and current index stay,
    // rows that the combo does not hold are skipped.
    static void RetranslateEnabledCombo(QComboBox* combo);
    static void RetranslateFilterCombo(QComboBox* combo);
    static void RetranslateResponseCombo(QComboBox* combo);
    static void RetranslateTimeSlotCombo(QComboBox* combo);
    static void RetranslateTheaterCombo(QComboBox* combo);
    static void RetranslateDisplayCombo(QComboBox* combo);

    // Range min..max on both widgets, both at the minimum, each following the other; labels written.
    static void SetupRange(QSlider* slider, QSpinBox* spinBox, QLabel* maxLabel, QLabel* minLabel,
                           int max, int min, const QString& prefix, const QString& suffix);
    // A threshold pair: the slider's limit is an upper bound (green/yellow) or a lower bound
    // (yellow/red); the spin box goes through the slider's bound check. The slider's value is left
    // to the range's clamping.
    static void SetupGrYeRange(ThresholdSlider* slider, QSpinBox* spinBox, QLabel* maxLabel,
                               QLabel* minLabel, int max, int min, const QString& prefix,
                               const QString& suffix);
    static void SetupYeRdRange(ThresholdSlider* slider, QSpinBox* spinBox, QLabel* maxLabel,
                               QLabel* minLabel, int max, int min, const QString& prefix,
                               const QString& suffix);

    // The widget joined to this one by one of the set-ups above, or none.
    static QWidget* PartnerOf(const QWidget* widget);

    // prefix + number + suffix; a negative minimum drops the prefix so "+" never stands before "-".
    static void SetRangeLabels(QLabel* maxLabel, QLabel* minLabel, int max, int min,
                               const QString& prefix, const QString& suffix);
    static void SetGrYeRangeLabels(QLabel* maxLabel, QLabel* minLabel, int max, int min,
                                   const QString& prefix, const QString& suffix);
    static void SetYeRdRangeLabels(QLabel* maxLabel, QLabel* minLabel, int max, int min,
                                   const QString& prefix, const QString& suffix);
};
