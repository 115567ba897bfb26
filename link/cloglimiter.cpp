#include "link/cloglimiter.h"

#include <QElapsedTimer>

namespace {

std::function<qint64()>& clock()
{
    static std::function<qint64()> c;
    return c;
}

qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

qint64 cLogLimiter::Now()
{
    return clock() ? clock()() : monotonicMs();
}

void cLogLimiter::SetClock(std::function<qint64()> c)
{
    clock() = std::move(c);
}

void cLogLimiter::ResetClock()
{
    clock() = nullptr;
}

bool cLogLimiter::Admit(const char* leftOutFormat)
{
    const qint64 now = Now();
    const bool afterQuiet = !m_started || now - m_lastAt >= IntervalMs;
    m_format = leftOutFormat;
    m_started = true;
    m_lastAt = now;
    if (afterQuiet) {
        Flush(); // the count of a burst that no tick has written yet goes first
        m_lineAt = now;
        return true;
    }
    ++m_leftOut;
    if (now - m_lineAt >= IntervalMs)
        WriteCount(now);
    return false;
}

void cLogLimiter::Tick()
{
    // Every poll tick comes here: the clock is read only while a count waits.
    if (m_leftOut == 0)
        return;
    const qint64 now = Now();
    if (now - m_lineAt >= IntervalMs)
        WriteCount(now);
}

void cLogLimiter::Flush()
{
    if (m_leftOut > 0)
        WriteCount(Now());
}

void cLogLimiter::WriteCount(qint64 now)
{
    qDebug(m_format, m_leftOut);
    m_leftOut = 0;
    m_lineAt = now;
}
