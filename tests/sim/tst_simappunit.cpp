// The simulated unit in application mode, spoken to report by report as the program's link does:
// framing of its replies, acknowledgements, stored records, history transfers and injected faults.

#include "link/capplication.h"
#include "protocol/commands.h"
#include "protocol/records.h"
#include "sim/simappunit.h"
#include "support/testsupport.h"

#include <QtTest>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One whole message joined from its packets. An empty payload is still a message, as the answer to
// switching live mode on shows.
struct Message {
    int command;
    QByteArray payload;
};

// Copies the bytes, so the result stays as it was when the unit's own record changes later;
// several tests rely on this for their snapshots.
QByteArray toQ(const uint8_t* data, size_t size) { return QByteArray(reinterpret_cast<const char*>(data), int(size)); }
template <typename C>
QByteArray toQ(const C& c) { return toQ(c.data(), c.size()); }

// An acknowledgement is a full 64-byte packet with marker, command and zeros. Its sequence byte is
// therefore 0, which no message packet carries, and that is how readMessages tells the two apart.
QByteArray ackOf(uint8_t command)
{
    QByteArray p(64, 0);
    p[0] = 0x02;
    p[1] = char(command);
    return p;
}

// One side of the cable: writes reports as the program does and reads what the unit sends.
class Host {
public:
    explicit Host(sim::AppUnit& unit) : unit_(unit) {}

    // Byte 0 stays zero as the report number, so the 64 packet bytes start at index 1 and the
    // payload at 5. A negative lengthByte takes the length from the payload. A failing QCOMPARE
    // here leaves only this function: the failure is recorded, but the calling test runs on.
    void writePacket(uint8_t command, uint8_t sequence, const QByteArray& payload, int lengthByte = -1)
    {
        uint8_t report[65] = {};
        report[1] = 0x02;
        report[2] = command;
        report[3] = sequence;
        report[4] = uint8_t(lengthByte < 0 ? payload.size() : lengthByte);
        std::memcpy(report + 5, payload.constData(), size_t(qMin(payload.size(), 60)));
        QCOMPARE(unit_.hostWrite(report, sizeof report), 65);
    }

    // A whole request, cut as the link cuts it; each non-final packet must be acknowledged at once.
    void request(uint8_t command, const QByteArray& payload = QByteArray())
    {
        // Rounds up to whole packets, and an empty request still needs one: 360 and 359 bytes both
        // give 6, 152 bytes give 3.
        const int n = payload.isEmpty() ? 1 : (payload.size() + 59) / 60;
        for (int k = 1; k <= n; ++k) {
            // The high half of the sequence byte is the packet count and the low half the number
            // from 1, so 360 bytes go out as 0x61 to 0x66 and an empty request as 0x11.
            writePacket(command, uint8_t(n << 4 | k), payload.mid((k - 1) * 60, 60));
            // Reading here drains the unit's queue, so anything left over from an earlier request
            // would fail the comparison. After the last packet nothing is read, which leaves the
            // answer to the caller.
            if (k < n)
                QCOMPARE(readPackets(), QList<QByteArray>{ackOf(command)});
        }
    }

    // Stops at the first read that brings nothing. A delayed reply also reads as nothing, so tests
    // of delays poll hostRead themselves before calling this.
    QList<QByteArray> readPackets()
    {
        QList<QByteArray> packets;
        uint8_t buf[64];
        int n;
        while ((n = unit_.hostRead(buf, sizeof buf)) > 0)
            packets << toQ(buf, size_t(n));
        return packets;
    }

