#include "widgets/timeslottimeedit.h"

#include "widgets/commitfilter.h"
#include "widgets/widgetmetatypes.h"
#include "protocol/bcdtime.h"

#include <QLineEdit>
#include <algorithm>

namespace {

const QTime StartOfDay(0, 0);
const QTime EndOfDay(23, 59, 59, 999);

// Each digit field is read as the plain number in its bits; a result outside the day is a null
// time, which setTime and the bound setters ignore.
QTime decode(uint32_t word)
{
    const int h = BcdTime::hours(word), m = BcdTime::minutes(word), s = BcdTime::seconds(word);
    return QTime::isValid(h, m, s, 0) ? QTime(h, m, s) : QTime();
}

// Shift, AltGr and the like come as key presses of their own before the key they change.
bool isModifierKey(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

int digitOf(const QKeyEvent* key)
{
    const QString text = key->text();
    return text.size() == 1 && text.at(0).isDigit() ? text.at(0).digitValue() : -1;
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
    typingDone();
    setTime(decode(word));
}

void TimeSlotTimeEdit::setMaxTimeStamp(uint32_t word)
{
    m_maxTimeStamp = word;
    const QTime max = decode(word);
    m_max = EndOfDay;
    if (max.isValid()) {
        m_max = max;
        m_min = std::min(m_min, max);
    }
    applyRange();
}

void TimeSlotTimeEdit::setMinTimeStamp(uint32_t word)
{
    m_minTimeStamp = word;
    const QTime min = decode(word);
    m_min = StartOfDay;
    if (min.isValid()) {
        m_min = min;
        m_max = std::max(m_max, min);
    }
    applyRange();
}

// Qt checks each typed part against its range together with the other parts as they show, so a
// bounded range would refuse or change a time that is sound as a whole.
void TimeSlotTimeEdit::applyRange()
{
    if (m_userIn)
        setTimeRange(StartOfDay, EndOfDay);
    else
        setTimeRange(m_min, m_max);
}

// The time typed as it commits: an hour that no day has leaves the field as it showed before
// the typing; beyond a bound the time is held to it, and the field shows what commits.
void TimeSlotTimeEdit::judgeTyped()
{
    QTime judged = m_noHour ? m_typedFrom : time();
    if (judged < m_min)
        judged = m_min;
    else if (judged > m_max)
        judged = m_max;
    if (judged != time())
        setTime(judged);
}

void TimeSlotTimeEdit::typingDone()
{
    m_typing = false;
    m_noHour = false;
}

// The digit before this key completed its part and the editor went on to the next part.
bool TimeSlotTimeEdit::movedOnByItself(const QKeyEvent* key) const
{
    if (m_digitTypedIn < 0 || currentSectionIndex() <= m_digitTypedIn)
        return false;
    if (key->key() == Qt::Key_Tab)
        return !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A separator is one whatever modifier the layout needs for it (Shift for the colon).
    const QString text = key->text();
    return text.size() == 1 && !text.at(0).isLetterOrNumber() && !text.at(0).isSpace()
        && displayFormat().contains(text.at(0));
}

// A digit about to be typed; false if the editor is not to see it.
bool TimeSlotTimeEdit::takeDigit(const QKeyEvent* key)
{
    const int digit = digitOf(key);
    if (digit < 0)
        return true;
    // After a click the cursor sits within a part; the digits typed replace it, as after a Tab.
    if (m_clicked && !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    if (!m_typing) {
        m_typing = true;
        m_typedFrom = time();
    }
    if (currentSection() != HourSection)
        return true;
    if (m_digitTypedIn != currentSectionIndex()) {
        m_hoursTens = digit;
        m_noHour = false;
        return true;
    }
    if (m_hoursTens * 10 + digit <= 23)
        return true;
    // Qt would keep the first digit as the hour; the typed time is none, the field shows what it
    // showed and waits for the hours again.
    m_noHour = true;
    m_digitTypedIn = -1;
    setTime(m_typedFrom);
    setSelectedSection(HourSection);
    return false;
}

bool TimeSlotTimeEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (isModifierKey(key))
                break;
            if (movedOnByItself(key)) {
                m_digitTypedIn = -1;
                m_clicked = false;
                return true; // already where the Tab or separator would take it
            }
            const bool take = takeDigit(key);
            m_clicked = false;
            if (!take)
                return true;
            m_digitTypedIn = digitOf(key) >= 0 ? currentSectionIndex() : -1;
            break;
        }
        case QEvent::FocusIn:
            m_userIn = true;
            applyRange();
            typingDone();
            m_digitTypedIn = -1;
            break;
        case QEvent::FocusOut:
            // A part left with one digit typed (a 5 in the minutes) is taken only after the focus
            // loss has been handled; the commit below must carry it.
            m_takingTypedText = true;
            interpretText();
            judgeTyped();
            m_takingTypedText = false;
            m_userIn = false;
            applyRange();
            m_digitTypedIn = -1;
            m_clicked = false;
            break;
        case QEvent::MouseButtonPress:
            m_digitTypedIn = -1;
            break;
        default:
            break;
        }
    } else if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        m_digitTypedIn = -1;
        m_clicked = true;
    }
    // Whatever commits is the typed time judged whole, so a click within the field while typing
    // never sends a time beyond a bound either.
    if (CommitFilter::confirmsEditOn(watched, event, this, lineEdit())) {
        interpretText();
        judgeTyped();
    } else if (event->type() == QEvent::MouseButtonRelease
               && CommitFilter::endsEditOn(watched, event, this, lineEdit())) {
        judgeTyped();
    }
    if (m_confirmed.commits(watched, event, this, lineEdit(), [this] { return m_timeStamp; })) {
        emit MouseUpEvent(m_timeStamp, m_day);
        SettleEdit();
        typingDone();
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
    QTime next = time().addSecs(int(seconds % 86400));
    // Past either end of the allowed span the steps go on from the other end.
    if (next < m_min)
        next = m_max;
    else if (next > m_max)
        next = m_min;
    setTime(next);
}

void TimeSlotTimeEdit::reemitTimeChanged(QTime time)
{
    m_timeStamp = BcdTime::withTime(m_timeStamp, time.hour(), time.minute(), time.second());
    m_confirmed.changed(m_timeStamp);
    m_settled.changed(this, m_timeStamp, m_takingTypedText);
    emit TimeStampChanged(m_timeStamp, m_day);
}
