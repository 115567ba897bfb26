#pragma once
// Where a slider's parts are drawn, so a test can grab its handle as a user would.

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace commitpage {

// The style option the slider paints with, its handle at position.
inline QStyleOptionSlider sliderOption(const QSlider* slider, int position)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.subControls = QStyle::SC_All;
    opt.orientation = slider->orientation();
    if (slider->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = position;
    opt.sliderValue = position;
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    opt.upsideDown = slider->orientation() == Qt::Horizontal ? slider->invertedAppearance()
                                                             : !slider->invertedAppearance();
    return opt;
}

// Where the style draws a part of the slider as it stands, the focus included.
inline QRect sliderPart(const QSlider* slider, QStyle::SubControl part)
{
    const QStyleOptionSlider opt = sliderOption(slider, slider->sliderPosition());
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, part, slider);
}

inline QPoint handleCentre(const QSlider* slider) { return sliderPart(slider, QStyle::SC_SliderHandle).center(); }

} // namespace commitpage