    // Every packet waiting, joined into messages; a framing fault fails the test.
    QList<Message> readMessages()
    {
        QList<Message> messages;
        QByteArray joined;
        int expected = 1;
        for (const QByteArray& p : readPackets()) {
            // QCOMPARE and QVERIFY return without a value on failure, which a function returning a
            // list does not allow. Inside the lambda they can be used, and the check after it ends
            // the reading.
            [&] {
                QCOMPARE(p.size(), 64);
                QCOMPARE(int(uint8_t(p[0])), 0x02);
                // A sequence byte of 0x31, for example, is packet 1 of 3. Numbers must rise by one
                // from 1, so a lost, repeated or swapped packet shows up against expected.
                const int seq = uint8_t(p[2]), length = uint8_t(p[3]);
                const int number = seq & 0x0F, count = seq >> 4;
                QVERIFY2(seq != 0, "an acknowledgement where a message was due");
                QCOMPARE(number, expected);
                QVERIFY(length <= 60);
                QVERIFY2(number == count || length == 60, "a non-final packet not full");
                // The unused tail must be zero: a 152-byte message travels as 60, 60 and 32 bytes,
                // and its last packet ends in 28 zeros. For a full packet both sides are empty.
                QCOMPARE(p.mid(4 + length), QByteArray(60 - length, 0));
                joined += p.mid(4, length);
                if (number < count) {
                    ++expected;
                    // Leaves the lambda only; the loop goes on with the next packet of the same
                    // message.
                    return;
                }
                messages.append({uint8_t(p[1]), joined});
                joined.clear();
                expected = 1;
            }();
            // This is also true when something failed earlier in the same test, so after such a
            // failure the first packet already ends the reading with an empty list.
            if (QTest::currentTestFailed())
                return {};
        }
        // expected goes back to 1 with each final packet, so another value here means that the
        // last packet read announced more to come.
        if (expected != 1)
            QTest::qFail("a message left unfinished", __FILE__, __LINE__);
        return messages;
    }

    // The payload of the one message expected now.
    QByteArray reply(int command)
    {
        const QList<Message> messages = readMessages();
        if (messages.size() != 1 || messages[0].command != command) {
            QTest::qFail(qPrintable(QStringLiteral("expected one message %1, got %2").arg(command).arg(messages.size())),
                         __FILE__, __LINE__);
            return QByteArray();
        }
        return messages[0].payload;
    }

private:
    sim::AppUnit& unit_;
};

// Comparing this list checks number and order of the messages in one step. Tests do so before they
// index into the messages, since a failed comparison returns before an element that isn't there is
// touched.
QList<int> commands(const QList<Message>& messages)
{
    QList<int> out;
    for (const Message& m : messages)
        out << m.command;
    return out;
}

// Because 13 is odd, the values repeat only after 256 bytes, and each 60-byte slice starts 12
// higher than the one before (60 * 13 = 780, which leaves 12). Packets that are swapped or lost
// therefore change the joined record.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed) & 0xFF);
    return bytes;
}

} // namespace

// Most tests write through Host, read the answers back and then look at the unit's own state, with
// no bus in between. Only the last test plugs a unit of its own into the bus and drives it through
// cApplication. Reading empties the unit's queue, so the order of requests and reads within a test
// matters.
class TestSimAppUnit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parameterReplyInSixPackets();
    void replyShapes_data();
    void replyShapes();
    void acknowledgesNonFinalPackets();
    void setThenGet_data();
    void setThenGet();
    void refusedRequestKeepsRecord_data();
    void refusedRequestKeepsRecord();
    void brokenRequestIsNoRequest();
    void clockFollowsSetTimeDate();
    void historyTransfer();
    void historyOfToday();
    void dayNotHeld_data();
    void dayNotHeld();
    void liveRecordFollowsParameters();
    void liveStreamOnItsInterval();
    void droppedAndDelayedReplies();
    void lastingDropAndDelay();
    void acknowledgesEveryRequestWhenAsked();
    void wrongSize();
    void restartCommands_data();
    void restartCommands();
    void connectSequenceThroughTheLink();

private:
    // host keeps a reference to this unit, so the two are replaced together, the unit first.
    std::unique_ptr<sim::AppUnit> unit;
    std::unique_ptr<Host> host;
};

// Runs before each data row too, so stored days, injected faults and recorded requests do not
// carry over from one row to the next.
void TestSimAppUnit::init()
{
    unit = std::make_unique<sim::AppUnit>();
    host = std::make_unique<Host>(*unit);
}

void TestSimAppUnit::cleanup()
{
    // The bus is shared by the whole process; a unit left plugged in would still be there for the
    // next test.
    sim::Bus::instance().reset();
}

void TestSimAppUnit::parameterReplyInSixPackets()
{
    // 0x11 is packet 1 of 1, a complete request, so the answer follows at once without an
    // acknowledgement before it.
    host->writePacket(CmdGetParameters, 0x11, QByteArray());
    const QList<QByteArray> packets = host->readPackets();
    QCOMPARE(packets.size(), 6);
    const QByteArray record = toQ(unit->params());
    for (int k = 0; k < 6; ++k) {
        // Headers run from 0x61 to 0x66, each with length 0x3C, that is 60: six full packets for
        // the 360-byte record.
        QCOMPARE(packets[k].left(4), QByteArray("\x02\x14", 2) + char(0x61 + k) + char(0x3C));
        QCOMPARE(packets[k].mid(4), record.mid(60 * k, 60));
    }
    QCOMPARE(uint8_t(record[1]), uint8_t(7));
    QCOMPARE(unit->requests().size(), size_t(1));
    QCOMPARE(int(unit->requests()[0].command), int(CmdGetParameters));
    QVERIFY(unit->requests()[0].payload.empty());
}

