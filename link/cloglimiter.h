#pragma once
// A faulty unit may send the same wrong thing hundreds of times a second, and a line for each
// would fill the disk. One that comes after a quiet second is logged whole; while that kind keeps
// coming, one line a second tells how many were left out, and the last such count follows within
// a second of the end of the burst.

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
    // Called on every tick: writes the count once a second has passed since the last line, so a
    // burst's count does not wait for the next one of its kind.
    void Tick();
    // Writes the count now: nothing more of this kind can come (the unit has gone).
    void Flush();

private:
    void WriteCount(qint64 now);

    const char* m_format = nullptr;
    bool m_started = false;
    qint64 m_lineAt = 0; // the last line written
    qint64 m_lastAt = 0; // the last one of this kind
    unsigned m_leftOut = 0;
};
