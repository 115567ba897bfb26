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
    case QEvent::FocusAboutToChange:
        updateRange();
        return false;
    default:
        return false;
    }
}