// size is the payload length after joining. The rows with 0 still expect a message: an empty
// answer has a non-zero sequence byte, unlike an acknowledgement.
void TestSimAppUnit::replyShapes_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("size");
    QTest::newRow("information") << int(CmdGetInformation) << QByteArray() << 152;
    QTest::newRow("clock") << int(CmdGetTimeDate) << QByteArray() << 8;
    QTest::newRow("bootloader version") << int(cmdINFO_BOOT) << QByteArray() << 40;
    QTest::newRow("application version") << int(cmdINFO_APP) << QByteArray() << 40;
    QTest::newRow("network") << int(CmdGetEthParameters) << QByteArray() << 24;
    QTest::newRow("live values") << int(CmdGetLiveValues) << QByteArray() << 48;
    QTest::newRow("live mode on") << int(CmdEnableLiveMode) << QByteArray() << 0;
    QTest::newRow("LED test") << int(CmdLedTest) << QByteArray(1, 0x50) << 0;
    QTest::newRow("factory defaults") << int(CmdFactoryParameters) << QByteArray() << 1;
    QTest::newRow("reset samples") << int(CmdResetSampleCntr) << QByteArray() << 0;
    for (int cmd : {CmdCalibratePreAmp, CmdCalibrateMicSens, CmdGetPreAmpGain, CmdGetMicSens, CmdGetdBAsample,
                    CmdGetdBCsample, CmdGetdBsample})
        QTest::addRow("float %d", cmd) << cmd << QByteArray() << 4;
}

void TestSimAppUnit::replyShapes()
{
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(int, size);
    host->request(uint8_t(command), payload);
    const QList<Message> messages = host->readMessages();
    QCOMPARE(commands(messages), QList<int>{command});
    QCOMPARE(messages[0].payload.size(), size);
}

// Writes the sequence bytes 0x61 to 0x66 by hand instead of through Host::request, so the packet
// numbering is pinned down without the helper.
void TestSimAppUnit::acknowledgesNonFinalPackets()
{
    const QByteArray record = pattern(360, 3);
    for (int k = 1; k <= 6; ++k) {
        host->writePacket(CmdSetParameters, uint8_t(0x60 | k), record.mid(60 * (k - 1), 60));
        if (k < 6)
            QCOMPARE(host->readPackets(), QList<QByteArray>{ackOf(CmdSetParameters)});
    }
    // By default the sixth packet gets no acknowledgement. readMessages would fail on one, so the
    // status answer has to be the first thing waiting.
    const QList<Message> reply = host->readMessages();
    QCOMPARE(commands(reply), QList<int>{CmdSetParameters});
    // A single zero byte is the status for an accepted write.
    QCOMPARE(reply[0].payload, QByteArray(1, 0));
    QCOMPARE(unit->requests().back().payload.size(), size_t(360));
}

void TestSimAppUnit::setThenGet_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("get");
    QTest::addColumn<QByteArray>("readBack");
    const QByteArray params = pattern(360, 5), info = pattern(152, 9);
    QTest::newRow("parameters") << int(CmdSetParameters) << params << int(CmdGetParameters) << params;
    QTest::newRow("information") << int(CmdSetInforMation) << info << int(CmdGetInformation) << info;
    // Eight bytes are written, but only the text and one closing zero come back: 7 bytes for six
    // characters, 5 for "ab12". The explicit lengths are needed because a plain literal would end
    // at its first zero.
    QTest::newRow("serial number") << int(CmdSetSerialNumber) << QByteArray("654321\0\0", 8)
                                   << int(CmdGetSerialNumber) << QByteArray("654321\0", 7);
    QTest::newRow("mic serial number") << int(CmdSetMicSerialNumber) << QByteArray("ab12\0\0\0\0", 8)
                                       << int(CmdGetMicSerialNumber) << QByteArray("ab12\0", 5);
}

