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
    }
    ~HiddenInput()
    {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTerminal);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

    bool atTerminal() const { return active_; }

private:
    bool active_ = false;
};

QString readCode(QTextStream& in, const char* prompt, bool atTerminal)
{
    if (atTerminal) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    QString code = in.readLine();
    if (code.endsWith(QLatin1Char('\r')))
        code.chop(1);
    return code;
}

// Why the file cannot take the code, in the words a technician acts on.
QString hindranceText(ServiceSettings::Hindrance hindrance)
{
    switch (hindrance) {
    case ServiceSettings::Hindrance::None:
        break;
    case ServiceSettings::Hindrance::NotAFile:
        return QStringLiteral(": it is a directory, FIFO or device, not a settings file");
    case ServiceSettings::Hindrance::TooLarge:
        return QStringLiteral(": it is larger than any settings file (over 1 MiB)");
    case ServiceSettings::Hindrance::LinkIntoNoFolder:
        return QStringLiteral(": it is a link into a folder that does not exist");
    case ServiceSettings::Hindrance::FolderNotWritable:
        return QString();
    case ServiceSettings::Hindrance::FileNotWritable:
        return QStringLiteral(": the file is read-only");
    }
    return QString();
}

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
    const ServiceSettings::Hindrance hindrance = settings.storeHindrance();
    if (hindrance != ServiceSettings::Hindrance::None) {
        err << "Cannot write " << settings.path() << hindranceText(hindrance) << "; nothing was stored.\n";
        if (hindrance == ServiceSettings::Hindrance::FolderNotWritable)
            err << "A folder of the system needs root: run the tool with sudo.\n";
        return 1;
    }

    // Typed unseen, a typo would become the code and nothing could unlock service mode: at a
    // terminal it is typed twice, as a password is. A pipe gives one line.
    QString code;
    {
        const HiddenInput hidden;
        QTextStream in(stdin);
        in.setCodec("UTF-8");
        code = readCode(in, "Service access code (12 characters): ", hidden.atTerminal());
        if (code.size() == ServiceSettings::CodeLength && hidden.atTerminal()
            && readCode(in, "Service access code again: ", true) != code) {
            err << "The two codes differ; nothing was stored.\n";
            return 1;
        }
    }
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
