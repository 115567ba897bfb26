// The window restored from maximised under a real window manager (Xvfb and openbox): its normal
// geometry, frame included, lies within the screen's available area, on a full HD screen and on
// a small laptop screen.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {

// A program of the session, ended when the session goes.
std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments, const QString& display,
                                const QProcessEnvironment& extra = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(extra);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, arguments);
    process->waitForStarted(5000);
    return process;
}

void stop(QProcess* process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

// An X server of its own with a window manager on it.
struct Session {
    ~Session()
    {
        stop(wm.get());
        stop(server.get());
    }
    QString display;
    std::unique_ptr<QProcess> server;
    std::unique_ptr<QProcess> wm;
};

// The window manager announces itself on the root window once it manages the screen.
bool windowManagerReady(const QString& xprop, const QString& display)
{
    QProcess query;
    query.start(xprop, {"-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"});
    if (!query.waitForFinished(5000))
        return false;
    return query.exitCode() == 0 && query.readAllStandardOutput().contains("window id");
}

QRect rectOf(const QString& output, const QString& name)
{
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() == 5 && f[0] == name)
            return QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
    }
    return {};
}

} // namespace

class tst_NormalGeometry : public QObject {
    Q_OBJECT

private slots:
    void restoredWindowIsOnTheScreen_data();
    void restoredWindowIsOnTheScreen();
};

void tst_NormalGeometry::restoredWindowIsOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

void tst_NormalGeometry::restoredWindowIsOnTheScreen()
{
    QFETCH(QSize, screen);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty())
        QSKIP("Xvfb, openbox and xprop are needed");

    Session session;
    int n = 90;
    while (n < 200 && (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                       || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))))
        ++n;
    session.display = QStringLiteral(":%1").arg(n);
    session.server = start(xvfb, {session.display, "-screen", "0",
                                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                  "-nolisten", "tcp"},
                           session.display);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)), 10000);
    session.wm = start(openbox, {"--sm-disable"}, session.display);
    QVERIFY(session.wm->state() == QProcess::Running);
    // A window shown before the window manager runs is never framed by it.
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerReady(xprop, session.display), 20000);

    // The window draws with the raster engine and needs no GL. The xcb GL integration is a plugin
    // that keeps an allocation and is unloaded before the leak check runs, so the sanitizer build
    // would report it with no library to name: it is not loaded at all.
    QProcessEnvironment noGl;
    noGl.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    const auto child = start(QStringLiteral(NORMAL_GEOMETRY_CHILD), {}, session.display, noGl);
    // A bound for a hung child only: each of its steps has its own 20 s.
    QVERIFY(child->waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child->readAll());
    QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, qPrintable(output));

    const QRect available = rectOf(output, "available");
    const QRect frame = rectOf(output, "frame");
    const QRect inside = rectOf(output, "inside");
    QVERIFY2(available.isValid() && frame.isValid(), qPrintable(output));
    QVERIFY2(frame != inside, qPrintable(output)); // the window manager has framed it
    QVERIFY2(available.contains(frame), qPrintable(output));
}

QTEST_MAIN(tst_NormalGeometry)
#include "tst_normalgeometry.moc"
