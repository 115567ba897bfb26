#pragma once
// A faulty unit may send the same wrong thing hundreds of times a second, and a line for each
// would fill the disk. The first of a kind is logged whole; while that kind keeps coming, one line
// a second tells how many were left out.

#include <QtGlobal>
#include <functional>

class cLogLimiter {
public:
    static constexpr qint64 IntervalMs = 1000;

    // Milliseconds of a monotonic clock; tests drive their own.
    static qint64 Now();
    static void SetClock(std::function<qint64()> clock);
    static void ResetClock();

    // One more of this kind came: true if it is to be logged whole. Otherwise it is counted, and
    // once a second the count is logged with leftOutFormat (one %u).
    bool Admit(const char* leftOutFormat);

private:
    bool m_started = false;
    qint64 m_lineAt = 0;
    unsigned m_leftOut = 0;
};
