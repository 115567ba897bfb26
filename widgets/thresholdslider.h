#pragma once
// Slider for one traffic-light threshold (green/yellow or yellow/red). It keeps the threshold on
// its side of the partner threshold: Limit is the highest allowed value of a green/yellow slider
// (GrYeLimit true) or the lowest of a yellow/red one, set by the main window from the partner.
// Commits on mouse release or focus loss (MouseEventUp), after the bound check.

#include "widgets/commitfilter.h"

#include <QSlider>
#include <cstdint>

class ThresholdSlider : public QSlider, public CommitFilter::Control {
    Q_OBJECT
    Q_PROPERTY(bool GrYeLimit READ GrYeLimit WRITE setGrYeLimit)
    Q_PROPERTY(uint8_t Limit READ Limit WRITE setLimit)

public:
    explicit ThresholdSlider(QWidget* parent = nullptr);

    // Plain stores: the new bound applies from the next change of value.
    bool GrYeLimit() const { return m_grYeLimit; }
    void setGrYeLimit(bool upperBound) { m_grYeLimit = upperBound; }
    uint8_t Limit() const { return m_limit; }
    void setLimit(uint8_t limit) { m_limit = limit; }

    // Value and bound from the unit's record: shown (clamped by the bound) and passed to the
    // partner spin box, but neither a threshold change nor a commit.
    void setValueAndLimit(uint8_t value, uint8_t limit);

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool EditPending() const override { return m_settled.pending(value()); }
    void SettleEdit() override { m_settled.settle(value()); }
    void SettleUnder(int64_t programs) override { m_settled.settleUnder(int(CommitFilter::asShownIn(*this, programs)), value()); }

signals:
    void ThresholdChanged(int NewValue);
    void MouseEventUp(int Value);

public slots:
    // The partner spin box's valueChanged: a value beyond the bound puts the spin box back.
    void setValueFromSpinbox(int NewValue);

private slots:
    void reemitValueChanged(int NewValue);

private:
    bool outOfBound(uint8_t value) const;

    uint8_t m_limit = 0;
    uint8_t m_threshold = 0; // the last threshold accepted
    bool m_grYeLimit = false;
    bool m_checking = false; // the bound check of a commit runs
    CommitFilter::Settled<int> m_settled;
};
