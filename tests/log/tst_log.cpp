/*
 * Runs the LOG_CHILD program as a separate process for each case and checks what it logged, so
 * that a fatal message, the environment and the working directory touch only the child. The tests
 * hand message arguments, a QTDIR value and a fresh temporary directory to runChild, which waits
 * for the child and returns its exit status with the lines found in the log file and on stderr.
 * With QTDIR unset or empty the lines are expected in the file, with a non-empty value on stderr.
 * The tests then compare texts with the time cut off by textOf.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct ChildRun {
    QProcess::ExitStatus status;
    // Keeps the empty string that split leaves after the final line feed, so "a\n" gives two
    // entries; stderrLines has no such tail.
    QStringList fileLines;   // NLM-K7.log in the child's working directory; empty if none
    bool fileExists;
    QStringList stderrLines;
};

// qtdir: null = unset, otherwise the value to set (possibly empty).
ChildRun runChild(const QStringList& args, const QByteArray& qtdir, const QString& workDir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first, so that a QTDIR inherited from the developer's shell cannot decide where the
    // child logs.
    env.remove(QStringLiteral("QTDIR"));
    // Tests for null, not for empty: QByteArray("") is empty but not null, so it still sets the
    // variable, to an empty value.
    if (!qtdir.isNull())
        env.insert(QStringLiteral("QTDIR"), QString::fromLocal8Bit(qtdir));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workDir);
    child.start(QStringLiteral(LOG_CHILD), args);
    child.waitForFinished(30000);

    ChildRun run;
    run.status = child.exitStatus();
    QFile file(workDir + QStringLiteral("/NLM-K7.log"));
    run.fileExists = file.exists();
    // Opening fails when the file is missing or a directory has its name, and fileLines then stays
    // empty.
    if (file.open(QIODevice::ReadOnly))
        run.fileLines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    run.stderrLines = QString::fromLocal8Bit(child.readAllStandardError()).split(QLatin1Char('\n'));
    // Sanitizer runtimes may add their own lines on stderr: keep only ours.
    const QRegularExpression ours(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
    // Also drops the empty tail of the split, as it does not match the time pattern.
    run.stderrLines = run.stderrLines.filter(ours);
    return run;
}

QString textOf(const QString& line)
{
    // The time takes 12 characters and the space one: "10:20:30.456 Debug: one" becomes "Debug:
    // one". A shorter line gives an empty string.
    return line.mid(13);   // after "hh:mm:ss.zzz "
}

} // namespace

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void target_data()
    {
        QTest::addColumn<QByteArray>("qtdir");
        QTest::addColumn<bool>("toFile");
        QTest::newRow("QTDIR unset") << QByteArray() << true;
        QTest::newRow("QTDIR empty") << QByteArray("") << true;
        QTest::newRow("QTDIR set") << QByteArray("/usr/lib/qt5") << false;
    }

    void target()
    {
        QFETCH(QByteArray, qtdir);
        QFETCH(bool, toFile);
        QTemporaryDir dir;
        const ChildRun run = runChild({QStringLiteral("debug:hello")}, qtdir, dir.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.fileExists, toFile);
        const QStringList& lines = toFile ? run.fileLines : run.stderrLines;
        // Must precede the call of first(), which needs a non-empty list.
        QVERIFY2(!lines.isEmpty(), "no line written");
        QVERIFY2(lines.first().contains(QRegularExpression(
                     QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d Debug: hello$"))),
                 qPrintable(lines.first()));
        if (!toFile)
            QVERIFY(!run.fileExists);
    }

    void lineFormatAndLevels()
    {
        QTemporaryDir dir;
        // The last message holds a percent sign and place markers, which must come out unchanged:
        // message text is never to be used as a format.
        const ChildRun run = runChild({QStringLiteral("debug:one"), QStringLiteral("info:two"),
                                       QStringLiteral("warning:three"), QStringLiteral("critical:four"),
                                       QStringLiteral("debug:50% of %1 and %2")},
                                      QByteArray(), dir.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        // Every line ends in a single line feed, so the split leaves one empty tail.
        QCOMPARE(run.fileLines.size(), 6);
        QCOMPARE(run.fileLines.last(), QString());
        const QStringList expected = {QStringLiteral("Debug: one"), QStringLiteral("Info: two"),
                                      QStringLiteral("Warning: three"), QStringLiteral("Critical: four"),
                                      QStringLiteral("Debug: 50% of %1 and %2")};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(textOf(run.fileLines.at(i)), expected.at(i));
        // Read again as raw bytes, without the Text flag, so that a carriage return would not be
        // translated away on Windows.
        QFile raw(dir.path() + QStringLiteral("/NLM-K7.log"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.readAll().contains('\r'));
    }

    void appendsToExistingFile()
    {
        QTemporaryDir dir;
        // Both runs share one directory, so the second finds the file of the first; its result
        // then holds the lines of both.
        runChild({QStringLiteral("debug:first run")}, QByteArray(), dir.path());
        const ChildRun run = runChild({QStringLiteral("debug:second run")}, QByteArray(), dir.path());
        QCOMPARE(textOf(run.fileLines.at(0)), QStringLiteral("Debug: first run"));
        QCOMPARE(textOf(run.fileLines.at(1)), QStringLiteral("Debug: second run"));
    }

    void qtsOwnWarningIsLogged()
    {
        QTemporaryDir dir;
        const ChildRun run = runChild({QStringLiteral("qt:")}, QByteArray(), dir.path());
        QVERIFY(!run.fileLines.isEmpty());
        QVERIFY2(textOf(run.fileLines.first()).startsWith(QStringLiteral("Warning: QObject::connect")),
                 qPrintable(run.fileLines.first()));
    }

    void fatalEndsTheProcessAfterItsLine_data()
    {
        QTest::addColumn<QByteArray>("qtdir");
        // A null value leaves QTDIR unset and selects the file; the "x" below selects stderr.
        QTest::newRow("file") << QByteArray();
        QTest::newRow("stderr") << QByteArray("x");
    }

    void fatalEndsTheProcessAfterItsLine()
    {
        QFETCH(QByteArray, qtdir);
        QTemporaryDir dir;
        const ChildRun run = runChild({QStringLiteral("debug:before"), QStringLiteral("fatal:the end"),
                                       QStringLiteral("debug:never")},
                                      qtdir, dir.path());
        // qFatal aborts the process, which QProcess reports as a crash; the third message is
        // therefore never reached.
        QCOMPARE(run.status, QProcess::CrashExit);
        QStringList lines = qtdir.isNull() ? run.fileLines : run.stderrLines;
        // Only the file's lines have an empty tail; without it both targets must hold exactly two
        // lines, "before" and "the end".
        lines.removeAll(QString());
        QCOMPARE(lines.size(), 2);
        QCOMPARE(textOf(lines.last()), QStringLiteral("Fatal: the end"));
    }

    void unopenableLogFileLosesLinesQuietly()
    {
        // A directory in the file's place cannot be opened for writing, not even by root.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("NLM-K7.log")));
        const ChildRun run = runChild({QStringLiteral("debug:lost"), QStringLiteral("warning:lost too")},
                                      QByteArray(), dir.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        // The lost lines must not turn up on stderr instead, and the child still has to end
        // normally.
        QVERIFY(run.stderrLines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
