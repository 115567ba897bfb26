/*
 * Turns a level into text if its index matches the label's.
 */
#include "widgets/clseqlabel.h"

clsEqLabel::clsEqLabel(QWidget* parent)
    : QLabel(parent, Qt::WindowFlags())
{
}

void clsEqLabel::setEqValue(int Value, int index)
{
    if (index == m_index)
        setText(QString::number(Value));
}
