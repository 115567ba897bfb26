#include "widgets/checkboxst.h"

checkBoxST::checkBoxST(QWidget* parent)
    : QCheckBox(parent)
{
    // The form's own text stands until the first setter call.
}

void checkBoxST::SetName(const QString& name)
{
    m_name = name;
    writeText();
}

void checkBoxST::SetLegendType(const QString& type)
{
    m_legendType = type;
    writeText();
}

void checkBoxST::NewLegendType(const QString& NewType)
{
    SetLegendType(NewType);
}

void checkBoxST::writeText()
{
    setText(m_name + QStringLiteral(" - ") + m_legendType);
}
