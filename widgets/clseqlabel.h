#pragma once
// Label that shows the level of the equaliser band whose number it carries.

#include <QLabel>

class clsEqLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int Index READ Index WRITE setIndex)

public:
    explicit clsEqLabel(QWidget* parent = nullptr);

    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

public slots:
    // Levels of other bands are ignored, so one signal may serve several labels.
    void setEqValue(int Value, int index);

private:
    int m_index = 0;
};
