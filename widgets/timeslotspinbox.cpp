/*
 * Reports each change of the correction at once and commits it when the edit ends, both with the
 * day and display set at that moment.
 */
#include "widgets/timeslotspinbox.h"

#include "widgets/commitfilter.h"
#include "widgets/widgetmetatypes.h"

#include <QLineEdit>

TimeSlotSpinBox::TimeSlotSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    RegisterWidgetMetaTypes();
    setSingleStep(1);
    // The range -30 to 0 fits int8_t, so the narrowing in reemitValueChanged loses nothing.
    setMinimum(-30);
    setMaximum(0);
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TimeSlotSpinBox::reemitValueChanged);
}

bool TimeSlotSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (m_confirmed.commits(watched, event, this, lineEdit(), [this] { return m_correction; })) {
        emit MouseUpEvent(m_correction, m_day, m_displayNr);
        SettleEdit();
    }
    return false;
}

void TimeSlotSpinBox::reemitValueChanged(int NewValue)
{
    m_correction = int8_t(NewValue);
    m_confirmed.changed(m_correction);
    m_settled.changed(this, m_correction);
    // Sent last, so a slot that asks EditPending is answered for the new value.
    emit CorrectionChanged(m_correction, m_day, m_displayNr);
}
