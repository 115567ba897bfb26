#pragma once
// Level correction of one display in the chosen time slot of one weekday, -30 to 0 dB. Commits
// on mouse release, focus loss or Return/Enter with its day and display (MouseUpEvent).

#include "widgets/commitfilter.h"

#include <QSpinBox>
#include <cstdint>

class TimeSlotSpinBox : public QSpinBox, public CommitFilter::Control {
    Q_OBJECT
    Q_PROPERTY(uint8_t Day READ Day WRITE setDay)
    Q_PROPERTY(uint8_t DisplayNr READ DisplayNr WRITE setDisplayNr)

public:
    explicit TimeSlotSpinBox(QWidget* parent = nullptr);

    uint8_t Day() const { return m_day; }
    void setDay(uint8_t day) { m_day = day; }
    uint8_t DisplayNr() const { return m_displayNr; }
    void setDisplayNr(uint8_t displayNr) { m_displayNr = displayNr; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool EditPending() const override { return m_settled.pending(m_correction, lineEdit()); }
    void SettleEdit() override { m_settled.settle(m_correction, lineEdit()); }
    void SettleUnder(int64_t programs) override { m_settled.settleUnder(int8_t(CommitFilter::asShownIn(*this, programs)), m_correction); }

signals:
    void CorrectionChanged(int8_t correction, uint8_t day, uint8_t displaynr);
    void MouseUpEvent(int8_t correction, uint8_t day, uint8_t displaynr);

private slots:
    void reemitValueChanged(int NewValue);

private:
    uint8_t m_day = 0;       // 0 Monday .. 6 Sunday
    uint8_t m_displayNr = 0; // 0 .. 2
    int8_t m_correction = 0; // the value last announced by valueChanged
    CommitFilter::Confirmed<int8_t> m_confirmed;
    CommitFilter::Settled<int8_t> m_settled;
};
