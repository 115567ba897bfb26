// Stores the service access code read from standard input as the configurator's salted hash.
// Usage: k7-service-code [settings file or directory]; without an argument the file goes beside
// this program, which is where the configurator is built. The code never appears in the output.
#include "mainwindow/servicesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2) {
        err << "usage: k7-service-code [settings file or directory] < code\n";
        return 2;
    }

    QString path = QCoreApplication::applicationDirPath();
    if (arguments.size() == 2)
        path = arguments.at(1);
    if (QFileInfo(path).isDir())
        path = QDir(path).filePath(ServiceSettings::fileName());

    QTextStream in(stdin);
    in.setCodec("UTF-8");
    QString code = in.readLine();
    if (code.endsWith(QLatin1Char('\r')))
        code.chop(1);
    if (code.size() != ServiceSettings::CodeLength) {
        err << "The service access code must be exactly " << ServiceSettings::CodeLength
            << " characters long; nothing was stored.\n";
        return 1;
    }

    const ServiceSettings settings(QFileInfo(path).absoluteFilePath());
    if (!settings.storeCode(code)) {
        err << "Cannot write " << settings.path() << "; nothing was stored.\n";
        return 1;
    }
    QTextStream(stdout) << "Service access code stored in " << settings.path() << "\n";
    return 0;
}
