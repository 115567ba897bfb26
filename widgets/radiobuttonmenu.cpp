#include "widgets/radiobuttonmenu.h"

RadiobuttonMenu::RadiobuttonMenu(QWidget* parent)
    : QRadioButton(parent)
{
    // Made before anyone else connects to the button, so the page switches before other slots run.
    connect(this, &QAbstractButton::clicked, this, &RadiobuttonMenu::HandleButton);
}

void RadiobuttonMenu::HandleButton()
{
    if (m_controlIndex >= 0)
        emit ShowMenuControlPage(m_controlIndex);
}
