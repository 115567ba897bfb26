#pragma once
// Where a slider's handle is drawn, so a test can grab it as a user would.

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace commitpage {

inline QPoint handleCentre(const QSlider* slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.subControls = QStyle::SC_All;
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    opt.upsideDown = slider->orientation() == Qt::Horizontal ? slider->invertedAppearance()
                                                             : !slider->invertedAppearance();
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider).center();
}

} // namespace commitpage
