#include "app/loghandler.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before the application object, so Qt's own start-up messages are logged too.
    InitLogging();

    QApplication application(argc, argv);
    MainWindow window;
    window.showMaximized();
    return application.exec();
}
