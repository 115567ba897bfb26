#pragma once
// A button of the left menu: carries the pages of the two page stacks that a click shows and
// announces them, menu page first, so the main window only connects the signals to its page slots.

#include <QPushButton>

class PushbuttonMenu : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int MenuIndex READ MenuIndex WRITE setMenuIndex)
    Q_PROPERTY(int ControlIndex READ ControlIndex WRITE setControlIndex)

public:
    explicit PushbuttonMenu(QWidget* parent = nullptr);

    // -1: this button shows no page of that stack.
    int MenuIndex() const { return m_menuIndex; }
    void setMenuIndex(int index) { m_menuIndex = index; }
    int ControlIndex() const { return m_controlIndex; }
    void setControlIndex(int index) { m_controlIndex = index; }

signals:
    void ShowMenuPage(int index);
    void ShowMenuControlPage(int index);

private slots:
    void HandleButton();

private:
    int m_menuIndex = -1;
    int m_controlIndex = -1;
};
