#pragma once
// Start time of the chosen time slot on one weekday, held as the unit's BcdTime word. Only the
// time digits are edited; every other bit of the word set last is handed back unchanged.
// The minutes and seconds step (the hours are typed), wrapping from one end of the allowed
// span to the other. Commits on mouse release, focus loss or Return/Enter with its day
// (MouseUpEvent). A part typed in full moves on to the next by itself; a Tab or separator typed
// right after that is taken as that move, so hours Tab minutes Tab seconds gives that time.
// While the user is in the field it takes any time of the day, so that a time is never refused
// part by part against the parts still shown; what was typed is judged whole as it commits,
// held to the allowed span.

#include "widgets/commitfilter.h"

#include <QKeyEvent>
#include <QTimeEdit>
#include <cstdint>

class TimeSlotTimeEdit : public QTimeEdit, public CommitFilter::Control {
    Q_OBJECT
    Q_PROPERTY(uint8_t Day READ Day WRITE setDay)
    Q_PROPERTY(uint32_t TimeStamp READ TimeStamp WRITE setTimeStamp)
    Q_PROPERTY(uint32_t MaxTimeStamp READ MaxTimeStamp WRITE setMaxTimeStamp)
    Q_PROPERTY(uint32_t MinTimeStamp READ MinTimeStamp WRITE setMinTimeStamp)

public:
    explicit TimeSlotTimeEdit(QWidget* parent = nullptr);

    uint8_t Day() const { return m_day; }
    void setDay(uint8_t day) { m_day = day; }

    uint32_t TimeStamp() const { return m_timeStamp; }
    void setTimeStamp(uint32_t word);
    // Each bound setter clears its own bound first; one set beyond the other moves that one along.
    // A word that reads as no time of day leaves that bound cleared (and a time outside the day
    // leaves the shown time as it was). While the user is in the field a new bound leaves what
    // they are typing alone; it holds the time when it commits.
    uint32_t MaxTimeStamp() const { return m_maxTimeStamp; }
    void setMaxTimeStamp(uint32_t word);
    uint32_t MinTimeStamp() const { return m_minTimeStamp; }
    void setMinTimeStamp(uint32_t word);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void stepBy(int steps) override;

    bool EditPending() const override { return m_settled.pending(m_timeStamp, lineEdit()); }
    void SettleEdit() override { m_settled.settle(m_timeStamp, lineEdit()); }
    void SettleUnder(int64_t programs) override { m_settled.settleUnder(uint32_t(programs), m_timeStamp); }

signals:
    void TimeStampChanged(uint32_t timestamp, uint8_t day);
    void MouseUpEvent(uint32_t timestamp, uint8_t day);

private slots:
    void reemitTimeChanged(QTime time);

private:
    bool movedOnByItself(const QKeyEvent* key) const;
    bool takeDigit(const QKeyEvent* key);
    void applyRange();
    void judgeTyped();
    void typingDone();

    uint8_t m_day = 0; // 0 Monday .. 6 Sunday
    uint32_t m_timeStamp = 0;
    uint32_t m_maxTimeStamp = 0;
    uint32_t m_minTimeStamp = 0;
    // The allowed span as the bounds set it; the editor's own range while the user is elsewhere.
    QTime m_min = QTime(0, 0);
    QTime m_max = QTime(23, 59, 59, 999);
    bool m_userIn = false; // between the field's focus gain and its focus loss
    CommitFilter::Confirmed<uint32_t> m_confirmed;
    bool m_takingTypedText = false; // the focus loss takes what was typed
    CommitFilter::Settled<uint32_t> m_settled;
    int m_digitTypedIn = -1; // the part the last key, a digit, was typed in; -1 after anything else
    bool m_clicked = false;  // the cursor was put into a part by a click, nothing typed since
    bool m_typing = false;   // digits typed since the field was entered, set or committed
    QTime m_typedFrom;       // shown before those digits
    int m_hoursTens = 0;     // the first digit of the hours being typed
    bool m_noHour = false;   // the hours typed name no hour of the day
};
