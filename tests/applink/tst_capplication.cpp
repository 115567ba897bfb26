// The application link against a scripted unit on the simulated bus: bytes on the wire, flow
// control, reassembly, discovery and loss of the unit, and the link's release of the library.

#include "link/capplication.h"
#include "link/cloglimiter.h"
#include "sim/simbus.h"
#include "support/testsupport.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// The identity the link searches for. ScriptedUnit takes these values by default, so a test that
// wants a unit the link must ignore passes another pair, as onlyTheApplicationModeUnitIsSought
// does.
constexpr uint16_t AppVid = 0x0483;
constexpr uint16_t AppPid = 0x0002;

// A unit that answers nothing by itself: the test decides every packet it sends.
class ScriptedUnit : public sim::Device {
public:
    explicit ScriptedUnit(std::wstring serial = L"K7-000001", uint16_t vid = AppVid, uint16_t pid = AppPid)
        : Device(vid, pid, std::move(serial))
    {
    }

    bool autoAck = false; // acknowledge every report as it arrives

    // Builds a 64-byte input packet: marker 0x02, command, sequence byte, length byte, then up to
    // 60 payload bytes with zeros behind them. A lengthByte of 0 or more is sent instead of the
    // real size, so a test can announce more than the packet carries. A payload beyond 60 bytes is
    // cut, though the default length byte would still give its full size.
    void sendPacket(uint8_t cmd, uint8_t seq, const QByteArray& payload, int lengthByte = -1)
    {
        std::vector<uint8_t> p(64, 0);
        p[0] = 0x02;
        p[1] = cmd;
        p[2] = seq;
        p[3] = uint8_t(lengthByte < 0 ? payload.size() : lengthByte);
        for (int i = 0; i < payload.size() && i < 60; ++i)
            p[size_t(4 + i)] = uint8_t(payload[i]);
        injectPacket(p);
    }
    // Sequence byte 0x00 with no payload is what marks an acknowledgement. A message packet made
    // by sendMessage has at least 0x11 there, so the two cannot be confused even when both carry
    // the same command.
    void sendAck(uint8_t cmd) { sendPacket(cmd, 0x00, QByteArray()); }
    // Splits the payload into packets of 60 bytes. The high half of the sequence byte is the
    // packet count and the low half the packet number from 1: 150 bytes give n = 209 / 60 = 3 and
    // the bytes 0x31, 0x32, 0x33. An empty payload still takes one packet, 0x11. Four bits hold at
    // most 15, so the payload must not exceed 900 bytes.
    void sendMessage(uint8_t cmd, const QByteArray& payload)
    {
        const int n = payload.isEmpty() ? 1 : (payload.size() + 59) / 60;
        for (int k = 1; k <= n; ++k)
            sendPacket(cmd, uint8_t((n << 4) | k), payload.mid((k - 1) * 60, 60));
    }

    // Command and sequence bytes of every report written so far.
    QList<QPair<int, int>> writtenHeaders() const
    {
        // Written reports are 65 bytes with a leading 0 in front of the marker, so each field sits
        // one place further back than in sendPacket: the command at 2, the sequence byte at 3.
        QList<QPair<int, int>> headers;
        for (const Report& r : written())
            headers << qMakePair(int(r[2]), int(r[3]));
        return headers;
    }

protected:
    void onReport(const uint8_t* report, size_t length) override
    {
        // The acknowledgement repeats the command of the report, which is at index 2 behind the
        // leading 0 and the marker. The length check keeps that read inside the report. The answer
        // is queued as input while the link is still writing, so the link finds it at a later
        // read.
        if (autoAck && length > 2)
            sendAck(report[2]);
    }
};

// Test data in which a lost, doubled or swapped packet shows. Neighbouring bytes differ by 7, and
// the start of each 60-byte packet is shifted by 420 & 0xFF = 164 against the one before, so no
// two of the 15 packets of a largest message are alike. Another seed shifts the whole run:
// pattern(48, 1) starts with 2, pattern(48, 2) with 3.
QByteArray pattern(int size, int seed = 0)
{
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed + 1) & 0xFF);
    return bytes;
}

// One delivered message. The payload is a copy of its own, so it can be compared after the tick
// that delivered it has ended.
struct Received {
    int cmd;
    QByteArray payload;
};

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot of the same name ending
// in _data, with init() before and cleanup() after each row. No test therefore sees the link, unit
// or messages of another. Time passes by calls of k7test::tick, so the limits below are counted in
// ticks and not in real time.
class tst_cApplication : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<cApplication> link;
    std::shared_ptr<ScriptedUnit> unit;
    // Filled by the connection made in init(), in order of delivery. A link that a test creates
    // itself is not connected to it.
    QList<Received> received;

    // A link with a scripted unit plugged in and opened by the first tick.
    void connectUnit()
    {
        // The order matters: the unit has to be on the bus before the tick that scans for it. That
        // tick opens the unit and sends nothing, so messages queued after this call go out from
        // the next tick on. The record of written reports is cleared so that tests can count from
        // zero.
        unit = std::make_shared<ScriptedUnit>();
        sim::Bus::instance().plug(unit);
        k7test::tick(link.get());
        QVERIFY(link->Connected());
        unit->clearWritten();
    }
    // Returns what SendMsg returns: false when the message was refused as a whole, for example
    // because the queue lacks room for all its packets.
    bool send(uint8_t cmd, const QByteArray& payload, bool expectReply)
    {
        return link->SendMsg(cmd, reinterpret_cast<const uint8_t*>(payload.constData()), payload.size(), expectReply);
    }

