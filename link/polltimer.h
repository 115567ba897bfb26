#pragma once
// The two links' poll timers. The type is set before the interval, which restarts a running timer.

#include <QTimer>

namespace PollTimer {

// The poll of an open unit: on its exact interval.
inline void poll(QTimer& timer, int ms)
{
    timer.setTimerType(Qt::CoarseTimer);
    timer.setInterval(ms);
}

// Looking for a unit: wakes on whole seconds, so the two links share one wake-up.
inline void rescan(QTimer& timer, int ms)
{
    timer.setTimerType(Qt::VeryCoarseTimer);
    timer.setInterval(ms);
}

} // namespace PollTimer
