#pragma once
// Spin box that commits its value on mouse release, focus loss or Return/Enter (MouseUpEvent);
// stepping, typing or a programmatic setValue only change what it shows.

#include "widgets/commitfilter.h"

#include <QSpinBox>

class st_spinbox : public QSpinBox, public CommitFilter::Control {
    Q_OBJECT
    Q_PROPERTY(int MaxLimit READ MaxLimit WRITE setMaxLimit)

public:
    explicit st_spinbox(QWidget* parent = nullptr);

    int MaxLimit() const { return m_maxLimit; }
    // A maximum below the current value commits the clamped value in advance.
    void setMaxLimit(int max);

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool EditPending() const override { return m_settled.pending(m_value, lineEdit()); }
    void SettleEdit() override { m_settled.settle(m_value, lineEdit()); }
    void SettleUnder(int64_t programs) override { m_settled.settleUnder(int(CommitFilter::asShownIn(*this, programs)), m_value); }

signals:
    void MouseUpEvent(int NewValue);

private slots:
    void reemitValueChanged(int NewValue);

private:
    // The value last announced by valueChanged: what a commit carries, even while the text
    // holds something not yet taken as a value.
    int m_value = 0;
    int m_maxLimit = 0;
    CommitFilter::Confirmed<int> m_confirmed;
    CommitFilter::Settled<int> m_settled;
};