void TestSimAppUnit::setThenGet()
{
    QFETCH(int, set);
    QFETCH(QByteArray, payload);
    QFETCH(int, get);
    QFETCH(QByteArray, readBack);
    host->request(uint8_t(set), payload);
    // Takes the write's status off the queue, so that the next read holds the answer to the get
    // request alone.
    QCOMPARE(host->reply(set), QByteArray(1, 0));
    host->request(uint8_t(get));
    const QList<Message> messages = host->readMessages();
    QCOMPARE(commands(messages), QList<int>{get});
    QCOMPARE(messages[0].payload, readBack);
}

void TestSimAppUnit::refusedRequestKeepsRecord_data()
{
    QTest::addColumn<int>("injected");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("status");
    QTest::newRow("error code") << 0x07 << 360 << 0x07;
    // An injected value of 0 means no fault; here the size itself is the cause. 359 bytes still
    // fill six packets, the last with 59, so the framing is right and the refusal comes from the
    // record's length.
    QTest::newRow("record too short") << 0 << 359 << int(sim::AppUnit::StatusBadRequest);
}

void TestSimAppUnit::refusedRequestKeepsRecord()
{
    QFETCH(int, injected);
    QFETCH(int, size);
    QFETCH(int, status);
    // A copy taken before the request, so that a partly stored record would show in the comparison
    // below.
    const QByteArray before = toQ(unit->params());
    if (injected)
        unit->answerWithStatus(CmdSetParameters, uint8_t(injected));
    host->request(CmdSetParameters, pattern(size, 1));
    QList<Message> messages = host->readMessages();
    QCOMPARE(commands(messages), QList<int>{CmdSetParameters});
    QCOMPARE(messages[0].payload, QByteArray(1, char(status)));
    QCOMPARE(toQ(unit->params()), before);

    if (injected) {   // the fault was for one request only
        host->request(CmdSetParameters, pattern(size, 1));
        QCOMPARE(host->reply(CmdSetParameters), QByteArray(1, 0));
        QCOMPARE(toQ(unit->params()), pattern(size, 1));
    }
}

void TestSimAppUnit::brokenRequestIsNoRequest()
{
    // A wrong marker, then a request whose middle packet never came.
    uint8_t garbage[65] = {0, 0x7E, CmdGetParameters, 0x11};
    // Goes to the unit directly, because writePacket sets the right marker itself.
    unit->hostWrite(garbage, sizeof garbage);
    host->writePacket(CmdSetParameters, 0x61, pattern(60, 0));
    host->writePacket(CmdSetParameters, 0x63, pattern(60, 0));
    host->writePacket(CmdSetParameters, 0x66, pattern(60, 0));
    // One acknowledgement for three packets: 0x61 is accepted, 0x63 breaks the order and is
    // ignored, and 0x66 does not complete the request either.
    QCOMPARE(host->readPackets(), QList<QByteArray>{ackOf(CmdSetParameters)});
    QVERIFY(unit->requests().empty());
    // An unknown request goes unanswered.
    host->request(99);
    QVERIFY(host->readPackets().isEmpty());
    // A complete request is recorded even when its command is unknown and gets no answer, so this
    // is the first entry; the broken ones above left none.
    QCOMPARE(unit->requests().size(), size_t(1));
}

void TestSimAppUnit::clockFollowsSetTimeDate()
{
    QByteArray record(8, 0);
    const QDateTime target(QDate(2030, 1, 2), QTime(3, 4, 5));
    TimeDateRecord::fromDateTime(reinterpret_cast<uint8_t*>(record.data()), target);
    host->request(CmdSetTimeDate, record);
    QCOMPARE(host->reply(CmdSetTimeDate), QByteArray(1, 0));
    // The second of tolerance covers the time that passes between setting the clock and looking at
    // it.
    QVERIFY(qAbs(unit->clock().secsTo(target)) <= 1);

    host->request(CmdGetTimeDate);
    const QByteArray reply = host->reply(CmdGetTimeDate);
    QCOMPARE(reply.size(), 8);
    const QDateTime reported = TimeDateRecord::toDateTime(reinterpret_cast<const uint8_t*>(reply.constData()));
    QVERIFY(qAbs(reported.secsTo(target)) <= 1);
    // Byte 4 carries the weekday in Qt's numbering, Monday 1 to Sunday 7; 2 January 2030 is a
    // Wednesday, so 3.
    QCOMPARE(int(uint8_t(reply[4])), target.date().dayOfWeek());
}

