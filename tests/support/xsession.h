#pragma once
// An X server of the test's own (Xvfb) with a window manager (openbox) on it, and the programs
// the test starts there. Everything started is ended when the session goes.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <memory>

namespace xsession {

inline std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments, const QString& display,
                                       const QProcessEnvironment& extra = {},
                                       QProcess::ProcessChannelMode channels = QProcess::MergedChannels)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(channels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(extra);
    process->setProcessEnvironment(env);
    process->start(program, arguments);
    process->waitForStarted(5000);
    return process;
}

inline void stop(QProcess* process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

// What a Qt program started in the session needs to find there. It draws with the raster engine
// and needs no GL; the xcb GL integration is a plugin that keeps an allocation and is unloaded
// before the leak check runs, so the sanitizer build would report it with no library to name.
inline QProcessEnvironment qtProgram()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    return env;
}

// The window that a window property names, as xprop prints it ("window id # 0x..."); empty if
// the property is not there.
inline QString windowNamed(const QString& xprop, const QString& display, const QStringList& where,
                           const QString& property)
{
    QProcess query;
    query.start(xprop, QStringList{"-display", display} + where + QStringList{property});
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return {};
    const QString said = QString::fromLocal8Bit(query.readAllStandardOutput());
    const int at = said.indexOf(QLatin1String("window id # "));
    return at < 0 ? QString() : said.mid(at + 12).section(QLatin1Char(','), 0, 0).trimmed();
}

// The window manager announces itself once it manages the screen: the root window names its
// supporting window, and that window names itself, so the announcement is of a manager that runs.
inline bool windowManagerReady(const QString& xprop, const QString& display)
{
    const QString check = QStringLiteral("_NET_SUPPORTING_WM_CHECK");
    const QString support = windowNamed(xprop, display, {"-root"}, check);
    return !support.isEmpty() && windowNamed(xprop, display, {"-id", support}, check) == support;
}

class Session {
public:
    ~Session()
    {
        stop(wm_.get());
        stop(server_.get());
    }

    // The programs a session needs, beside those named; empty if all are there, else what is missing.
    static QString missing(const QStringList& more = {})
    {
        QStringList absent;
        for (const QString& p : QStringList{"Xvfb", "openbox", "xprop"} + more)
            if (QStandardPaths::findExecutable(p).isEmpty())
                absent << p;
        return absent.join(QStringLiteral(", "));
    }

    // Starts the server with one screen of the size and the window manager, and waits until the
    // window manager manages the screen: a window shown before that is never framed by it. A
    // session that does not come up (a busy machine, a window manager that exits as it starts) is
    // begun again; why each try failed goes to the test's output.
    bool open(QSize screen)
    {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const QString failure = tryOpen(screen);
            if (failure.isEmpty())
                return true;
            qWarning("X session, try %d: %s", attempt, qPrintable(failure));
            stop(wm_.get());
            stop(server_.get());
        }
        return false;
    }

    const QString& display() const { return display_; }

private:
    QString tryOpen(QSize screen)
    {
        // The server picks a free display and says which: tests that run side by side never
        // take the same one.
        server_ = start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                        {"-displayfd", "1", "-screen", "0",
                         QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp"},
                        QString(), {}, QProcess::SeparateChannels);
        QByteArray said;
        const bool told = QTest::qWaitFor(
            [&] {
                server_->waitForReadyRead(100);
                said += server_->readAllStandardOutput();
                return said.contains('\n') || server_->state() == QProcess::NotRunning;
            },
            30000);
        if (!told || !said.contains('\n'))
            return QStringLiteral("Xvfb gave no display: %1").arg(QString::fromLocal8Bit(server_->readAllStandardError()));
        display_ = QStringLiteral(":%1").arg(said.trimmed().toInt());
        wm_ = start(QStandardPaths::findExecutable(QStringLiteral("openbox")), {"--sm-disable"}, display_);
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        const bool managed = QTest::qWaitFor(
            [&] { return wm_->state() == QProcess::NotRunning || windowManagerReady(xprop, display_); }, 30000);
        if (!managed || wm_->state() == QProcess::NotRunning)
            return QStringLiteral("openbox does not manage %1: %2").arg(display_, QString::fromLocal8Bit(wm_->readAll()));
        return {};
    }

    QString display_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> wm_;
};

} // namespace xsession
