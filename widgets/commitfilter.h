#pragma once
// The commit rule of the configuration controls: the main window hears of a new value only when
// the user has finished with the control, i.e. a mouse button is released over it or it loses the
// keyboard focus. The filters never consume the event, so the widget still handles it afterwards.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace CommitFilter {

inline bool endsEdit(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusOut;
}

// True if the event ends an edit on the control itself or on its line edit (spin boxes and time
// editors); events of any other object are none of the filter's business.
inline bool endsEditOn(const QObject* watched, const QEvent* event, const QWidget* widget,
                       const QWidget* lineEdit = nullptr)
{
    if (watched == widget)
        return endsEdit(event);
    if (!lineEdit || watched != lineEdit)
        return false;
    // A disabled line edit passes the release on to its spin box, which commits it; taking it
    // here as well would commit one release twice.
    if (event->type() == QEvent::MouseButtonRelease && !lineEdit->isEnabled())
        return false;
    return endsEdit(event);
}

} // namespace CommitFilter
