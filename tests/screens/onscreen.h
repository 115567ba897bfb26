// The window shown as on a user's screen, and the wheel and the values as the user meets them.
#pragma once

#include "support/windowbench.h"

#include "protocol/bcdtime.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QWheelEvent>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace onscreen {

// Notches as the window system delivers them: spontaneous, to the widget under the pointer,
// from where a notch that widget ignores goes on to its parents.
inline void wheelOver(QWidget* over, int notches)
{
    QWidget* window = over->window();
    const QPoint inWindow = over->mapTo(window, over->rect().center());
    QWidget* target = window->childAt(inWindow);
    QVERIFY(target);
    const QPoint local = target->mapFrom(window, inWindow);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

// What a control shows: a time, a date, a number or a list's row.
inline QVariant shown(QWidget* w)
{
    if (auto* time = qobject_cast<QTimeEdit*>(w))
        return time->time();
    if (auto* date = qobject_cast<QDateEdit*>(w))
        return date->date();
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return spin->value();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex();
    return qobject_cast<QSlider*>(w)->value();
}

// What the spin box or label that follows a control shows.
inline QVariant partnerShows(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toInt();
    return shown(w);
}

// The unit's value behind a control of the form, as the control shows it. Controls are named by
// their field and end in the number of their display, band or grid cell, from 1; the time-slot
// grid shows the first slot.
inline QVariant held(const sim::AppUnit& unit, const QString& control)
{
    using namespace K7param;
    const uint8_t* p = unit.params().data();
    const int i = control.section(QLatin1Char('_'), -1).toInt() - 1;
    const auto is = [&](const char* field) { return control.contains(QLatin1String(field)); };
    if (is("comboFilter_"))
        return int(weighting(p, i));
    if (is("Leq_"))
        return int(leqTime(p, i));
    if (is("GrYe_"))
        return int(i == Displays ? ledBarGreenYellow(p) : greenYellow(p, i));
    if (is("YeRd_"))
        return int(i == Displays ? ledBarYellowRed(p) : yellowRed(p, i));
    if (is("DisplayIllumination"))
        return int(illumination(p));
    if (is("SanctionDelay"))
        return int(breakerDelay(p) / BreakerTicksPerSecond);
    if (is("SanctionTime"))
        return int(breakerTime(p) / BreakerTicksPerSecond);
    if (is("MicrophoneCorrection"))
        return int(micCorrection(p));
    if (is("EqSlider_"))
        return int(eqBand(p, i)) - int(EqBandZero);
    if (is("spinBoxReduction_"))
        return int(levelCorrection(p, i % Displays, i / Displays, 0));
    if (is("timeEditor_"))
        return BcdTime::toTime(timeSlotStart(p, i, 0));
    qFatal("no field known for %s", qPrintable(control));
    return {};
}

// The window shown at a size and made active; hidden again before the bench goes, so a control
// that holds the focus commits while the form is whole.
struct ShownWindow {
    ShownWindow(windowbench::Bench& bench, QSize size) : window(bench.window.get())
    {
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window);
    }
    ~ShownWindow() { window->hide(); }
    MainWindow* window;
};

} // namespace onscreen
