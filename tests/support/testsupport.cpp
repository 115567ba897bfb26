/*
 * Runs a link's poll slot on demand, runs code under a lowered file size limit and gathers Qt's
 * log messages. The message handler is a plain function, so the lines and the previous handler are
 * file-wide state: LogCapture objects share them and must not overlap.
 */
#include "support/testsupport.h"

#include <QMetaObject>
#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

namespace k7test {

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    // Indexed by QtMsgType, in which Info has the value 4, after Fatal.
    static const char* const words[] = {"Debug", "Warning", "Critical", "Fatal", "Info"};
    g_lines << QString::fromLatin1(words[type]) + QStringLiteral(": ") + msg;
}
} // namespace

void tick(QObject* link, int n)
{
    // A direct call finishes the slot before the next round, with no event loop needed.
    for (int i = 0; i < n; ++i)
        QMetaObject::invokeMethod(link, "TimeOut", Qt::DirectConnection);
}

bool withFileSizeLimit(long maxBytes, const std::function<void()>& run)
{
    rlimit saved;
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return false;
    rlimit limited = saved;
    // Only the soft limit drops; the hard one stays, so the saved value can be set again without
    // privileges.
    limited.rlim_cur = rlim_t(maxBytes);
    // A write past the limit then fails with EFBIG instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        std::signal(SIGXFSZ, previousHandler);
        return false;
    }
    run();
    // The limit goes back before the signal handler, so no write can meet the low limit with
    // SIGXFSZ active.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return true;
}

bool tickUntil(QObject* link, const std::function<bool()>& cond, int maxTicks)
{
    for (int i = 0; i < maxTicks; ++i) {
        if (cond())
            return true;
        tick(link);
    }
    // Looks once more, as the last tick may have made cond() true.
    return cond();
}

LogCapture::LogCapture()
{
    g_lines.clear();
    g_previous = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
}

QStringList LogCapture::lines() const
{
    return g_lines;
}

void LogCapture::clear()
{
    g_lines.clear();
}

} // namespace k7test
