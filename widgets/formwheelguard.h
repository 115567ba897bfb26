#pragma once
// While a form is taller or wider than its scroll area, the wheel is the user's way through it,
// and its controls pass under the pointer as it moves. A notch that lands on a spin box, time or
// date field, drop-down list or slider the user has not clicked or tabbed into must not change
// that setting: such a control leaves the wheel to the form, and the wheel no longer gives it
// the focus. A control that has the focus keeps the wheel. While the form fits, nothing changes.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QScrollArea;

class FormWheelGuard : public QObject {
public:
    // Guards the controls the area's form holds now; the guard lives as long as the area.
    explicit FormWheelGuard(QScrollArea* area);

    // Whether the form is larger than the area shows, so that the wheel moves it.
    bool formScrolls() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScrollBars();

    struct Control {
        QPointer<QWidget> widget;
        Qt::FocusPolicy ownPolicy;
    };
    QScrollArea* area_;
    std::vector<Control> controls_;
    bool scrolls_ = false;
};