private slots:
    void init()
    {
        // The bus is one instance shared by the whole program, so it is cleared before the new
        // link exists and can find anything on it.
        sim::Bus::instance().reset();
        received.clear();
        link = std::make_unique<cApplication>();
        // The QByteArray constructor copies the bytes, so the record does not depend on how long
        // the link keeps its buffer.
        connect(link.get(), &cApplication::MsgReceived, this, [this](uint cmd, uint8_t* data, uint size) {
            received << Received{int(cmd), QByteArray(reinterpret_cast<const char*>(data), int(size))};
        });
    }
    void cleanup()
    {
        // The link goes first: its destructor closes the open device and, for the last link,
        // releases the library, and both are counted by the bus. Resetting the bus afterwards
        // wipes those counts as well.
        link.reset();
        unit.reset();
        sim::Bus::instance().reset();
    }

    void requestBytesOnTheWire()
    {
        connectUnit();
        link->SendMsg(20, nullptr, 0, true);
        k7test::tick(link.get());
        QCOMPARE(unit->written().size(), size_t(1));
        // 65 bytes: the leading 0, marker 0x02, command 20 = 0x14, sequence byte 0x11 for packet
        // one of one, and length 0. Everything behind stays zero, and the comparison covers that
        // padding too.
        std::vector<uint8_t> expected(65, 0);
        expected[1] = 0x02;
        expected[2] = 0x14;
        expected[3] = 0x11;
        QCOMPARE(unit->written()[0], expected);
    }

    void packetsOfAMessage_data()
    {
        // The sizes stand at the edges of the split: 0 still needs a packet, 60 just fills one, 61
        // spills a single byte into a second, 360 makes six full ones, and 900 uses all 15 packet
        // numbers that the low half of the sequence byte can hold.
        QTest::addColumn<int>("size");
        QTest::addColumn<QVector<int>>("sequences");
        QTest::addColumn<QVector<int>>("lengths");
        QTest::newRow("empty") << 0 << QVector<int>{0x11} << QVector<int>{0};
        QTest::newRow("one full packet") << 60 << QVector<int>{0x11} << QVector<int>{60};
        QTest::newRow("one byte over") << 61 << QVector<int>{0x21, 0x22} << QVector<int>{60, 1};
        QTest::newRow("parameter record") << 360 << QVector<int>{0x61, 0x62, 0x63, 0x64, 0x65, 0x66}
                                          << QVector<int>(6, 60);
        QVector<int> all;
        for (int k = 1; k <= 15; ++k)
            all << (0xF0 | k);
        QTest::newRow("largest message") << 900 << all << QVector<int>(15, 60);
    }
    void packetsOfAMessage()
    {
        QFETCH(int, size);
        QFETCH(QVector<int>, sequences);
        QFETCH(QVector<int>, lengths);
        connectUnit();
        // Without acknowledgements the first packet would stay in flight and the rest would not
        // follow.
        unit->autoAck = true;
        const QByteArray data = pattern(size);
        send(33, data, false);
        // One packet leaves per tick, each released by the acknowledgement of the one before. The
        // three extra ticks would bring out a packet too many, if there were one, before the count
        // is checked.
        k7test::tick(link.get(), sequences.size() + 3);

        QCOMPARE(int(unit->written().size()), sequences.size());
        QByteArray joined;
        for (int k = 0; k < sequences.size(); ++k) {
            const auto& r = unit->written()[size_t(k)];
            QCOMPARE(r.size(), size_t(65));
            QCOMPARE(int(r[0]), 0);
            QCOMPARE(int(r[1]), 0x02);
            QCOMPARE(int(r[2]), 33);
            QCOMPARE(int(r[3]), sequences[k]);
            QCOMPARE(int(r[4]), lengths[k]);
            // The payload starts at index 5, behind the leading 0 and four header bytes. The rest
            // of the report must be zero: with 61 bytes the second packet has its one byte at
            // index 5 and zeros from 6 to 64.
            joined.append(reinterpret_cast<const char*>(r.data() + 5), lengths[k]);
            for (size_t i = 5 + size_t(lengths[k]); i < 65; ++i)
                QCOMPARE(int(r[i]), 0);
        }
        QCOMPARE(joined, data);
    }

    void replyOfSixPacketsIsOneMessageInOneTick()
    {
        connectUnit();
        const QByteArray record = pattern(360, 5);
        // All six packets are waiting before the tick. The link has to read on until the message
        // is complete and not take one packet per tick, which would spread a record over six
        // ticks.
        unit->sendMessage(20, record);
        k7test::tick(link.get());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].cmd, 20);
        QCOMPARE(received[0].payload, record);
        QCOMPARE(unit->pendingInput(), size_t(0));
    }

    void oneMessageOrAcknowledgementPerTick()
    {
        connectUnit();
        // Four items wait: two messages, an acknowledgement and a third message. Each tick takes
        // exactly one of them, so the third tick delivers nothing although a whole message is
        // already waiting behind the acknowledgement.
        unit->sendMessage(80, pattern(48, 1));
        unit->sendMessage(80, pattern(48, 2));
        unit->sendAck(30);
        unit->sendMessage(30, pattern(8));
        k7test::tick(link.get());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].payload, pattern(48, 1));
        k7test::tick(link.get());
        QCOMPARE(received.size(), 2);
        QCOMPARE(received[1].payload, pattern(48, 2));
        k7test::tick(link.get()); // the acknowledgement alone
        QCOMPARE(received.size(), 2);
        k7test::tick(link.get());
        QCOMPARE(received.size(), 3);
        QCOMPARE(received[2].cmd, 30);
    }

    void onlyTheLastPacketWaitsForTheAnswer()
    {
        connectUnit();
        // 150 bytes make three packets, 0x31 to 0x33, with command 23 queued behind them. Nothing
        // has been acknowledged yet, so three ticks bring out the first packet alone.
        send(21, pattern(150), true);
        link->SendMsg(23, nullptr, 0, true);
        k7test::tick(link.get(), 3);
        QCOMPARE(unit->writtenHeaders(), (QList<QPair<int, int>>{{21, 0x31}}));

        // The packets before the last are released by a plain acknowledgement, even though the
        // message expects a reply. Each acknowledgement lets the next packet go out within the
        // same tick.
        unit->sendAck(21);
        k7test::tick(link.get());
        unit->sendAck(21);
        k7test::tick(link.get());
        QCOMPARE(unit->writtenHeaders().size(), 3);
        QCOMPARE(unit->writtenHeaders().last(), qMakePair(21, 0x33));

        // The last packet was sent with a reply expected: acknowledgements do not release it.
        unit->sendAck(21);
        unit->sendAck(21);
        k7test::tick(link.get(), 4);
        QCOMPARE(unit->writtenHeaders().size(), 3);

        // A message with the same command is the reply. It releases the last packet, and command
        // 23 leaves in the same tick because the link reads before it writes.
        unit->sendMessage(21, QByteArray(1, 0));
        k7test::tick(link.get());
        QCOMPARE(unit->writtenHeaders().size(), 4);
        QCOMPARE(unit->writtenHeaders().last(), qMakePair(23, 0x11));
    }

    void whatReleasesThePacketInFlight_data()
    {
        // An acknowledgement releases a packet just when no reply was expected. A message of the
        // same command releases it in both cases, one of another command in neither. The rows with
        // ack set do not use answerCmd.
        QTest::addColumn<bool>("expectReply");
        QTest::addColumn<int>("answerCmd");
        QTest::addColumn<bool>("ack");
        QTest::addColumn<bool>("released");
        QTest::newRow("ack, no reply expected") << false << 0 << true << true;
        QTest::newRow("ack, reply expected") << true << 0 << true << false;
        QTest::newRow("same command, reply expected") << true << 53 << false << true;
        QTest::newRow("same command, no reply expected") << false << 53 << false << true;
        QTest::newRow("other command, reply expected") << true << 80 << false << false;
        QTest::newRow("other command, no reply expected") << false << 80 << false << false;
    }
    void whatReleasesThePacketInFlight()
    {
        QFETCH(bool, expectReply);
        QFETCH(int, answerCmd);
        QFETCH(bool, ack);
        QFETCH(bool, released);
        connectUnit();
        link->SendMsg(53, nullptr, 0, expectReply);
        // The second message is the probe: it can go out only after the first has been released,
        // so the count of written reports, 2 or 1, tells whether that happened.
        link->SendMsg(50, nullptr, 0, true);
        k7test::tick(link.get());
        QCOMPARE(unit->written().size(), size_t(1));

        if (ack)
            unit->sendAck(53);
        else
            unit->sendMessage(uint8_t(answerCmd), pattern(6));
        k7test::tick(link.get());
        k7test::tick(link.get());
        QCOMPARE(unit->written().size(), size_t(released ? 2 : 1));
        // Every complete message is delivered, asked for or not.
        QCOMPARE(received.size(), ack ? 0 : 1);
    }

    void slotMayQueueDuringTheTick()
    {
        connectUnit();
        // A second slot besides the recorder from init(). It calls back into the link while the
        // link is delivering a message, so the queue must accept that. The new request leaves in
        // the same tick, since writing follows reading.
        connect(link.get(), &cApplication::MsgReceived, this, [this](uint cmd, uint8_t*, uint) {
            if (cmd == 80)
                link->SendMsg(30, nullptr, 0, true);
        });
        unit->sendMessage(80, pattern(48));
        k7test::tick(link.get());
        QCOMPARE(unit->writtenHeaders(), (QList<QPair<int, int>>{{30, 0x11}}));
    }

    void reportsThatAreNoPackets_data()
    {
        // Each report would be a valid one-byte message of command 0x50 = 80 but for one wrong
        // byte: the marker in the first two rows, the command in the last two.
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("marker 0x00") << QByteArray::fromHex("00501101aa");
        QTest::newRow("marker 0x03") << QByteArray::fromHex("03501101aa");
        QTest::newRow("command 0") << QByteArray::fromHex("02001101aa");
        QTest::newRow("command 1") << QByteArray::fromHex("02011101aa");
    }
    void reportsThatAreNoPackets()
    {
        QFETCH(QByteArray, report);
        connectUnit();
        link->SendMsg(30, nullptr, 0, false);
        k7test::tick(link.get());
        // The bad report uses up the reading of this tick, so the good message behind it has to
        // wait for the next one.
        unit->injectPacket(std::vector<uint8_t>(report.begin(), report.end()));
        unit->sendMessage(80, pattern(48));
        k7test::tick(link.get());
        // Dropped: nothing delivered and the packet in flight is still waiting.
        QCOMPARE(received.size(), 0);
        // Command 31 shows whether the bad report released command 30. The tick delivers message
        // 80, which belongs to neither, and the count of written reports stays at 1, so 30 is
        // still in flight.
        link->SendMsg(31, nullptr, 0, false);
        k7test::tick(link.get());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].cmd, 80);
        QCOMPARE(unit->written().size(), size_t(1));
    }

    void packetsOutOfSequenceAreNotJoined_data()
    {
        QTest::addColumn<QVector<int>>("sequences");
        QTest::addColumn<int>("lastCommand"); // of the last packet; the others carry 80
        QTest::newRow("continuation after a complete message") << QVector<int>{0x11, 0x22} << 80;
        QTest::newRow("packet missing") << QVector<int>{0x31, 0x33} << 80;
        QTest::newRow("packet count changes") << QVector<int>{0x31, 0x42, 0x43} << 80;
        QTest::newRow("no first packet") << QVector<int>{0x22} << 80;
        QTest::newRow("count zero") << QVector<int>{0x01} << 80;
        QTest::newRow("number above count") << QVector<int>{0x13} << 80;
        QTest::newRow("continuation of another command") << QVector<int>{0x21, 0x22} << 20;
    }
    void packetsOutOfSequenceAreNotJoined()
    {
        QFETCH(QVector<int>, sequences);
        QFETCH(int, lastCommand);
        connectUnit();
        k7test::LogCapture log;
        // The packets go out with the sequence bytes of the row, and only the last may carry
        // another command: for {0x21, 0x22} and 20 the unit sends 0x21 of command 80, then 0x22 of
        // command 20. The sequence byte is also the seed, so every packet has its own content.
        for (int k = 0; k < sequences.size(); ++k)
            unit->sendPacket(uint8_t(k + 1 < sequences.size() ? 80 : lastCommand), uint8_t(sequences[k]),
                             pattern(60, sequences[k]));
        k7test::tick(link.get(), sequences.size() + 1);
        // Only a first packet of one is a whole message; nothing stitched together is delivered.
        const int wholeFirst = sequences.first() == 0x11 ? 1 : 0;
        QCOMPARE(received.size(), wholeFirst);
        QVERIFY(!log.lines().filter("out of sequence").isEmpty());

        // A fresh message after the damage arrives intact.
        unit->sendMessage(80, pattern(100, 9));
        k7test::tick(link.get(), 2);
        QCOMPARE(received.size(), wholeFirst + 1);
        QCOMPARE(received.last().payload, pattern(100, 9));
    }

    // A unit that keeps sending broken sequences, a packet every 10 ms for 20 s: the first is
    // logged, then a count about once a second; whole messages still come through.
    void packetsOutOfSequenceCannotFloodTheLog()
    {
        connectUnit();
        qint64 ms = 0;
        // The limiter now reads the loop variable, so 20 s of log pacing pass in 2000 ticks
        // without waiting.
        cLogLimiter::SetClock([&] { return ms; });
        k7test::LogCapture log;
        qint64 bytes = 0;
        for (; ms < 20000; ms += 10) {
            unit->sendPacket(80, 0x22, pattern(60));
            // Once per simulated second, at 500, 1500 and so on to 19500, a whole message follows
            // the broken packet. That makes 20 messages with seeds 0 to 19, which explains the
            // seed of the last payload checked below.
            if (ms % 1000 == 500)
                unit->sendMessage(20, pattern(120, int(ms / 1000)));
            k7test::tick(link.get());
        }
        // The clock function refers to the local variable ms, so it has to be taken out before the
        // checks: a failing check returns from the function and would leave the limiter with a
        // reference to a variable that is gone.
        cLogLimiter::ResetClock();
        for (const QString& line : log.lines())
            bytes += line.size() + 20; // the time stamp in front
        const QStringList lines = log.lines();
        QCOMPARE(lines.filter("UsbRead-> packet 2/2 of command 80 out of sequence, dropped!").size(), 1);
        const int counts = lines.filter(QRegularExpression("^Debug: UsbRead-> \\d+ more packets out of sequence, dropped!$")).size();
        // In 20 s about one count per second is due, but the first broken packet is logged on its
        // own and the last interval may still be open. Hence 18 to 20 lines instead of an exact
        // number.
        QVERIFY2(counts >= 18 && counts <= 20, qPrintable(QString::number(counts)));
        QVERIFY2(bytes <= 20 * 1024, qPrintable(QString::number(bytes)));
        // Every message sent whole in between arrived whole.
        QCOMPARE(received.size(), 20);
        QCOMPARE(received.last().payload, pattern(120, 19));
    }

    // Without a serial number it cannot be opened: listed once, not on every rescan.
    void unitWithoutSerialNumberIsLoggedOnce()
    {
        unit = std::make_shared<ScriptedUnit>(L"");
        sim::Bus::instance().plug(unit);
        k7test::LogCapture log;
        k7test::tick(link.get(), 60);
        QVERIFY(!link->Connected());
        QCOMPARE(link->PollInterval(), 1000);
        QCOMPARE(log.count("Debug: Device Found - type: 0483 0002"), 1);
        QCOMPARE(log.count("Debug: UsbRescan-> application device found, but it has no serial number to open it by!"), 1);
        // Five lines describe the unit (found, path, serial number, manufacturer, product) and one
        // says why it is not opened. 60 ticks must add nothing to these six.
        QCOMPARE(log.lines().size(), 6);

        // Another unit joins the list: it is logged again, and opened.
        auto second = std::make_shared<ScriptedUnit>(L"K7-000002");
        sim::Bus::instance().plug(second);
        k7test::tick(link.get());
        // A changed list is logged in full again: one entry from before plus both units now makes
        // 3.
        QCOMPARE(log.count("Debug: Device Found - type: 0483 0002"), 3);
        QVERIFY(link->Connected());
    }

    void anAcknowledgementDoesNotBreakAMessage()
    {
        connectUnit();
        const QByteArray record = pattern(120);
        unit->sendPacket(20, 0x21, record.left(60));
        // An acknowledgement in the middle of a message must leave the collected half alone. It
        // ends the reading of its tick, which is why two ticks are needed here.
        unit->sendAck(21);
        unit->sendPacket(20, 0x22, record.mid(60));
        k7test::tick(link.get(), 2);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].payload, record);
    }

    void lengthByteAboveSixtyTakesSixty()
    {
        connectUnit();
        // A packet of 64 bytes has room for 60 behind its four header bytes. Length bytes of 255
        // and 200 are therefore taken as 60, and the two packets give 120 bytes. Reading by the
        // length byte would run past the packet.
        unit->sendPacket(20, 0x21, pattern(60), 0xFF);
        unit->sendPacket(20, 0x22, pattern(60, 3), 200);
        k7test::tick(link.get());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].payload, pattern(60) + pattern(60, 3));
    }

    void rescanLogsEveryListedUnit()
    {
        auto first = std::make_shared<ScriptedUnit>(L"AAA111");
        first->manufacturer = L"Maker";
        first->product = L"Sound display";
        auto second = std::make_shared<ScriptedUnit>(L"BBB222");
        sim::Bus::instance().plug(first);
        sim::Bus::instance().plug(second);
        k7test::LogCapture log;
        k7test::tick(link.get());
        const QStringList expected{
            "Debug: Device Found - type: 0483 0002",
            "Debug:  Path          : " + QString::fromStdString(first->path) + ",",
            "Debug:  Serial number : AAA111",
            "Debug:  Manufacturer  : Maker",
            "Debug:  Product       : Sound display",
            "Debug: Device Found - type: 0483 0002",
            "Debug:  Path          : " + QString::fromStdString(second->path) + ",",
            "Debug:  Serial number : BBB222",
            "Debug:  Manufacturer  : Simulated",
            "Debug:  Product       : NLM-K7",
            "Debug: UsbRescan-> application device connected!",
        };
        // The whole log is compared, so this fixes the order of the lines as well: every listed
        // unit with its details first, then the message about the connection.
        QCOMPARE(log.lines(), expected);

        // The unit listed last is the one opened.
        link->SendMsg(20, nullptr, 0, true);
        k7test::tick(link.get());
        QCOMPARE(first->written().size(), size_t(0));
        QCOMPARE(second->written().size(), size_t(1));
    }

    void onlyTheApplicationModeUnitIsSought()
    {
        auto bootloader = std::make_shared<ScriptedUnit>(L"BL0001", 0x16D0, 0x0E9A);
        // The unit differs from the searched one just by its vendor and product numbers. The link
        // must neither open it nor report a connection, and it slows down to the search interval
        // as if the bus were empty.
        sim::Bus::instance().plug(bootloader);
        QSignalSpy connected(link.get(), &cApplication::IsConnected);
        k7test::tick(link.get());
        QVERIFY(!link->Connected());
        QCOMPARE(connected.size(), 0);
        QCOMPARE(link->PollInterval(), 1000);
    }

    void searchingAndOpening()
    {
        QSignalSpy connected(link.get(), &cApplication::IsConnected);
        QCOMPARE(link->property("PollUsbEnabled").toBool(), false);
        // Properties are set and read by name here, which goes through the Qt meta-object. Both
        // names must stay as they are for code that uses the link that way.
        link->setProperty("PollUsbEnabled", true);
        QCOMPARE(link->PollUsbEnabled(), true);
        QCOMPARE(link->PollInterval(), 10);

        // The first scan that opens nothing changes the poll from 10 ms to 1000 ms. IsConnected
        // stays silent, since nothing has changed for its receivers.
        k7test::tick(link.get());
        QCOMPARE(link->PollInterval(), 1000);
        QCOMPARE(connected.size(), 0);

        // Listed but held by another program: the interval stays, every tick tries again.
        unit = std::make_shared<ScriptedUnit>();
        unit->openable = false;
        sim::Bus::instance().plug(unit);
        const int opens = sim::Bus::instance().openCalls;
        k7test::tick(link.get(), 3);
        QCOMPARE(sim::Bus::instance().openCalls, opens + 3);
        QCOMPARE(link->PollInterval(), 1000);
        QVERIFY(!link->Connected());

        unit->openable = true;
        k7test::tick(link.get());
        QCOMPARE(link->PollInterval(), 10);
        QCOMPARE(link->property("Connected").toBool(), true);
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected[0][0].toBool(), true);

        link->setPollUsbEnabled(false);
        QCOMPARE(link->PollUsbEnabled(), false);
        QVERIFY(link->Connected()); // the device stays open
    }

    // While searching, the timer wakes on whole seconds, so that both links share one wake-up; the
    // 10 ms poll must not be rounded to seconds, neither when connected nor when polling restarts.
    void searchingWakesOnWholeSeconds()
    {
        link->setPollUsbEnabled(true);
        QCOMPARE(link->PollInterval(), 10);
        QVERIFY(link->PollTimerType() != Qt::VeryCoarseTimer);
        k7test::tick(link.get());
        QCOMPARE(link->PollInterval(), 1000);
        QCOMPARE(link->PollTimerType(), Qt::VeryCoarseTimer);

        // Polling restarted during a search begins with the fast interval and the finer timer
        // again. Both settings have to be put back together, and the next scan without a unit
        // makes them slow again.
        link->setPollUsbEnabled(false);
        link->setPollUsbEnabled(true);
        QCOMPARE(link->PollInterval(), 10);
        QVERIFY(link->PollTimerType() != Qt::VeryCoarseTimer);
        k7test::tick(link.get());
        QCOMPARE(link->PollTimerType(), Qt::VeryCoarseTimer);

        connectUnit();
        QCOMPARE(link->PollInterval(), 10);
        QVERIFY(link->PollTimerType() != Qt::VeryCoarseTimer);
        sim::Bus::instance().unplug(unit.get());
        // This tick notices the loss and stays at 10 ms, so the first rescan comes quickly. The
        // search interval is set only by the tick after it, when that rescan has found nothing.
        k7test::tick(link.get());
        QVERIFY(!link->Connected());
        QCOMPARE(link->PollInterval(), 10);
        QVERIFY(link->PollTimerType() != Qt::VeryCoarseTimer);
        k7test::tick(link.get());
        QCOMPARE(link->PollInterval(), 1000);
        QCOMPARE(link->PollTimerType(), Qt::VeryCoarseTimer);
    }

    void unitWithoutSerialNumberIsNotOpened()
    {
        unit = std::make_shared<ScriptedUnit>(L"");
        sim::Bus::instance().plug(unit);
        k7test::tick(link.get(), 2);
        QVERIFY(!link->Connected());
        // The unit is left out before any attempt to open it, so the bus counts no call at all. A
        // unit held by another program is different: there every tick tries to open it.
        QCOMPARE(sim::Bus::instance().openCalls, 0);
        QCOMPARE(link->PollInterval(), 1000);
    }

    void lossOfTheUnit_data()
    {
        QTest::addColumn<bool>("onWrite");
        QTest::newRow("read fails") << false;
        QTest::newRow("write fails") << true;
    }
    void lossOfTheUnit()
    {
        QFETCH(bool, onWrite);
        connectUnit();
        QSignalSpy connected(link.get(), &cApplication::IsConnected);
        k7test::LogCapture log;
        // Six packets are queued, so at the loss most of the message is still waiting. That is
        // what the later check for an emptied queue needs.
        send(21, pattern(360), true);
        // The two rows lose the unit at different points of a tick: during the write of a report,
        // or before the tick, so that the read fails. Both must end the same way, with one signal,
        // one log line and no open handle.
        if (onWrite)
            unit->unplugAtReport(1);
        else
            sim::Bus::instance().unplug(unit.get());
        k7test::tick(link.get());
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected[0][0].toBool(), false);
        QVERIFY(!link->Connected());
        QCOMPARE(log.count("Debug: UsbDisableOnError-> application device disconnected!"), 1);
        QCOMPARE(sim::Bus::instance().openHandles, 0);
        QCOMPARE(link->PollInterval(), 10);

        // The next tick rescans, finds nothing and slows down; the queue was emptied.
        k7test::tick(link.get());
        QCOMPARE(link->PollInterval(), 1000);
        QCOMPARE(connected.size(), 1);
        // In the write row the unit may have recorded a report before it went. Clearing the record
        // makes the count below cover just the time after the reconnection.
        unit->clearWritten();
        sim::Bus::instance().plug(unit);
        // With acknowledgements on, any packet left from before the loss would go out during these
        // ten ticks. Zero written reports therefore prove that the queue was emptied and does not
        // merely stand still.
        unit->autoAck = true;
        k7test::tick(link.get(), 10);
        QVERIFY(link->Connected());
        QCOMPARE(unit->written().size(), size_t(0));
    }

    void readErrorAbandonsAHalfMessage()
    {
        connectUnit();
        unit->sendPacket(20, 0x21, pattern(60));
        k7test::tick(link.get());
        // The read fails once while the unit stays on the bus. The link closes it in this tick and
        // the rescan in the next one opens the same unit again.
        unit->failNextRead();
        k7test::tick(link.get());
        QVERIFY(!link->Connected());
        k7test::tick(link.get());
        QVERIFY(link->Connected());
        // The rest of the old message after the reconnection is not joined to its start.
        unit->sendPacket(20, 0x22, pattern(60, 1));
        k7test::tick(link.get());
        QCOMPARE(received.size(), 0);
    }

    void messagesQueuedWhileClosedGoOutAfterConnecting()
    {
        k7test::tick(link.get());
        // Queued while no unit is there, and kept through the search ticks. A loss of the unit
        // empties the queue, searching for one does not.
        link->SendMsg(20, nullptr, 0, true);
        link->SendMsg(23, nullptr, 0, true);
        k7test::tick(link.get(), 2);
        unit = std::make_shared<ScriptedUnit>();
        sim::Bus::instance().plug(unit);
        k7test::tick(link.get());
        QVERIFY(link->Connected());
        QCOMPARE(unit->written().size(), size_t(0)); // the opening tick only opens
        k7test::tick(link.get());
        QCOMPARE(unit->writtenHeaders(), (QList<QPair<int, int>>{{20, 0x11}}));
        unit->sendMessage(20, pattern(360));
        k7test::tick(link.get());
        QCOMPARE(unit->writtenHeaders().last(), qMakePair(23, 0x11));
    }

    void periodicSignalEveryFifthOpenTick()
    {
        QSignalSpy periodic(link.get(), &cApplication::TimeOutInterval_100ms);
        k7test::tick(link.get(), 7); // no device: not counted
        QCOMPARE(periodic.size(), 0);
        connectUnit();
        // The first signal is used to bring the test in step with the counter: right after it the
        // count starts anew, so four ticks stay silent and the fifth signals.
        QVERIFY(k7test::tickUntil(link.get(), [&] { return periodic.size() == 1; }, 5));
        periodic.clear();
        k7test::tick(link.get(), 4);
        QCOMPARE(periodic.size(), 0);
        k7test::tick(link.get());
        QCOMPARE(periodic.size(), 1);

        // Two more ticks, then the tick that loses the unit still counts: the counter stands at 3
        // and the first signal after the next connection comes on its second open tick.
        k7test::tick(link.get(), 2);
        unit->failNextRead();
        k7test::tick(link.get());
        QVERIFY(!link->Connected());
        QCOMPARE(periodic.size(), 1);
        // The tick that opens the unit is not counted. The counter goes on from 3, reaches 4 on
        // the next tick and 5 on the one after, which signals.
        k7test::tick(link.get()); // rescan opens again
        QVERIFY(link->Connected());
        k7test::tick(link.get());
        QCOMPARE(periodic.size(), 1);
        k7test::tick(link.get());
        QCOMPARE(periodic.size(), 2);
    }

    // A link made anew (a window opened again) paces from its own first tick, whatever the one
    // before it had counted.
    void newLinkCountsItsOwnTicks()
    {
        connectUnit();
        k7test::tick(link.get(), 3);
        // The new link is created before the assignment destroys the old one, so for a moment both
        // exist. The bus is reset only after the old link has closed its device.
        link = std::make_unique<cApplication>();
        unit.reset();
        sim::Bus::instance().reset();
        QSignalSpy periodic(link.get(), &cApplication::TimeOutInterval_100ms);
        connectUnit(); // its opening tick only opens
        // The old link had counted three ticks. If the count were shared between links, the signal
        // would come on the second tick here and not on the fifth.
        k7test::tick(link.get(), 4);
        QCOMPARE(periodic.size(), 0);
        k7test::tick(link.get());
        QCOMPARE(periodic.size(), 1);
    }

    void sendRefusals_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("logged");
        // 901 bytes would need 16 packets, more than the sequence byte can number, and the refusal
        // is logged. A negative size is refused without a log line.
        QTest::newRow("negative size") << -1 << false;
        QTest::newRow("longer than 900") << 901 << true;
    }
    void sendRefusals()
    {
        QFETCH(int, size);
        QFETCH(bool, logged);
        connectUnit();
        unit->autoAck = true;
        k7test::LogCapture log;
        // The buffer is longer than the 901 bytes announced, so the size passed never exceeds what
        // is there.
        const QByteArray data = pattern(1000);
        link->SendMsg(20, reinterpret_cast<const uint8_t*>(data.constData()), size, false);
        k7test::tick(link.get(), 20);
        QCOMPARE(unit->written().size(), size_t(0));
        QCOMPARE(log.lines().filter("SendMsg->").size(), logged ? 1 : 0);
    }

    void fullQueueRefusesAWholeMessage()
    {
        connectUnit();
        k7test::LogCapture log;
        for (int i = 0; i < 16; ++i)
            QVERIFY(send(21, pattern(360, i), false)); // 96 packets
        // 16 messages of six packets occupy 96 places and three are left. No tick has run, so
        // nothing has gone out yet.
        QCOMPARE(link->FreePackets(), 3);
        QVERIFY(!send(24, pattern(240), false));          // 4 more do not fit
        QVERIFY(link->SendMsg(30, nullptr, 0, false));    // one more does
        // 3 - 1 = 2: the refused message has taken no place. A message is queued with all its
        // packets or not at all, otherwise the unit would receive the start of a message without
        // its end.
        QCOMPARE(link->FreePackets(), 2);
        QCOMPARE(log.lines(), QStringList{"Debug: SendMsg-> send queue full, message 24 dropped!"});

        unit->autoAck = true;
        // 97 packets at one per tick fit into 120 ticks, with some to spare to show that nothing
        // else follows.
        k7test::tick(link.get(), 120);
        const auto headers = unit->writtenHeaders();
        QCOMPARE(headers.size(), 97);
        QCOMPARE(headers.last(), qMakePair(30, 0x11));
        for (int i = 0; i < 16; ++i) {
            QByteArray joined;
            // Message i occupies the six reports from i * 6 on. Since each message has its own
            // seed, this proves that the messages left in the order queued and did not mix.
            for (int k = 0; k < 6; ++k)
                joined.append(reinterpret_cast<const char*>(unit->written()[size_t(i * 6 + k)].data() + 5), 60);
            QCOMPARE(joined, pattern(360, i));
        }
    }

    void whetherARequestIsStillOutstanding()
    {
        connectUnit();
        link->SendMsg(23, nullptr, 0, true);
        link->SendMsg(30, nullptr, 0, true);
        // IsQueued holds while the packet waits in the queue; IsOutstanding goes on until the
        // answer comes or the link gives up. Once a request is written, only the second remains
        // true.
        QVERIFY(link->IsQueued(30) && link->IsOutstanding(30));
        QVERIFY(!link->IsOutstanding(20));
        k7test::tick(link.get()); // 23 goes out
        k7test::tick(link.get());
        QVERIFY(!link->IsQueued(23) && link->IsOutstanding(23));
        unit->sendMessage(23, pattern(152));
        k7test::tick(link.get()); // answered; 30 goes out
        QVERIFY(!link->IsOutstanding(23));
        QVERIFY(!link->IsQueued(30) && link->IsOutstanding(30));
        // Never answered: outstanding until the link gives it up.
        k7test::tick(link.get(), cApplication::ReplyTimeoutTicksFor(30) - 1);
        QVERIFY(link->IsOutstanding(30));
        k7test::tick(link.get());
        QVERIFY(!link->IsOutstanding(30));
    }

    // The unit's slowest answers (calibrations, factory reset, flash erase, history files, writes)
    // are waited for 10 s; reads of a record, the clock or the identity 2 s.
    void unansweredPacketIsGivenUpAfterTheLimit_data()
    {
        // The limit depends on the command and not on whether a reply is expected: command 20 has
        // 200 ticks in both of its rows. At 10 ms per tick, 200 ticks are 2 s and 1000 ticks are
        // 10 s.
        QTest::addColumn<int>("cmd");
        QTest::addColumn<bool>("expectReply");
        QTest::addColumn<int>("limitTicks");
        QTest::newRow("microphone calibration") << 19 << true << 1000;
        QTest::newRow("pre-amplifier calibration") << 18 << true << 1000;
        QTest::newRow("factory defaults") << 22 << true << 1000;
        QTest::newRow("parameter write") << 21 << true << 1000;
        QTest::newRow("information write") << 24 << true << 1000;
        QTest::newRow("clock setting") << 31 << true << 1000;
        QTest::newRow("serial number setting") << 52 << true << 1000;
        QTest::newRow("stored samples erased") << 201 << false << 1000;
        QTest::newRow("history file") << 205 << false << 1000;
        QTest::newRow("history of today") << 206 << false << 1000;
        QTest::newRow("live mode") << 81 << true << 1000;
        QTest::newRow("sample read") << 14 << false << 1000;
        QTest::newRow("reboot") << 5 << false << 1000;
        QTest::newRow("parameter record") << 20 << true << 200;
        QTest::newRow("parameter read-back") << 20 << false << 200;
        QTest::newRow("information record") << 23 << true << 200;
        QTest::newRow("clock") << 30 << true << 200;
        QTest::newRow("serial number") << 50 << true << 200;
        QTest::newRow("network address") << 51 << true << 200;
        QTest::newRow("microphone serial number") << 53 << false << 200;
        QTest::newRow("bootloader version") << 241 << true << 200;
        QTest::newRow("application version") << 242 << true << 200;
    }
    void unansweredPacketIsGivenUpAfterTheLimit()
    {
        QFETCH(int, cmd);
        QFETCH(bool, expectReply);
        QFETCH(int, limitTicks);
        connectUnit();
        k7test::LogCapture log;
        link->SendMsg(uint8_t(cmd), nullptr, 0, expectReply);
        // The message behind shows when the first is given up. It needs another command so that
        // the two can be told apart in the written headers, hence 23 when 30 itself is under test.
        link->SendMsg(cmd == 30 ? 23 : 30, nullptr, 0, true);
        k7test::tick(link.get());
        // The tick above wrote the packet. After limitTicks - 1 further ticks nothing may have
        // happened; the next one gives up, logs it and sends the following message at once.
        k7test::tick(link.get(), limitTicks - 1);
        QCOMPARE(unit->written().size(), size_t(1));
        QVERIFY(log.lines().filter("UsbWrite->").isEmpty());
        k7test::tick(link.get());
        QCOMPARE(unit->writtenHeaders(), (QList<QPair<int, int>>{{cmd, 0x11}, {cmd == 30 ? 23 : 30, 0x11}}));
        QCOMPARE(log.count(QStringLiteral("Debug: UsbWrite-> no answer to command %1, packet given up!").arg(cmd)), 1);
    }

    // An answer that comes after its request was given up is still delivered; it releases nothing
    // that waits for another command.
    void answerAfterTheGiveUpIsStillDelivered()
    {
        connectUnit();
        link->SendMsg(20, nullptr, 0, false);
        link->SendMsg(19, nullptr, 0, true);
        // One tick writes command 20 and 200 more use up its limit. The last of them also writes
        // command 19, whose own limit of 1000 ticks keeps it waiting until the end of the test.
        k7test::tick(link.get(), cApplication::ReplyTimeoutTicksFor(20) + 1);
        QCOMPARE(unit->written().size(), size_t(2));
        unit->sendMessage(20, pattern(360));
        k7test::tick(link.get());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].cmd, 20);
        QCOMPARE(received[0].payload, pattern(360));
        QVERIFY(link->IsOutstanding(19));
    }

    // A request given up on may still be answered: counted until an answer of its command comes
    // that nothing waits for, or a reply timeout later. One that comes while a later request of
    // the command waits answers that one; the later's answer then is the late one.
    void lateRepliesDueUntilTheyComeOrAreTakenAsLost_data()
    {
        QTest::addColumn<bool>("askedAgain");
        QTest::addColumn<bool>("answered");
        QTest::newRow("answered late") << false << true;
        QTest::newRow("answered late while asked again") << true << true;
        QTest::newRow("never answered") << false << false;
    }
    void lateRepliesDueUntilTheyComeOrAreTakenAsLost()
    {
        QFETCH(bool, askedAgain);
        QFETCH(bool, answered);
        connectUnit();
        link->SendMsg(20, nullptr, 0, true);
        // One tick to write and the whole limit to give up. The request then moves from RepliesDue
        // to LateRepliesDue, which counts per command: 23 stays at 0.
        k7test::tick(link.get(), cApplication::ReplyTimeoutTicksFor(20) + 1);
        QCOMPARE(link->RepliesDue(20), 0);
        QCOMPARE(link->LateRepliesDue(20), 1);
        QCOMPARE(link->LateRepliesDue(23), 0);
        if (askedAgain) {
            link->SendMsg(20, nullptr, 0, true);
            k7test::tick(link.get());
            QCOMPARE(link->RepliesDue(20), 1);
        }
        if (!answered) {
            // Written at the first tick: taken as lost 10 s after it.
            k7test::tick(link.get(), cApplication::ReplyTimeoutTicks - cApplication::ReplyTimeoutTicksFor(20) - 1);
            QCOMPARE(link->LateRepliesDue(20), 1);
            k7test::tick(link.get());
            QCOMPARE(link->LateRepliesDue(20), 0);
            return;
        }
        unit->sendMessage(20, pattern(360));
        k7test::tick(link.get());
        QCOMPARE(link->RepliesDue(20), 0);
        // Asked again, the first answer is credited to the request now waiting, so the late count
        // stays at 1 until a second answer comes. Otherwise nothing waits, and the answer clears
        // the late count itself.
        QCOMPARE(link->LateRepliesDue(20), askedAgain ? 1 : 0);
        if (askedAgain) {
            unit->sendMessage(20, pattern(360, 1));
            k7test::tick(link.get());
            QCOMPARE(link->LateRepliesDue(20), 0);
        }
        // A record the unit sends of its own later counts against nothing.
        unit->sendMessage(20, pattern(360, 2));
        k7test::tick(link.get());
        QCOMPARE(link->LateRepliesDue(20), 0);
        QCOMPARE(received.size(), askedAgain ? 3 : 2);
    }

    void libraryIsReleasedByTheLastLink()
    {
        connectUnit();
        auto other = std::make_unique<cApplication>();
        // The second link has not opened anything, so the one handle belongs to the first. This
        // gives a link without a device that can be destroyed while another link's device is in
        // use.
        QCOMPARE(sim::Bus::instance().openHandles, 1);

        // The link with the open device outlives the other: the library stays until it is gone.
        other.reset();
        QCOMPARE(sim::Bus::instance().exitCalls, 0);
        // A request still reaching the unit shows that the open handle works after the other link
        // is gone, beyond the exit count being 0.
        link->SendMsg(20, nullptr, 0, true);
        k7test::tick(link.get());
        QCOMPARE(unit->written().size(), size_t(1));
        QVERIFY(link->Connected());

        link.reset();
        QCOMPARE(sim::Bus::instance().openHandles, 0);
        QCOMPARE(sim::Bus::instance().exitCalls, 1);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in this .cpp file, so the generated moc file has to be included below it.
QTEST_GUILESS_MAIN(tst_cApplication)
#include "tst_capplication.moc"
