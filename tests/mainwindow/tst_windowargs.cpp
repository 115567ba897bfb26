// The "-debug" and "-cal" switches, as a child program started with them shows its groups.

#include <QProcess>
#include <QtTest>

// Checks the switches from outside: the child prints the state of its groups on standard output,
// and the test compares that text as a whole.
class tst_WindowArgs : public QObject {
    Q_OBJECT

private slots:
    void switchesShowTheirGroups_data();
    void switchesShowTheirGroups();
};

void tst_WindowArgs::switchesShowTheirGroups_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("debugGroups");
    QTest::addColumn<bool>("calGroups");
    QTest::newRow("none") << QStringList() << false << false;
    QTest::newRow("-debug") << QStringList{"-debug"} << true << false;
    // Near misses follow: a switch counts only in its exact spelling, so capitals, a second dash,
    // a missing dash or a longer word leave the groups hidden.
    QTest::newRow("-DEBUG") << QStringList{"-DEBUG"} << false << false;
    QTest::newRow("--debug") << QStringList{"--debug"} << false << false;
    QTest::newRow("-cal") << QStringList{"-cal"} << false << true;
    QTest::newRow("-cal -debug") << QStringList{"-cal", "-debug"} << true << true;
    QTest::newRow("other words") << QStringList{"debug", "-calibrate", "x"} << false << false;
}

void tst_WindowArgs::switchesShowTheirGroups()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, debugGroups);
    QFETCH(bool, calGroups);

    QProcess child;
    child.start(QStringLiteral(WINDOW_CHILD), arguments);
    // Also fails if the child could not be started, before its results are looked at.
    QVERIFY(child.waitForFinished(60000));
    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromLatin1(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    const QString debugShown = debugGroups ? QStringLiteral("shown") : QStringLiteral("hidden");
    const QString calShown = calGroups ? QStringLiteral("shown") : QStringLiteral("hidden");
    // The order is part of the check. With "-cal" alone the first four lines end in "hidden", the
    // next four in "shown", and the last reads "CalMode=1".
    const QStringList expected = {
        "groupBoxNetwork=" + debugShown, "groupBoxLanguage=" + debugShown, "pushButtonCmdDebug=" + debugShown,
        "groupBox_2=" + debugShown,      "groupBoxSerialNumber=" + calShown, "groupBoxPreAmp=" + calShown,
        "groupBoxMicEq=" + calShown,     "groupBoxDeleteSamples=" + calShown,
        QStringLiteral("CalMode=") + (calGroups ? "1" : "0"),
    };
    QCOMPARE(lines, expected);
}

QTEST_MAIN(tst_WindowArgs)
#include "tst_windowargs.moc"