void TestSimAppUnit::historyTransfer()
{
    const QDate day(2022, 3, 7);
    std::vector<sim::AppUnit::SamplesRecord> hours(3);
    for (size_t h = 0; h < hours.size(); ++h) {
        const QByteArray p = pattern(388, int(h));
        std::copy(p.begin(), p.end(), hours[h].begin());
        // The record's first byte is its hour, here 20, 21 and 22. The pattern would have put 0, 1
        // and 2 there.
        hours[h][0] = uint8_t(20 + h);
    }
    unit->addDay(day, hours);
    // The file name holds day, month and two-digit year: 070322 asks for 7 March 2022.
    host->request(CmdGetSampleFile, "Samples_070322.spl");

    const QList<Message> messages = host->readMessages();
    // A transfer is a legend, one samples message per stored hour, an end mark, and last a message
    // under the requested command that closes it. Each 388-byte hour takes seven packets, six full
    // ones and one of 28 bytes.
    QCOMPARE(commands(messages), (QList<int>{CmdGraphLegend, CmdGraphSamples, CmdGraphSamples, CmdGraphSamples,
                                              CmdGraphEnd, CmdGetSampleFile}));
    const QByteArray legend = messages[0].payload;
    QCOMPARE(legend.size(), 32);
    const QByteArray params = toQ(unit->params());
    // The legend has one 8-byte block per display, and its first three bytes match the parameter
    // record at 16, 24 and 32.
    for (int d = 0; d < 3; ++d)
        QCOMPARE(legend.mid(8 * d, 3), params.mid(16 + 8 * d, 3));   // weighting, Leq time, response
    // Day 7, month 3, then the year with its low byte first: 0x07E6 is 2022.
    QCOMPARE(legend.mid(24, 4), QByteArray("\x07\x03\xE6\x07", 4));
    for (int h = 0; h < 3; ++h)
        QCOMPARE(messages[1 + h].payload, toQ(hours[size_t(h)]));
    QCOMPARE(messages[4].payload, QByteArray());
    // The sum is 1196, or 0x04AC, sent as four bytes with the low one first.
    QCOMPARE(messages[5].payload, QByteArray("\xAC\x04\0\0", 4));    // 32 + 3 * 388 bytes read
}

void TestSimAppUnit::historyOfToday()
{
    unit->addPlausibleHistory();
    const QDate today = QDate::currentDate();
    QVERIFY(unit->holdsDay(today.addDays(-1)) && unit->holdsDay(today.addDays(-2)));
    QCOMPARE(unit->day(today.addDays(-1)).size(), size_t(24));

    host->request(CmdGetSampleToDay);
    const QList<Message> messages = host->readMessages();
    // How many hours today has depends on when the test runs, so the count is taken from the unit
    // and only its range is fixed.
    const int hours = int(unit->day(today).size());
    QVERIFY(hours >= 1 && hours <= 24);
    // The three extra messages are the legend, the end mark and the closing answer.
    QCOMPARE(messages.size(), hours + 3);
    QCOMPARE(uint8_t(messages[0].payload[24]), uint8_t(today.day()));
    for (int h = 0; h < hours; ++h) {
        const QByteArray samples = messages[1 + h].payload;
        QCOMPARE(messages[1 + h].command, int(CmdGraphSamples));
        QCOMPARE(samples.size(), 388);
        QCOMPARE(int(uint8_t(samples[0])), h);
        // Levels lie in the graph's range, limits are the displays' yellow/red thresholds.
        for (int block = 0; block < 5; ++block)
            for (int minute = 0; minute < 60; ++minute) {
                // Blocks are 64 bytes long and follow a 4-byte head, with the minutes in the first
                // 60 bytes: block 2, minute 10 is byte 4 + 128 + 10 = 142.
                const int level = uint8_t(samples[4 + 64 * block + minute]);
                QVERIFY(level >= 30 && level <= 130);
            }
        // Byte 61 of a display's block, after the 60 minutes, repeats the threshold held in the
        // parameters at 20, 28 and 36.
        for (int d = 0; d < 3; ++d)
            QCOMPARE(samples[4 + 64 * d + 61], char(unit->params()[size_t(20 + 8 * d)]));
    }
    QCOMPARE(messages.back().command, int(CmdGetSampleToDay));
    QCOMPARE(messages.back().payload.size(), 4);
}

