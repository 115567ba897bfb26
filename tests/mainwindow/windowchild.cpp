// Builds the window with the command line it is given and says which of the switchable groups
// it shows: the switches are read from the application's own arguments.
#include "support/windowprobe.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    MainWindow window;
    QTextStream out(stdout);
    for (const char* name : {"groupBoxNetwork", "groupBoxLanguage", "pushButtonCmdDebug", "groupBox_2",
                             "groupBoxSerialNumber", "groupBoxPreAmp", "groupBoxMicEq", "groupBoxDeleteSamples"}) {
        const QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
        out << name << "=" << (w ? (w->isHidden() ? "hidden" : "shown") : "missing") << "\n";
    }
    out << "CalMode=" << (MainWindowProbe::calMode(window) ? "1" : "0") << "\n";
    return 0;
}
