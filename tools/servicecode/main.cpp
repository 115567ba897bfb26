// Stores the service access code read from standard input as the configurator's salted hash.
// Usage: nlm-k7-service-code [settings file or directory]; without an argument the file goes
// beside this program, which is where the configurator is built and installed. The code never
// appears in the output, nor on a terminal while it is typed.
#include "mainwindow/servicesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

termios savedTerminal;

// Ctrl-C while the code is typed must not leave the terminal without echo.
void restoreTerminalAndDie(int signal)
{
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Typed at a terminal, the code is asked for and not echoed, as a password is.
class HiddenInput {
public:
    HiddenInput()
    {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, restoreTerminalAndDie);
        termios hidden = savedTerminal;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        hidden.c_lflag |= ECHONL;
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
        std::fputs("Service access code (12 characters): ", stderr);
        std::fflush(stderr);
    }
    ~HiddenInput()
    {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTerminal);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    bool active_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2) {
        err << "usage: nlm-k7-service-code [settings file or directory] < code\n";
        return 2;
    }

    QString path = QCoreApplication::applicationDirPath();
    if (arguments.size() == 2)
        path = arguments.at(1);
    if (QFileInfo(path).isDir())
        path = QDir(path).filePath(ServiceSettings::fileName());

    const ServiceSettings settings(QFileInfo(path).absoluteFilePath());
    // Told before the code is asked for, not after it has been typed.
    if (!settings.canStore()) {
        err << "Cannot write " << settings.path() << "; nothing was stored.\n"
            << "A folder of the system needs root: run the tool with sudo.\n";
        return 1;
    }

    QString code;
    {
        const HiddenInput hidden;
        QTextStream in(stdin);
        in.setCodec("UTF-8");
        code = in.readLine();
    }
    if (code.endsWith(QLatin1Char('\r')))
        code.chop(1);
    if (code.size() != ServiceSettings::CodeLength) {
        err << "The service access code must be exactly " << ServiceSettings::CodeLength
            << " characters long; nothing was stored.\n";
        return 1;
    }

    if (!settings.storeCode(code)) {
        err << "Cannot write " << settings.path() << "; nothing was stored.\n";
        return 1;
    }
    QTextStream(stdout) << "Service access code stored in " << settings.path() << "\n";
    return 0;
}