void TestSimAppUnit::dayNotHeld_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("code");
    // Code 4 stands for a day without stored samples, code 6 for a name that gives no full date,
    // such as this one with four digits.
    QTest::newRow("other day") << int(CmdGetSampleFile) << QByteArray("Samples_010120.spl") << 4;
    QTest::newRow("no such name") << int(CmdGetSampleFile) << QByteArray("Samples_0703.spl") << 6;
    QTest::newRow("today, nothing stored") << int(CmdGetSampleToDay) << QByteArray() << 4;
}

void TestSimAppUnit::dayNotHeld()
{
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(int, code);
    // The unit holds some day, just not one of those asked for, so the refusal does not come from
    // an empty store.
    unit->addDay(QDate(2022, 3, 7), {});
    host->request(uint8_t(command), payload);
    const QList<Message> messages = host->readMessages();
    QCOMPARE(commands(messages), QList<int>{command});
    // A refused transfer has neither legend nor end mark, and its closing answer is one code byte.
    // A successful one closes with a four-byte count, so the length tells them apart.
    QCOMPARE(messages[0].payload, QByteArray(1, char(code)));
}

void TestSimAppUnit::liveRecordFollowsParameters()
{
    // Points into the unit's own record, so the setters below change what the next live record is
    // built from without a request being sent.
    uint8_t* p = unit->params().data();
    K7param::setWeighting(p, 1, Weighting::C);
    K7param::setResponse(p, 1, ResponseMode::LeqMinutes);
    K7param::setResponse(p, 2, ResponseMode::Slow);
    K7param::setGreenYellow(p, 0, 80);
    K7param::setYellowRed(p, 0, 90);
    K7param::setLedBarGreenYellow(p, 60);
    K7param::setLedBarYellowRed(p, 70);
    unit->setLevel(0, 85, 83);
    unit->setLevel(1, 95, 60);
    unit->setLevel(2, 40, 41);
    unit->setLedBarLevel(75);
    unit->setUnitError(0x21, 1);

    // Queues a live record at once; live mode need not be on and no request is needed.
    unit->sendLive();
    const QList<Message> messages = host->readMessages();
    QCOMPARE(commands(messages), QList<int>{CmdGetLiveValues});
    const QByteArray live = messages[0].payload;
    QCOMPARE(live.size(), 48);
    // Each display has 8 bytes, starting with state, weighting, level and Leq. Level 85 lies
    // between the thresholds 80 and 90, hence orange; 0x55 is 85 and 0x53 is 83.
    QCOMPARE(live.mid(0, 4), QByteArray("\x02\x00\x55\x53", 4));            // orange, A, 85, Leq 83
    QCOMPARE(uint8_t(live[9]), uint8_t(Weighting::C));
    // Byte 6 of a display's block follows its response mode: index 8 + 6 for the Leq display, and
    // 16 + 6 for the slow one below.
    QCOMPARE(uint8_t(live[14]), uint8_t(255));
    QCOMPARE(uint8_t(live[22]), uint8_t(16));
    QCOMPARE(uint8_t(live[16]), uint8_t(LevelState::Green));
    QCOMPARE(live.mid(24, 4), QByteArray("\x00\x00\x00\x4B", 4));           // LED bar red at 75
    QCOMPARE(live.mid(40, 2), QByteArray("\x21\x01", 2));
}

void TestSimAppUnit::liveStreamOnItsInterval()
{
    auto t = sim::AppUnit::Clock::time_point{};
    // Replaces the unit's time source with a variable, so intervals are tested to the millisecond
    // without waiting. Moving t sends nothing by itself; the record turns up at the next read.
    unit->now = [&t] { return t; };
    unit->setLiveInterval(500);
    t += std::chrono::seconds(5);
    QVERIFY(host->readPackets().isEmpty());         // live mode still off

    host->request(CmdEnableLiveMode);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdEnableLiveMode});
    // The interval counts from switching live mode on. The five seconds before it don't count, so
    // 499 ms bring nothing and one more brings the first record.
    t += std::chrono::milliseconds(499);
    QVERIFY(host->readPackets().isEmpty());
    t += std::chrono::milliseconds(1);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetLiveValues});
    t += std::chrono::milliseconds(499);
    QVERIFY(host->readPackets().isEmpty());
    t += std::chrono::milliseconds(1);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetLiveValues});

    // An interval of 0 stops the stream even though live mode is still on.
    unit->setLiveInterval(0);
    t += std::chrono::seconds(5);
    QVERIFY(host->readPackets().isEmpty());
}

