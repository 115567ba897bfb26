#include "widgets/thresholdslider.h"

#include "widgets/commitfilter.h"
#include "widgets/widgetmetatypes.h"

#include <algorithm>

ThresholdSlider::ThresholdSlider(QWidget* parent)
    : QSlider(parent)
{
    RegisterWidgetMetaTypes();
    CommitFilter::takeWheelFocus(this);
    // valueChanged is deliberately not followed here: a drag or the form's design value is not
    // an accepted threshold; the partner spin box's echo through setValueFromSpinbox is.
    installEventFilter(this);
    connect(this, &QSlider::valueChanged, this, [this](int v) { m_settled.changed(this, v, m_checking); });
}

bool ThresholdSlider::outOfBound(uint8_t value) const
{
    return m_grYeLimit ? value > m_limit : value < m_limit;
}

bool ThresholdSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (CommitFilter::endsEditOn(watched, event, this)) {
        // Held to the bound, the user's value is still the user's, though the focus has gone. One
        // the user has not changed stays as the record has it, a pair held out of order included.
        if (EditPending()) {
            m_checking = true;
            reemitValueChanged(value());
            m_checking = false;
        }
        // Read again: the check may have moved the handle back to the bound.
        emit MouseEventUp(value());
        SettleEdit();
    }
    return false;
}

void ThresholdSlider::reemitValueChanged(int NewValue)
{
    const auto v = uint8_t(NewValue);
    // Checked also for a value accepted before: the bound may have moved since.
    if (outOfBound(v)) {
        // Stored first, so the partner's echo of the new position finds nothing to do.
        m_threshold = m_limit;
        setValue(m_limit);
        emit ThresholdChanged(m_limit);
        return;
    }
    if (v == m_threshold)
        return;
    m_threshold = v;
    emit ThresholdChanged(v);
}

void ThresholdSlider::setValueFromSpinbox(int NewValue)
{
    const auto v = uint8_t(NewValue);
    if (v == m_threshold)
        return;
    if (outOfBound(v)) {
        setValue(m_limit);
        // Announced even if the handle did not move, so the spin box snaps back. The slider's
        // own value is announced: it differs from the bound only if the bound lies outside the
        // range, and no listener should be told of a value the slider does not hold.
        emit valueChanged(value());
        return;
    }
    m_threshold = v;
    setValue(v);
    emit ThresholdChanged(v);
}

void ThresholdSlider::setValueAndLimit(uint8_t value, uint8_t limit)
{
    if (value == m_threshold && m_limit != 0) {
        m_limit = limit;
        return;
    }
    m_limit = limit;
    m_threshold = m_grYeLimit ? std::min(value, limit) : std::max(value, limit);
    setValue(m_threshold);
    // Once more even if setValue announced it, so the partner spin box shows it in any case.
    emit valueChanged(this->value());
}
