#pragma once
// An entry of the configuration menu: carries the page of the controls stack that a click shows
// and announces it on every click, also when the entry is already selected.

#include <QRadioButton>

class RadiobuttonMenu : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(int ControlIndex READ ControlIndex WRITE setControlIndex)

public:
    explicit RadiobuttonMenu(QWidget* parent = nullptr);

    // -1: a click shows no page.
    int ControlIndex() const { return m_controlIndex; }
    void setControlIndex(int index) { m_controlIndex = index; }

signals:
    // Kept for symmetry with PushbuttonMenu; an entry of the configuration menu never changes the
    // menu page.
    void ShowMenuPage(int index);
    void ShowMenuControlPage(int index);

private slots:
    void HandleButton();

private:
    int m_controlIndex = -1;
};
