/*
 * Turns each Qt diagnostic into one timestamped line with a level word and sends it to a file or
 * to standard error. InitLogging picks the target once, and LogMessageHandler reads that choice on
 * every message.
 */
#include "app/loghandler.h"

#include <QFile>
#include <QTextStream>
#include <QTime>

#include <cstdio>
#include <cstdlib>

bool LogToFile = false;
const char* const LogFileName = "NLM-K7.log";

void InitLogging()
{
    LogToFile = qgetenv("QTDIR").isEmpty();
    qInstallMessageHandler(LogMessageHandler);
}

static const char* levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "Debug";
    case QtInfoMsg: return "Info";
    case QtWarningMsg: return "Warning";
    case QtCriticalMsg: return "Critical";
    case QtFatalMsg: return "Fatal";
    }
    // Reached only for a value outside the five cases above.
    return "Debug";
}

void LogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    Q_UNUSED(context)
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    const char* level = levelWord(type);

    if (LogToFile) {
        // One multi-argument replacement, so a "%1" inside the message stays as it is.
        const QString line = QStringLiteral("%1 %2: %3").arg(time, QLatin1String(level), msg);
        // Open, append, close for every line: the file is complete even if the process dies.
        QFile file(QString::fromLatin1(LogFileName));
        // If the file cannot be opened, the line is dropped; it does not go to standard error
        // instead.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QTextStream stream(&file);
            stream << line << '\n';
            stream.flush();
            file.close();
        }
    } else {
        // The temporary byte arrays live until the call ends, so their constData() pointers stay
        // valid while fprintf reads them.
        std::fprintf(stderr, "%s %s: %s\n", time.toLocal8Bit().constData(), level,
                     msg.toLocal8Bit().constData());
        std::fflush(stderr);
    }

    // Comes last, so the fatal line is already written when the process ends.
    if (type == QtFatalMsg)
        std::abort();
}