void TestSimAppUnit::droppedAndDelayedReplies()
{
    unit->dropNextReply(CmdGetInformation);
    host->request(CmdGetInformation);
    QVERIFY(host->readPackets().isEmpty());
    host->request(CmdGetInformation);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetInformation});

    // The delay counts reads, not time: three come back empty and the fourth brings the first
    // packet.
    unit->delayNextReply(CmdGetParameters, 3);
    host->request(CmdGetParameters);
    uint8_t buf[64];
    for (int poll = 0; poll < 3; ++poll)
        QCOMPARE(unit->hostRead(buf, sizeof buf), 0);
    const QList<Message> messages = host->readMessages();
    QCOMPARE(commands(messages), QList<int>{CmdGetParameters});
    QCOMPARE(messages[0].payload.size(), 360);
}

void TestSimAppUnit::lastingDropAndDelay()
{
    uint8_t buf[64];
    unit->dropReplies(CmdGetTimeDate, true);
    for (int i = 0; i < 3; ++i) {
        host->request(CmdGetTimeDate);
        QVERIFY(host->readPackets().isEmpty());
    }
    // A dropped reply concerns the answer only; the requests themselves were received and
    // recorded.
    QCOMPARE(int(unit->requests().size()), 3);
    unit->dropReplies(CmdGetTimeDate, false);
    host->request(CmdGetTimeDate);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetTimeDate});

    // Every reply late, a one-off delay of the same command taking its place once.
    unit->delayReplies(CmdGetTimeDate, 2);
    // Two rounds show that the lasting delay isn't used up by the first reply.
    for (int round = 0; round < 2; ++round) {
        host->request(CmdGetTimeDate);
        for (int poll = 0; poll < 2; ++poll)
            QCOMPARE(unit->hostRead(buf, sizeof buf), 0);
        QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetTimeDate});
    }
    // The one-off delay replaces the lasting one and isn't added to it: 4 empty reads, not 6.
    unit->delayNextReply(CmdGetTimeDate, 4);
    host->request(CmdGetTimeDate);
    for (int poll = 0; poll < 4; ++poll)
        QCOMPARE(unit->hostRead(buf, sizeof buf), 0);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetTimeDate});
    unit->delayReplies(CmdGetTimeDate, 0);
    host->request(CmdGetTimeDate);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetTimeDate});
    // Other commands are answered at once all along.
    host->request(CmdGetInformation);
    QCOMPARE(commands(host->readMessages()), QList<int>{CmdGetInformation});
}

// Asked to, the unit acknowledges the last packet of a request as well, before the answer and
// also when the answer is lost; restart commands keep their single acknowledgement.
void TestSimAppUnit::acknowledgesEveryRequestWhenAsked()
{
    unit->setAcknowledgeRequests(true);
    host->request(CmdGetInformation);
    // Read as raw packets, because readMessages treats an acknowledgement as a fault. The four are
    // the acknowledgement and the three packets of the 152-byte record.
    QList<QByteArray> packets = host->readPackets();
    QCOMPARE(packets.size(), 4);
    QCOMPARE(packets[0], ackOf(CmdGetInformation));
    QCOMPARE(packets[1].left(3), QByteArray("\x02\x17\x31", 3));

    unit->dropReplies(CmdGetParameters, true);
    host->request(CmdGetParameters);
    QCOMPARE(host->readPackets(), QList<QByteArray>{ackOf(CmdGetParameters)});
    host->request(CmdReboot);
    QCOMPARE(host->readPackets(), QList<QByteArray>{ackOf(CmdReboot)});

    unit->setAcknowledgeRequests(false);
    // The replies to this command are still being dropped, so without the acknowledgement nothing
    // is left to read.
    host->request(CmdGetParameters);
    QVERIFY(host->readPackets().isEmpty());
}

void TestSimAppUnit::wrongSize()
{
    unit->answerWithSize(CmdGetParameters, 359);
    // 61 bytes are one more than a packet holds, so the live record, normally 48 bytes, now needs
    // a second packet. The setting also reaches records the unit sends unasked.
    unit->answerWithSize(CmdGetLiveValues, 61);
    host->request(CmdGetParameters);
    unit->sendLive();
    host->request(CmdGetParameters);
    // Nothing was read in between, so this also checks that the three messages wait in the order
    // they were caused. The last has its full 360 bytes again: a wrong size applies once.
    const QList<Message> messages = host->readMessages();
    QCOMPARE(commands(messages), (QList<int>{CmdGetParameters, CmdGetLiveValues, CmdGetParameters}));
    QCOMPARE(messages[0].payload, toQ(unit->params()).left(359));
    QCOMPARE(messages[1].payload.size(), 61);
    QCOMPARE(messages[2].payload.size(), 360);
}

