#include "widgets/timeslottimeedit.h"

#include "widgets/commitfilter.h"
#include "widgets/widgetmetatypes.h"
#include "protocol/bcdtime.h"

#include <QLineEdit>

namespace {

// Each digit field is read as the plain number in its bits; a result outside the day is a null
// time, which setTime and the bound setters ignore.
QTime decode(uint32_t word)
{
    const int h = BcdTime::hours(word), m = BcdTime::minutes(word), s = BcdTime::seconds(word);
    return QTime::isValid(h, m, s, 0) ? QTime(h, m, s) : QTime();
}

} // namespace

TimeSlotTimeEdit::TimeSlotTimeEdit(QWidget* parent)
    : QTimeEdit(parent)
{
    RegisterWidgetMetaTypes();
    // Wrapping turns a time beyond one end of the allowed span into the other end.
    setWrapping(true);
    setAccelerated(true);
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    connect(this, &QTimeEdit::timeChanged, this, &TimeSlotTimeEdit::reemitTimeChanged);
}

void TimeSlotTimeEdit::setTimeStamp(uint32_t word)
{
    m_timeStamp = word;
    m_confirmed.changed(word);
    m_settled.changed(this, word);
    setTime(decode(word));
}

void TimeSlotTimeEdit::setMaxTimeStamp(uint32_t word)
{
    m_maxTimeStamp = word;
    const QTime max = decode(word);
    clearMaximumTime();
    setMaximumTime(max);
}

void TimeSlotTimeEdit::setMinTimeStamp(uint32_t word)
{
    m_minTimeStamp = word;
    clearMinimumTime();
    setMinimumTime(decode(word));
}

bool TimeSlotTimeEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_confirmed.commits(watched, event, this, lineEdit(), [this] { return m_timeStamp; })) {
        emit MouseUpEvent(m_timeStamp, m_day);
        SettleEdit();
    }
    return false;
}

void TimeSlotTimeEdit::stepBy(int steps)
{
    qint64 seconds = 0;
    switch (currentSection()) {
    case MinuteSection:
        seconds = qint64(steps) * 60;
        break;
    case SecondSection:
        seconds = steps;
        break;
    default:
        return; // the hours are typed, not stepped
    }
    setTime(time().addSecs(int(seconds % 86400)));
}

void TimeSlotTimeEdit::reemitTimeChanged(QTime time)
{
    m_timeStamp = BcdTime::withTime(m_timeStamp, time.hour(), time.minute(), time.second());
    m_confirmed.changed(m_timeStamp);
    m_settled.changed(this, m_timeStamp);
    emit TimeStampChanged(m_timeStamp, m_day);
}
