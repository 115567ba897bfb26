/*
 * Fills combo boxes from fixed tables of text and code, and joins a slider with a spin box so that
 * a change of one reaches the other. The same table serves filling and later re-texting, so a
 * language change touches the item texts and leaves the stored codes alone. Joining sets the
 * ranges first, then connects the signals, then records each widget as the other's partner and
 * writes the range labels. Combo, label, slider and spin box arguments of these set-ups may be
 * null; the part concerned is then skipped.
 */
#include "widgets/uicontrols.h"

#include "protocol/records.h"
#include "widgets/thresholdslider.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

namespace {

// One combo item: its text, built from separately translated words at the moment it is asked
// for, and the code stored as the item's user data. Pieces such as " 1" are not translated.
struct Row {
    // A function, not a finished string: the tables are built at static initialisation, before a
    // translator can be installed, and the same row must give a new text after each language
    // change.
    QString (*text)();
    int code;
};

// The length is part of the type, so fill and retext deduce it from the table. It must equal the
// number of rows written, since a missing row would leave a null text function that gets called.
template <size_t N>
using Vocabulary = Row[N];

// The code is not the index here: item 0 carries 1 and item 1 carries 0, so a choice has to be
// read from the user data.
const Vocabulary<2> enabledRows = {
    {[] { return UIControls::tr("Enabled"); }, 1},
    {[] { return UIControls::tr("Disabled"); }, 0},
};

const Vocabulary<3> filterRows = {
    {[] { return UIControls::tr("A-weighted"); }, Weighting::A},
    {[] { return UIControls::tr("C-weighted"); }, Weighting::C},
    {[] { return UIControls::tr("Unweighted"); }, Weighting::Unweighted},
};

// The space after "Leq" belongs to the translated source text, so a translation has to keep it for
// the joined words to stay apart.
const Vocabulary<4> responseRows = {
    {[] { return UIControls::tr("Slow"); }, ResponseMode::Slow},
    {[] { return UIControls::tr("Fast"); }, ResponseMode::Fast},
    {[] { return UIControls::tr("Leq ") + UIControls::tr("sec"); }, ResponseMode::LeqSeconds},
    {[] { return UIControls::tr("Leq ") + UIControls::tr("min"); }, ResponseMode::LeqMinutes},
};

const Vocabulary<3> timeSlotRows = {
    {[] { return UIControls::tr("Time Slot") + QStringLiteral(" 1"); }, 0},
    {[] { return UIControls::tr("Time Slot") + QStringLiteral(" 2"); }, 1},
    {[] { return UIControls::tr("Time Slot") + QStringLiteral(" 3"); }, 2},
};

// Colour first, each word translated on its own.
const Vocabulary<3> theaterRows = {
    {[] { return UIControls::tr("Disabled"); }, TheaterMode::Off},
    {[] { return UIControls::tr("Orange") + QStringLiteral(" ") + UIControls::tr("Display"); },
     TheaterMode::DisplayOrange},
    {[] { return UIControls::tr("Red") + QStringLiteral(" ") + UIControls::tr("Display"); },
     TheaterMode::DisplayRed},
};

const Vocabulary<4> displayRows = {
    {[] { return UIControls::tr("Display") + QStringLiteral(" 1"); }, SanctionSource::Display1},
    {[] { return UIControls::tr("Display") + QStringLiteral(" 2"); }, SanctionSource::Display2},
    {[] { return UIControls::tr("Display") + QStringLiteral(" 3"); }, SanctionSource::Display3},
    {[] { return UIControls::tr("Disabled"); }, SanctionSource::Disabled},
};

// Without emptyFirst the rows go behind whatever the combo holds, so filling an empty combo twice
// with three rows leaves six items.
template <size_t N>
void fill(QComboBox* combo, const Vocabulary<N>& rows, bool emptyFirst)
{
    if (!combo)
        return;
    // Clearing also drops the selection, and the first item added to an emptied combo becomes
    // current, so a stored choice has to be selected after filling.
    if (emptyFirst)
        combo->clear();
    for (const Row& row : rows)
        combo->addItem(row.text(), row.code);
}

// Rows are matched to items by position, not by code, so the table's first row must be the combo's
// item 0.
template <size_t N>
void retext(QComboBox* combo, const Vocabulary<N>& rows)
{
    if (!combo)
        return;
    // Stops at the shorter of the two: a combo with two items and a table of three rows gets two
    // new texts.
    for (int i = 0; i < int(N) && i < combo->count(); ++i)
        combo->setItemText(i, rows[i].text());
}

void setLabel(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}

// Each widget of a joined pair names the other, so the one can be found from the other.
constexpr char PartnerProperty[] = "k7Partner";

// The pointers are stored as QObject* because PartnerOf asks the variant for exactly that type.
// They carry no ownership.
void pairUp(QWidget* slider, QWidget* spinBox)
{
    slider->setProperty(PartnerProperty, QVariant::fromValue<QObject*>(spinBox));
    spinBox->setProperty(PartnerProperty, QVariant::fromValue<QObject*>(slider));
}

void setupThresholdRange(ThresholdSlider* slider, QSpinBox* spinBox, QLabel* maxLabel,
                         QLabel* minLabel, int max, int min, const QString& prefix,
                         const QString& suffix, bool upperBound)
{
    if (spinBox) {
        spinBox->setRange(min, max);
        // On a first set-up this runs before the connections exist, so the slider does not follow
        // the spin box to the minimum.
        spinBox->setValue(spinBox->minimum());
    }
    if (slider) {
        // The unit's threshold arrives later through setValueAndLimit; the range only clamps.
        slider->setRange(min, max);
        slider->setGrYeLimit(upperBound);
    }
    // A lambda cannot be connected with Qt::UniqueConnection, so the recorded partner is what
    // keeps a repeated set-up from connecting the pair twice.
    if (slider && spinBox && UIControls::PartnerOf(spinBox) != slider) {
        // Through the slider's bound check, which puts the spin box back on a refused value.
        QObject::connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), slider,
                         &ThresholdSlider::setValueFromSpinbox);
        // Put back at the bound as they are typed, the digits are still the user's to commit:
        // setting the value would otherwise take the box's text for the program's.
        auto* text = spinBox->findChild<QLineEdit*>();
        // The spin box is the context object, so the connection ends when it is destroyed and the
        // lambda cannot run with a dead pointer.
        QObject::connect(slider, &QSlider::valueChanged, spinBox, [spinBox, text](int value) {
            // Read before setValue, because replacing the line edit's text resets its modified
            // flag.
            const bool typed = text && text->isModified();
            spinBox->setValue(value);
            if (typed)
                text->setModified(true);
        });
        pairUp(slider, spinBox);
    }
    UIControls::SetRangeLabels(maxLabel, minLabel, max, min, prefix, suffix);
}

} // namespace

