#include "widgets/datepicker.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>

DatePicker::DatePicker(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    updateRange();
    installEventFilter(this);
}

// The unit keeps a year of history; the range follows the calendar when the program runs past
// midnight. A shown date that falls out of it moves to the new minimum.
void DatePicker::updateRange()
{
    const QDate today = QDate::currentDate();
    setMinimumDate(today.addDays(-DaysBack));
    setMaximumDate(today);
}

// The range may still be yesterday's, whose maximum would clamp today away. Widened at the top
// first and narrowed at the bottom last, so the shown date never passes through a day on the way:
// only today is announced.
void DatePicker::showToday()
{
    const QDate today = QDate::currentDate();
    setMaximumDate(today);
    setDate(today);
    setMinimumDate(today.addDays(-DaysBack));
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return QDateEdit::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        // The day is picked in the calendar only. Tab and Shift+Tab still pass, so a keyboard
        // user is not trapped in the field.
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    // Whenever the picker is used, before the base acts: the calendar opens on a press, the wheel
    // steps, the focus comes or goes.
    case QEvent::FocusAboutToChange:
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        updateRange();
        return false;
    default:
        return false;
    }
}
