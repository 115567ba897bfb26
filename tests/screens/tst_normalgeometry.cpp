// The window restored from maximised under a real window manager (Xvfb and openbox): its normal
// geometry, frame included, lies within the screen's available area, on a full HD screen and on
// a small laptop screen.

#include "support/xsession.h"

#include <QProcess>
#include <QRect>
#include <QtTest>

namespace {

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
    const QString missing = xsession::Session::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs %1").arg(missing)));

    xsession::Session session;
    QVERIFY(session.open(screen));
    auto child = xsession::start(QStringLiteral(NORMAL_GEOMETRY_CHILD), {}, session.display(), xsession::qtProgram());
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