void TestSimAppUnit::restartCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("start bootloader") << int(CmdStartBootloader);
    QTest::newRow("reboot") << int(CmdReboot);
}

void TestSimAppUnit::restartCommands()
{
    QFETCH(int, command);
    int boot = 0, reboot = 0;
    unit->onStartBootloader = [&] { ++boot; };
    unit->onReboot = [&] { ++reboot; };
    host->request(uint8_t(command));
    // The acknowledgement is all the host gets, even though the request is a single final packet
    // that would otherwise be answered with a message.
    QCOMPARE(host->readPackets(), QList<QByteArray>{ackOf(uint8_t(command))});
    // The callbacks run within the write or the read above, so the counters can be checked
    // straight away; the command's own callback runs once and the other not at all.
    QCOMPARE(boot, command == CmdStartBootloader ? 1 : 0);
    QCOMPARE(reboot, command == CmdReboot ? 1 : 0);
}

// The program's own link against the unit: the connect sequence, today's history and a parameter
// write with its read-back all arrive whole and in order, the requests without reply-expected
// included.
void TestSimAppUnit::connectSequenceThroughTheLink()
{
    k7test::LogCapture log;
    auto plugged = std::make_shared<sim::AppUnit>();
    plugged->addPlausibleHistory();
    sim::Bus::instance().plug(plugged);

    cApplication link;
    QList<Message> got;
    // Copies each payload as it arrives, so got does not depend on the link's buffer afterwards.
    connect(&link, &cApplication::MsgReceived, this,
            [&](uint cmd, uint8_t* data, uint size) { got.append({int(cmd), toQ(data, size)}); });
    k7test::tick(&link);
    QVERIFY(link.Connected());

    const std::pair<uint8_t, bool> sequence[] = {
        {CmdGetParameters, true}, {CmdGetInformation, true}, {cmdINFO_APP, true},  {cmdINFO_BOOT, true},
        {CmdGetSerialNumber, true}, {CmdGetMicSerialNumber, false}, {CmdEnableLiveMode, true},
        {CmdGetMacAddress, true}, {CmdGetSampleToDay, false}};
    // All the requests are handed over without a tick in between, so keeping them apart and in
    // order is left to the link.
    for (const auto& [cmd, expectReply] : sequence)
        link.SendMsg(cmd, nullptr, 0, expectReply);
    const int hours = int(plugged->day(QDate::currentDate()).size());
    // The message under this command closes the history transfer, so once it is last in the list
    // everything before it has arrived.
    QVERIFY(k7test::tickUntil(&link, [&] { return !got.isEmpty() && got.back().command == CmdGetSampleToDay; }));

    QList<int> expected = {CmdGetParameters, CmdGetInformation, cmdINFO_APP, cmdINFO_BOOT, CmdGetSerialNumber,
                           CmdGetMicSerialNumber, CmdEnableLiveMode, CmdGetMacAddress, CmdGraphLegend};
    for (int h = 0; h < hours; ++h)
        expected << CmdGraphSamples;
    expected << CmdGraphEnd << CmdGetSampleToDay;
    QCOMPARE(commands(got), expected);
    QCOMPARE(got[0].payload, toQ(plugged->params()));
    QCOMPARE(got[1].payload.size(), 152);
    QCOMPARE(got[2].payload.size(), 40);
    QCOMPARE(got[4].payload, QByteArray("100123\0", 7));

    // A parameter write, read back without waiting for the answer.
    got.clear();
    QByteArray record = toQ(plugged->params());
    // The changed byte makes the new record differ from the old one, so a read-back answered from
    // before the write would fail.
    record[2] = 42;
    link.SendMsg(CmdSetParameters, reinterpret_cast<const uint8_t*>(record.constData()), record.size(), true);
    link.SendMsg(CmdGetParameters, nullptr, 0, false);
    QVERIFY(k7test::tickUntil(&link, [&] { return got.size() == 2; }));
    QCOMPARE(commands(got), (QList<int>{CmdSetParameters, CmdGetParameters}));
    QCOMPARE(got[0].payload, QByteArray(1, 0));
    QCOMPARE(got[1].payload, record);
}

QTEST_GUILESS_MAIN(TestSimAppUnit)
#include "tst_simappunit.moc"
