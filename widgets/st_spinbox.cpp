/*
 * Follows valueChanged and commits the number when an edit ends; Return and a focus loss after it
 * with the value unchanged count once.
 */
#include "widgets/st_spinbox.h"

#include "widgets/commitfilter.h"

#include <QLineEdit>

st_spinbox::st_spinbox(QWidget* parent)
    : QSpinBox(parent)
{
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &st_spinbox::reemitValueChanged);
    m_maxLimit = maximum();
}

void st_spinbox::setMaxLimit(int max)
{
    m_maxLimit = max;
    if (max < value()) {
        emit MouseUpEvent(max);
        m_settled.settle(max, lineEdit());
    }
    setMaximum(max);
}

bool st_spinbox::eventFilter(QObject* watched, QEvent* event)
{
    // On Return the lambda runs after interpretText, so m_value holds the typed number.
    if (m_confirmed.commits(watched, event, this, lineEdit(), [this] { return m_value; })) {
        emit MouseUpEvent(m_value);
        SettleEdit();
    }
    return false;
}

void st_spinbox::reemitValueChanged(int NewValue)
{
    m_value = NewValue;
    // After Return on 5, stepping to 6 and back lets the focus loss commit 5 again.
    m_confirmed.changed(NewValue);
    m_settled.changed(this, NewValue);
}
