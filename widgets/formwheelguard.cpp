#include "widgets/formwheelguard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

namespace {

bool isSetting(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QSlider*>(w);
}

// Part of the form itself, not of a pop-up such as the date picker's calendar.
bool onTheForm(const QWidget* w, const QWidget* form)
{
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (p->isWindow())
            return false;
    return true;
}

bool hasRange(const QScrollBar* bar)
{
    return bar->maximum() > bar->minimum();
}

} // namespace

FormWheelGuard::FormWheelGuard(QScrollArea* area)
    : QObject(area), area_(area)
{
    if (QWidget* form = area->widget()) {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!isSetting(w) || !onTheForm(w, form))
                continue;
            controls_.push_back({w, w->focusPolicy()});
            w->installEventFilter(this);
        }
    }
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &FormWheelGuard::followScrollBars);
    connect(area->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &FormWheelGuard::followScrollBars);
    followScrollBars();
}

bool FormWheelGuard::formScrolls() const
{
    return hasRange(area_->verticalScrollBar()) || hasRange(area_->horizontalScrollBar());
}

// Qt gives the focus to a control with wheel focus before the control sees the notch, so the
// policy itself must change while the form scrolls; clicks and Tab still give the focus.
void FormWheelGuard::followScrollBars()
{
    const bool scrolls = formScrolls();
    if (scrolls == scrolls_)
        return;
    scrolls_ = scrolls;
    for (const Control& c : controls_) {
        if (!c.widget)
            continue;
        const bool wheelFocus = (c.ownPolicy & Qt::WheelFocus) == Qt::WheelFocus;
        c.widget->setFocusPolicy(scrolls && wheelFocus ? Qt::StrongFocus : c.ownPolicy);
    }
}

bool FormWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !scrolls_)
        return false;
    auto* control = static_cast<QWidget*>(watched);
    // The control the window's focus is on steps, also while another window is active: it is
    // the one the user clicked or tabbed into.
    const QWidget* focused = control->window()->focusWidget();
    if (focused && (focused == control || control->isAncestorOf(focused)))
        return false;
    // Taken from the control but not accepted: the window system's wheel goes on to the parents,
    // and so to the scroll area.
    event->ignore();
    return true;
}
