#include "support/testsupport.h"

#include <QMetaObject>
#include <QtGlobal>

namespace k7test {

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    static const char* const words[] = {"Debug", "Warning", "Critical", "Fatal", "Info"};
    g_lines << QString::fromLatin1(words[type]) + QStringLiteral(": ") + msg;
}
} // namespace

void tick(QObject* link, int n)
{
    for (int i = 0; i < n; ++i)
        QMetaObject::invokeMethod(link, "TimeOut", Qt::DirectConnection);
}

bool tickUntil(QObject* link, const std::function<bool()>& cond, int maxTicks)
{
    for (int i = 0; i < maxTicks; ++i) {
        if (cond())
            return true;
        tick(link);
    }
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
