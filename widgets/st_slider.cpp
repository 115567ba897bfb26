/*
 * Remembers the last value the slider announced and sends it as the commit when the user finishes.
 */
#include "widgets/st_slider.h"

#include "widgets/commitfilter.h"

st_slider::st_slider(QWidget* parent)
    : QSlider(parent)
{
    CommitFilter::takeWheelFocus(this);
    installEventFilter(this);
    connect(this, &QSlider::valueChanged, this, &st_slider::reemitValueChanged);
    m_maxLimit = maximum();
}

void st_slider::setMaxLimit(int max)
{
    m_maxLimit = max;
    // With 80 shown, a max of 50 commits 50; settled beforehand, the clamp below is not taken for
    // a user's edit.
    if (max < value()) {
        emit MouseUpEvent(max);
        m_settled.settle(max);
    }
    setMaximum(max);
}

bool st_slider::eventFilter(QObject* watched, QEvent* event)
{
    if (CommitFilter::endsEditOn(watched, event, this)) {
        emit MouseUpEvent(m_value);
        SettleEdit();
    }
    return false;
}

void st_slider::reemitValueChanged(int NewValue)
{
    m_value = NewValue;
    m_settled.changed(this, NewValue);
}