UIControls::UIControls(QObject* parent)
    : QObject(parent)
{
}

void UIControls::InitEnabledCombo(QComboBox* combo) { fill(combo, enabledRows, true); }
void UIControls::InitFilterCombo(QComboBox* combo) { fill(combo, filterRows, true); }
void UIControls::InitResponseCombo(QComboBox* combo) { fill(combo, responseRows, true); }
void UIControls::InitTimeSlotCombo(QComboBox* combo) { fill(combo, timeSlotRows, false); }
void UIControls::InitTheaterCombo(QComboBox* combo) { fill(combo, theaterRows, true); }
void UIControls::InitDisplayCombo(QComboBox* combo) { fill(combo, displayRows, false); }

// Each of these must use the table of its Init counterpart, or texts and stored codes would no
// longer belong together.
void UIControls::RetranslateEnabledCombo(QComboBox* combo) { retext(combo, enabledRows); }
void UIControls::RetranslateFilterCombo(QComboBox* combo) { retext(combo, filterRows); }
void UIControls::RetranslateResponseCombo(QComboBox* combo) { retext(combo, responseRows); }
void UIControls::RetranslateTimeSlotCombo(QComboBox* combo) { retext(combo, timeSlotRows); }
void UIControls::RetranslateTheaterCombo(QComboBox* combo) { retext(combo, theaterRows); }
void UIControls::RetranslateDisplayCombo(QComboBox* combo) { retext(combo, displayRows); }

void UIControls::SetupRange(QSlider* slider, QSpinBox* spinBox, QLabel* maxLabel, QLabel* minLabel,
                            int max, int min, const QString& prefix, const QString& suffix)
{
    if (spinBox) {
        spinBox->setRange(min, max);
        spinBox->setValue(spinBox->minimum());
    }
    if (slider) {
        slider->setRange(min, max);
        // In a repeated set-up the pair is already connected and the resets cross over; with the
        // slider reset last, under the new range, both end at the minimum.
        slider->setValue(slider->minimum());
    }
    if (slider && spinBox) {
        // valueChanged fires only on a real change, so the pair settles after one step each way.
        connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue,
                Qt::UniqueConnection);
        // The unique connection makes a repeated set-up add nothing; it works here because both
        // ends are member functions.
        connect(slider, &QSlider::valueChanged, spinBox, &QSpinBox::setValue, Qt::UniqueConnection);
        pairUp(slider, spinBox);
    }
    SetRangeLabels(maxLabel, minLabel, max, min, prefix, suffix);
}

void UIControls::SetupGrYeRange(ThresholdSlider* slider, QSpinBox* spinBox, QLabel* maxLabel,
                                QLabel* minLabel, int max, int min, const QString& prefix,
                                const QString& suffix)
{
    setupThresholdRange(slider, spinBox, maxLabel, minLabel, max, min, prefix, suffix, true);
}

void UIControls::SetupYeRdRange(ThresholdSlider* slider, QSpinBox* spinBox, QLabel* maxLabel,
                                QLabel* minLabel, int max, int min, const QString& prefix,
                                const QString& suffix)
{
    setupThresholdRange(slider, spinBox, maxLabel, minLabel, max, min, prefix, suffix, false);
}

QWidget* UIControls::PartnerOf(const QWidget* widget)
{
    // A widget that was never paired has no such property; the empty variant yields a null
    // pointer, which the cast passes on. The widget itself must not be null.
    return qobject_cast<QWidget*>(widget->property(PartnerProperty).value<QObject*>());
}

void UIControls::SetRangeLabels(QLabel* maxLabel, QLabel* minLabel, int max, int min,
                                const QString& prefix, const QString& suffix)
{
    // A "+" prefix never stands before a minus sign.
    const auto text = [&](int value) {
        // With prefix "+" and suffix " dB", -10 gives "-10 dB", 0 gives "+0 dB" and 10 gives "+10
        // dB".
        return (value < 0 ? QString() : prefix) + QString::number(value) + suffix;
    };
    setLabel(minLabel, text(min));
    setLabel(maxLabel, text(max));
}

void UIControls::SetGrYeRangeLabels(QLabel* maxLabel, QLabel* minLabel, int max, int min,
                                    const QString& prefix, const QString& suffix)
{
    SetRangeLabels(maxLabel, minLabel, max, min, prefix, suffix);
}

void UIControls::SetYeRdRangeLabels(QLabel* maxLabel, QLabel* minLabel, int max, int min,
                                    const QString& prefix, const QString& suffix)
{
    SetRangeLabels(maxLabel, minLabel, max, min, prefix, suffix);
}
