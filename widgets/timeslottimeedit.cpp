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

// The digit before this key completed its part and the editor went on to the next part.
bool TimeSlotTimeEdit::movedOnByItself(const QKeyEvent* key) const
{
    if (m_digitTypedIn < 0 || currentSectionIndex() <= m_digitTypedIn)
        return false;
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Tab)
        return true;
    const QString text = key->text();
    return text.size() == 1 && !text.at(0).isLetterOrNumber() && !text.at(0).isSpace()
        && displayFormat().contains(text.at(0));
}

bool TimeSlotTimeEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (movedOnByItself(key)) {
                m_digitTypedIn = -1;
                return true; // already where the Tab or separator would take it
            }
            const QString text = key->text();
            m_digitTypedIn = text.size() == 1 && text.at(0).isDigit() ? currentSectionIndex() : -1;
            break;
        }
        case QEvent::FocusOut:
            // A part left with one digit typed (a 5 in the minutes) is taken only after the focus
            // loss has been handled; the commit below must carry it.
            m_takingTypedText = true;
            interpretText();
            m_takingTypedText = false;
            m_digitTypedIn = -1;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
            m_digitTypedIn = -1;
            break;
        default:
            break;
        }
    } else if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        m_digitTypedIn = -1;
    }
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
    m_settled.changed(this, m_timeStamp, m_takingTypedText);
    emit TimeStampChanged(m_timeStamp, m_day);
}
