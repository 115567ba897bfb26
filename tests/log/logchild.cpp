// Logs each argument as a message, the way the program starts its logging.
// An argument "level:text" picks the level (debug, info, warning, critical, fatal).
#include "app/loghandler.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

int main(int argc, char* argv[])
{
    InitLogging();
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString level = arg.section(QLatin1Char(':'), 0, 0);
        const QByteArray text = arg.section(QLatin1Char(':'), 1).toLocal8Bit();
        if (level == QLatin1String("info"))
            qInfo("%s", text.constData());
        else if (level == QLatin1String("warning"))
            qWarning("%s", text.constData());
        else if (level == QLatin1String("critical"))
            qCritical("%s", text.constData());
        else if (level == QLatin1String("fatal"))
            qFatal("%s", text.constData());
        else if (level == QLatin1String("qt"))
            QObject::connect(&app, SIGNAL(noSuchSignal()), &app, SLOT(quit())); // Qt warns by itself
        else
            qDebug("%s", text.constData());
    }
    return 0;
}
