#include "widgets/pushbuttonmenu.h"

PushbuttonMenu::PushbuttonMenu(QWidget* parent)
    : QPushButton(parent)
{
    // Made before anyone else connects to the button, so the pages switch before other slots run.
    connect(this, &QAbstractButton::clicked, this, &PushbuttonMenu::HandleButton);
}

void PushbuttonMenu::HandleButton()
{
    if (m_menuIndex >= 0)
        emit ShowMenuPage(m_menuIndex);
    if (m_controlIndex >= 0)
        emit ShowMenuControlPage(m_controlIndex);
}
