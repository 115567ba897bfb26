#pragma once
// Slider that commits its value on mouse release or focus loss (MouseUpEvent); dragging, the
// keyboard, the wheel (which gives it the focus) or a programmatic setValue only move the handle.

#include "widgets/commitfilter.h"

#include <QSlider>

class st_slider : public QSlider, public CommitFilter::Control {
    Q_OBJECT
    Q_PROPERTY(int MaxLimit READ MaxLimit WRITE setMaxLimit)

public:
    explicit st_slider(QWidget* parent = nullptr);

    int MaxLimit() const { return m_maxLimit; }
    // A maximum below the current value commits the clamped value in advance.
    void setMaxLimit(int max);

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool EditPending() const override { return m_settled.pending(m_value); }
    void SettleEdit() override { m_settled.settle(m_value); }
    void SettleUnder(int64_t programs) override { m_settled.settleUnder(int(CommitFilter::asShownIn(*this, programs)), m_value); }

signals:
    void MouseUpEvent(int NewValue);

private slots:
    void reemitValueChanged(int NewValue);

private:
    int m_value = 0; // the value last announced by valueChanged: what a commit carries
    int m_maxLimit = 0;
    CommitFilter::Settled<int> m_settled;
};
