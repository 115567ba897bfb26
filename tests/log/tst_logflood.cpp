// A faulty unit streaming messages of a command it should not send, 900 bytes every 10 ms: the
// log file stays small and a commit still reaches the unit. Time is the test's: each poll tick
// moves the unit's clock and the log's one-second steps by 10 ms.

#include "support/windowbench.h"

#include "app/loghandler.h"
#include "link/cloglimiter.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace windowbench;

class tst_LogFlood : public QObject {
    Q_OBJECT

private slots:
    void unknownMessagesCannotFloodTheLog();
};

void tst_LogFlood::unknownMessagesCannotFloodTheLog()
{
    constexpr uint8_t UnknownCommand = 150;
    constexpr int RunMs = 20000;
    constexpr int TickMs = 10;

    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();

    qint64 ms = 0;
    const auto start = sim::AppUnit::Clock::now();
    unit.now = [&] { return start + std::chrono::milliseconds(ms); };
    cLogLimiter::SetClock([&] { return ms; });
    unit.streamMessages(UnknownCommand, 900, TickMs);

    // The program's own handler, writing its log file in a scratch directory.
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const bool oldToFile = LogToFile;
    LogToFile = true;
    const QtMessageHandler oldHandler = qInstallMessageHandler(LogMessageHandler);

    bool committed = false;
    int committedAtMs = -1;
    for (; ms < RunMs; ms += TickMs) {
        if (ms == 1000) // a user's change while the stream runs
            bench.w<QComboBox>("comboFilter_1")->setCurrentIndex(Weighting::C);
        bench.tick();
        if (!committed && K7param::weighting(unit.params().data(), 0) == Weighting::C) {
            committed = true;
            committedAtMs = int(ms);
        }
    }

    qInstallMessageHandler(oldHandler);
    LogToFile = oldToFile;
    cLogLimiter::ResetClock();
    QFile file(QDir(dir.path()).filePath(QString::fromLatin1(LogFileName)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    QDir::setCurrent(oldDir);

    QVERIFY2(log.size() <= 20 * 1024, qPrintable(QStringLiteral("%1 bytes logged").arg(log.size())));
    // The first one whole, its first 64 bytes shown; then a count about once a second.
    QCOMPARE(log.count("UsbProcessMsg-> default: command 150, 900 bytes: 00 01 02 03"), 1);
    QVERIFY(log.contains(" 3c 3d 3e 3f ...\n"));
    const int counts = log.count("more messages of unknown commands left out");
    QVERIFY2(counts >= 18 && counts <= 20, qPrintable(QString::number(counts)));
    QVERIFY2(committed, "the commit never reached the unit");
    QVERIFY2(committedAtMs < 1000 + 2000, qPrintable(QString::number(committedAtMs)));
    QCOMPARE(bench.w<QComboBox>("comboFilter_1")->currentIndex(), int(Weighting::C));
}

QTEST_MAIN(tst_LogFlood)
#include "tst_logflood.moc"
