// A faulty unit streaming messages of a command it should not send, 900 bytes every 10 ms: the
// log file stays small and a commit still reaches the unit. Time is the test's: each poll tick
// moves the unit's clock and the log's one-second steps by 10 ms.

#include "support/windowbench.h"

#include "app/loghandler.h"
#include "link/cloglimiter.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace windowbench;

class tst_LogFlood : public QObject {
    Q_OBJECT

private slots:
    void unknownMessagesCannotFloodTheLog();
    void burstThenQuietThenOne_data();
    void burstThenQuietThenOne();
    void linesInOrder_data();
    void linesInOrder();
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

void tst_LogFlood::burstThenQuietThenOne_data()
{
    QTest::addColumn<bool>("outOfSequence");
    QTest::addColumn<bool>("unplugged"); // the unit goes right after the burst, and comes back
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("leftOut");
    const QString unknown = "Debug: UsbProcessMsg-> default: command 150, 4 bytes: 01 02 03 04";
    const QString unknownLeftOut = "Debug: UsbProcessMsg-> default: 9 more messages of unknown commands left out";
    const QString packet = "Debug: UsbRead-> packet 2/2 of command 80 out of sequence, dropped!";
    const QString packetsLeftOut = "Debug: UsbRead-> 9 more packets out of sequence, dropped!";
    QTest::newRow("unknown messages") << false << false << unknown << unknownLeftOut;
    QTest::newRow("unknown messages, unplugged") << false << true << unknown << unknownLeftOut;
    QTest::newRow("packets out of sequence") << true << false << packet << packetsLeftOut;
    QTest::newRow("packets out of sequence, unplugged") << true << true << packet << packetsLeftOut;
}

// Ten in half a second, then an hour of quiet, then one: the count of the burst is told within a
// second of its end, and the lone one is logged whole.
void tst_LogFlood::burstThenQuietThenOne()
{
    QFETCH(bool, outOfSequence);
    QFETCH(bool, unplugged);
    QFETCH(QString, whole);
    QFETCH(QString, leftOut);

    Bench bench;
    bench.connectUnit();
    qint64 ms = 0;
    cLogLimiter::SetClock([&] { return ms; });
    const auto send = [&] {
        if (outOfSequence) {
            std::vector<uint8_t> packet(64, 0);
            packet[0] = 0x02;
            packet[1] = 80;
            packet[2] = 0x22; // the second of two, with no first
            packet[3] = 60;
            bench.unit().injectPacket(packet);
        } else {
            bench.unit().sendMessage(150, {1, 2, 3, 4});
        }
    };
    const auto moreLines = [](const k7test::LogCapture& log) { return log.lines().filter(" more ").size(); };

    k7test::LogCapture log;
    qint64 countedAtMs = -1;
    for (; ms < 3000; ms += 10) {
        if (ms < 500 && ms % 50 == 0)
            send();
        if (unplugged && ms == 500)
            bench.device.unplug();
        bench.tick();
        if (countedAtMs < 0 && log.contains(leftOut))
            countedAtMs = ms;
    }
    QVERIFY2(countedAtMs >= 0 && countedAtMs <= 450 + 1000, qPrintable(QString::number(countedAtMs)));
    QCOMPARE(log.count(whole), 1);
    QCOMPARE(moreLines(log), 1);

    ms += 3600 * 1000;
    if (unplugged)
        bench.connectUnit();
    send();
    for (int i = 0; i < 300; ++i, ms += 10)
        bench.tick();
    cLogLimiter::ResetClock();
    QCOMPARE(log.count(whole), 2);
    QCOMPARE(moreLines(log), 1);
}

void tst_LogFlood::linesInOrder_data()
{
    QTest::addColumn<QList<int>>("sends"); // ms
    QTest::addColumn<QList<int>>("tickSpans"); // from, to: a poll tick every 10 ms, none between spans
    QTest::addColumn<QStringList>("lines");
    const QString whole = "Debug: UsbProcessMsg-> default: command 150, 4 bytes: 01 02 03 04";
    const auto leftOut = [](int n) {
        return QStringLiteral("Debug: UsbProcessMsg-> default: %1 more messages of unknown commands left out").arg(n);
    };
    QTest::newRow("one a second, each whole")
        << QList<int>{0, 1000, 2000, 3000, 4000, 5000} << QList<int>{0, 6000}
        << QStringList{whole, whole, whole, whole, whole, whole};
    QTest::newRow("the next just within the second, counted")
        << QList<int>{0, 990} << QList<int>{0, 3000} << QStringList{whole, leftOut(1)};
    // The count is due at 1000 ms, but no tick comes until the next message.
    QTest::newRow("burst, then one with no tick between")
        << QList<int>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 2000} << QList<int>{0, 450, 2000, 4000}
        << QStringList{whole, leftOut(9), whole};
}

// The log line by line for one kind of message at a few timings: a count never stands after a
// message it does not cover.
void tst_LogFlood::linesInOrder()
{
    QFETCH(QList<int>, sends);
    QFETCH(QList<int>, tickSpans);
    QFETCH(QStringList, lines);

    Bench bench;
    bench.connectUnit();
    qint64 ms = 0;
    cLogLimiter::SetClock([&] { return ms; });
    const auto resetClock = qScopeGuard([] { cLogLimiter::ResetClock(); });

    k7test::LogCapture log;
    for (int span = 0; span + 1 < tickSpans.size(); span += 2) {
        for (ms = tickSpans[span]; ms <= tickSpans[span + 1]; ms += 10) {
            if (sends.contains(int(ms))) {
                bench.unit().sendMessage(150, {1, 2, 3, 4});
                bench.drain(); // taken at this very ms, behind whatever else the unit had to say
            } else {
                bench.tick();
            }
        }
        ms = tickSpans[span + 1];
        bench.drain(); // nothing waits while the clock jumps
    }
    QCOMPARE(log.lines().filter(QStringLiteral("UsbProcessMsg-> default:")), lines);
}

QTEST_MAIN(tst_LogFlood)
#include "tst_logflood.moc"
