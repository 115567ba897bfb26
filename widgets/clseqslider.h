#pragma once
// Slider of one equaliser band. Every change of level goes to the band's value label
// (LevelChanged); the main window hears of it on mouse release or focus loss (NewLevel).

#include "widgets/commitfilter.h"

#include <QSlider>

class clsEqSlider : public QSlider, public CommitFilter::Control {
    Q_OBJECT
    Q_PROPERTY(int Index READ Index WRITE setIndex)

public:
    explicit clsEqSlider(QWidget* parent = nullptr);

    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool EditPending() const override { return m_settled.pending(m_level); }
    void SettleEdit() override { m_settled.settle(m_level); }
    void SettleUnder(int64_t programs) override { m_settled.settleUnder(int(CommitFilter::asShownIn(*this, programs)), m_level); }

signals:
    void LevelChanged(int NewValue, int index);
    void NewLevel(int NewValue, int index);

private slots:
    void reemitValueChanged(int NewValue);

private:
    int m_index = 0; // band 0 .. 30
    int m_level = 0; // the level last announced by valueChanged
    CommitFilter::Settled<int> m_settled;
};
