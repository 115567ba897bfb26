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
    if (m_started && now - m_lineAt < IntervalMs) {
        ++m_leftOut;
        return false;
    }
    m_started = true;
    m_lineAt = now;
    if (m_leftOut == 0)
        return true;
    // Still coming: this one joins the count, so a stream takes one line a second.
    qDebug(leftOutFormat, m_leftOut + 1);
    m_leftOut = 0;
    return false;
}
