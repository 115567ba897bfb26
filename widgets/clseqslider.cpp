/*
 * Announces a new level through LevelChanged at once but holds NewLevel back until the edit ends.
 * eventFilter then sends the level that reemitValueChanged recorded and settles the edit.
 */
#include "widgets/clseqslider.h"

#include "widgets/commitfilter.h"

clsEqSlider::clsEqSlider(QWidget* parent)
    : QSlider(parent)
{
    CommitFilter::takeWheelFocus(this);
    installEventFilter(this);
    connect(this, &QSlider::valueChanged, this, &clsEqSlider::reemitValueChanged);
}

bool clsEqSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (CommitFilter::endsEditOn(watched, event, this)) {
        // The label first, then the main window, both with the same level.
        emit LevelChanged(m_level, m_index);
        emit NewLevel(m_level, m_index);
        SettleEdit();
    }
    // The event is only observed; the slider still handles it.
    return false;
}

void clsEqSlider::reemitValueChanged(int NewValue)
{
    if (NewValue == m_level)
        return;
    m_level = NewValue;
    m_settled.changed(this, NewValue);
    emit LevelChanged(NewValue, m_index);
}
