// The window against the simulated unit: the connect sequence, the refresh of the controls from
// the unit's parameter record, and the decoder's answer to every kind of message.

#include "support/windowbench.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "support/boxanswerer.h"
#include "widgets/clseqlabel.h"
#include "widgets/clseqslider.h"
#include "widgets/st_slider.h"
#include "widgets/st_spinbox.h"
#include "widgets/thresholdslider.h"
#include "widgets/timeslotspinbox.h"
#include "widgets/timeslottimeedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace windowbench;
using Bytes = std::vector<uint8_t>;
// QtTest stores table values in QVariant, so the payload type must be known to the meta-type
// system before addColumn and QFETCH can use it. The macro has to stand at global scope, outside
// the unnamed namespace below.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Builds a four-byte message payload holding v as a little-endian 32-bit float, for the decoder
// rows that carry a measured value.
Bytes floatBytes(float v)
{
    Bytes b(4);
    Le::writeF32(b.data(), 0, v);
    return b;
}

// A record that differs from the unit's defaults in every field the controls show.
sim::AppUnit::ParamRecord distinctRecord()
{
    using namespace K7param;
    // Starting from the factory record keeps valid values in the fields that are not set below.
    sim::AppUnit::ParamRecord record = sim::AppUnit::factoryParams();
    uint8_t* r = record.data();
    // The arrays are indexed by display, 0 to 2. Their order matters: the expected values in
    // refreshShowsTheUnitsRecord are listed in the same order.
    const uint8_t weightings[] = {Weighting::C, Weighting::Unweighted, Weighting::A};
    const uint8_t responses[] = {ResponseMode::LeqMinutes, ResponseMode::Slow, ResponseMode::LeqSeconds};
    const uint8_t leqTimes[] = {5, 42, 59};
    const uint8_t greenYellow[] = {45, 50, 61};
    const uint8_t yellowRed[] = {97, 101, 120};
    for (int d = 0; d < Displays; ++d) {
        setWeighting(r, d, weightings[d]);
        setResponse(r, d, responses[d]);
        setLeqTime(r, d, leqTimes[d]);
        setGreenYellow(r, d, greenYellow[d]);
        setYellowRed(r, d, yellowRed[d]);
    }
    setLedBarGreenYellow(r, 40);
    setLedBarYellowRed(r, 80);
    // The first slot starts at 6:10 on day 0 and at 6:16 on day 6, so a mixed-up day shows.
    // Corrections are set for slot 0 and run from 0 down to -12, which is day 6 on display 2; the
    // cast keeps the sign in one byte.
    for (int day = 0; day < 7; ++day) {
        setTimeSlotStart(r, day, 0, BcdTime::encode(6, 10 + day, 0));
        setTimeSlotStart(r, day, 1, BcdTime::encode(12, 30, 0));
        setTimeSlotStart(r, day, 2, BcdTime::encode(22, 0, 0));
        for (int d = 0; d < Displays; ++d)
            setLevelCorrection(r, d, day, 0, int8_t(-(day + 3 * d)));
    }
    // The time is stored in sixteenths: 30 * 16 + 5 = 485. The extra 5 makes the value no whole
    // multiple, and the window is expected to show 30, so the remainder must be dropped. The
    // delay, 12 * 16 = 192, divides evenly.
    setBreakerTime(r, 30 * 16 + 5);
    setBreakerDelay(r, 12 * 16);
    setBreakerSource(r, SanctionSource::Display2);
    // A negative fraction tells the ways of rounding apart: the controls are expected to show -2,
    // which is truncation toward zero, where rounding or flooring would give -3.
    setMicCorrection(r, -2.7f);
    setIllumination(r, 60);
    setTheaterMode(r, TheaterMode::DisplayRed);
    setSummerTime(r, 0);
    // Raw band values run from 0 to 24 and start again at 0 with band 25. The sliders show them
    // shifted by 12, from -12 to 12.
    for (int band = 0; band < EqBands; ++band)
        setEqBand(r, band, uint8_t(band % 25));
    return record;
}

} // namespace

// QtTest runs the private slots as test functions and feeds one with a matching _data slot row by
// row. Each test builds its own Bench, so no window or unit state passes from one test or row to
// the next.
class tst_WindowLink : public QObject {
    Q_OBJECT

private slots:
    void connectSequenceWaitsWhereItMust();
    void refreshShowsTheUnitsRecord();
    void wrongSizeParameterRecordIsDropped_data();
    void wrongSizeParameterRecordIsDropped();
    void decoderLogs_data();
    void decoderLogs();
    void identityAndNetworkFields();
    void factoryResetAsksForTheRecord();
    void historyStatusAndExportButton_data();
    void historyStatusAndExportButton();
    void flashErasedBox();
};

// The eight requests, today's history after them, and which of them hold the queue until their
// answer: every request is acknowledged at once and answered late, so a request that does not
// wait lets the next one out before its answer is in.
void tst_WindowLink::connectSequenceWaitsWhereItMust()
{
    Bench bench;
    auto& unit = bench.unit();
    // The expected order of the requests. The commands differ from one another, which the search
    // by command number further down relies on.
    const int sequence[] = {CmdGetParameters, CmdGetInformation, cmdINFO_APP,       cmdINFO_BOOT,    CmdGetSerialNumber,
                            CmdGetMicSerialNumber, CmdEnableLiveMode, CmdGetMacAddress, CmdGetSampleToDay};
    // The delays must be set before the unit is plugged in, because plugging it in starts the
    // sequence.
    for (int cmd : sequence)
        unit.delayNextReply(uint8_t(cmd), 30);

    // One list takes both directions in the order they happen: the lambda adds the replies the
    // application receives, and tickAcknowledging is handed the same list for the requests. Their
    // relative positions decide the result.
    QStringList events;
    connect(bench.app(), &cApplication::MsgReceived, [&events](uint cmd, uint8_t*, uint) {
        events << QStringLiteral("reply %1").arg(cmd);
    });
    bench.device.plugApplication();
    // The run has to last until the late replies are in, since a missing reply makes the search
    // below return -1 and fails the test.
    bench.tickAcknowledging(600, &events);

    const std::vector<int> received = commands(unit);
    // Ten are needed although nine are compared: the loop below looks at the request after each
    // one, so for k = 8 it reads received[9].
    QVERIFY(received.size() >= 10);
    QCOMPARE(std::vector<int>(received.begin(), received.begin() + 9), std::vector<int>(std::begin(sequence), std::end(sequence)));
    // The requests of the sequence carry no data, just the command.
    for (int k = 0; k < 9; ++k)
        QVERIFY(unit.requests()[size_t(k)].payload.empty());

    // A request waited for its answer if the next request came only after that answer.
    QStringList waited;
    // Requests are compared with the reply to the one before. If "request 23" stands after "reply
    // 20", the entry is "20:1"; if "request 81" stands before "reply 53", it is "53:0".
    for (int k = 0; k < 9; ++k) {
        const int reply = int(events.indexOf(QStringLiteral("reply %1").arg(sequence[k])));
        const int next = int(events.indexOf(QStringLiteral("request %1").arg(received[size_t(k + 1)])));
        // indexOf gives -1 for an event that is absent, which would otherwise pass as a very early
        // position. The joined list in the failure text shows the actual order.
        QVERIFY2(reply >= 0 && next >= 0, qPrintable(events.join(", ")));
        waited << QStringLiteral("%1:%2").arg(sequence[k]).arg(next > reply ? 1 : 0);
    }
    // The two entries with 0 are the microphone serial number (53) and today's history (206): the
    // next request leaves while their answers are still outstanding.
    QCOMPARE(waited, QStringList({"20:1", "23:1", "242:1", "241:1", "50:1", "53:0", "81:1", "51:1", "206:0"}));
}

// Covers the way from the unit's bytes to the controls, then checks that filling the controls does
// not count as an edit by the user.
void tst_WindowLink::refreshShowsTheUnitsRecord()
{
    Bench bench;
    // The record has to be in place before connecting, because the window reads it during the
    // connect sequence.
    bench.unit().params() = distinctRecord();
    bench.connectUnit();

    // The combo index follows the window's own order: C is 1, Unweighted is 2 and A is 0. The
    // response numbers are the item data for LeqMinutes, Slow and LeqSeconds.
    const int filters[] = {1, 2, 0};
    const int responses[] = {255, 16, 254};
    const int leqTimes[] = {5, 42, 59};
    const char* leqUnits[] = {"min", "sec", "sec"};
    // The fourth entry is the LED bar, whose thresholds 40 and 80 come from their own setters, not
    // from a display.
    const int greenYellow[] = {45, 50, 61, 40};
    const int yellowRed[] = {97, 101, 120, 80};
    // Widget names count from 1, the arrays from 0.
    for (int n = 1; n <= 3; ++n) {
        const QByteArray s = QByteArray::number(n);
        QCOMPARE(bench.w<QComboBox>("comboFilter_" + s)->currentIndex(), filters[n - 1]);
        QCOMPARE(bench.w<QComboBox>("comboBoxResponse_" + s)->currentData().toInt(), responses[n - 1]);
        QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_" + s)->value(), leqTimes[n - 1]);
        QCOMPARE(bench.w<st_slider>("horizontalSliderLeq_" + s)->value(), leqTimes[n - 1]);
        // The unit of the range labels follows the response: LeqMinutes gives "60min", while
        // LeqSeconds and also Slow give "60sec".
        QCOMPARE(bench.w<QLabel>("labelMaxLeq_" + s)->text(), QStringLiteral("60") + leqUnits[n - 1]);
        QCOMPARE(bench.w<QLabel>("labelMinLeq_" + s)->text(), QStringLiteral("1") + leqUnits[n - 1]);
    }
    for (int n = 1; n <= 4; ++n) {
        const QByteArray s = QByteArray::number(n);
        QCOMPARE(bench.w<ThresholdSlider>("horizontalSliderGrYe_" + s)->value(), greenYellow[n - 1]);
        QCOMPARE(bench.w<st_spinbox>("spinBoxGrYe_" + s)->value(), greenYellow[n - 1]);
        // Each slider is bounded by the other threshold, one step away, so green-yellow stays
        // below yellow-red. On display 1, with 45 and 97, the green-yellow limit is 96 and the
        // yellow-red limit is 46.
        QCOMPARE(int(bench.w<ThresholdSlider>("horizontalSliderGrYe_" + s)->Limit()), yellowRed[n - 1] - 1);
        QCOMPARE(bench.w<ThresholdSlider>("horizontalSliderYeRd_" + s)->value(), yellowRed[n - 1]);
        QCOMPARE(bench.w<st_spinbox>("spinBoxYeRd_" + s)->value(), yellowRed[n - 1]);
        QCOMPARE(int(bench.w<ThresholdSlider>("horizontalSliderYeRd_" + s)->Limit()), greenYellow[n - 1] + 1);
    }

    // Time slot 1 is selected: its start times, their bounds and its corrections.
    for (int day = 0; day < 7; ++day) {
        auto* editor = bench.window->findChild<TimeSlotTimeEdit*>(QStringLiteral("timeEditor_%1").arg(day + 1));
        QCOMPARE(editor->time(), QTime(6, 10 + day));
        QCOMPARE(editor->minimumTime(), QTime(0, 1));
        // A slot must start before the next one: slot 2 starts at 12:30, so the latest start
        // allowed here is 12:29.
        QCOMPARE(editor->maximumTime(), QTime(12, 29));
        for (int d = 0; d < 3; ++d) {
            // The boxes are numbered day by day, with three displays to a day. Day 2, display 1 is
            // box 3 * 2 + 1 + 1 = 8 and shows -(2 + 3) = -5.
            auto* box = bench.window->findChild<TimeSlotSpinBox*>(QStringLiteral("spinBoxReduction_%1").arg(3 * day + d + 1));
            QCOMPARE(box->value(), -(day + 3 * d));
        }
    }

    // The stored 485 sixteenths are shown as 30 in both controls.
    QCOMPARE(bench.w<st_spinbox>("spinBoxSanctionTime")->value(), 30);
    QCOMPARE(bench.w<st_slider>("horizontalSliderSanctionTime")->value(), 30);
    QCOMPARE(bench.w<st_spinbox>("spinBoxSanctionDelay")->value(), 12);
    QCOMPARE(bench.w<QComboBox>("comboBoxSanction")->currentIndex(), 1);
    QCOMPARE(bench.w<st_spinbox>("spinBoxMicrophoneCorrection")->value(), -2);
    QCOMPARE(bench.w<st_slider>("horizontalSliderMicrophoneCorrection")->value(), -2);
    QCOMPARE(bench.w<st_slider>("horizontalSliderDisplayIllumination")->value(), 60);
    QCOMPARE(bench.w<st_spinbox>("spinBoxDisplayIllumination")->value(), 60);
    QVERIFY(!bench.w<QCheckBox>("checkBoxAutoAmbientLight")->isChecked());
    QCOMPARE(bench.w<QComboBox>("comboBoxTheaterMode")->currentIndex(), 2);
    QCOMPARE(bench.w<QComboBox>("comboBoxDST")->currentData().toInt(), 0);
    for (int band = 0; band < K7param::EqBands; ++band) {
        auto* slider = bench.window->findChild<clsEqSlider*>(QStringLiteral("EqSlider_%1").arg(band + 1));
        auto* label = bench.window->findChild<clsEqLabel*>(QStringLiteral("labelEqValue_%1").arg(band + 1));
        // The centre of the raw range, 12, is shown as 0; band 0 shows -12 and band 24 shows 12.
        QCOMPARE(slider->value(), band % 25 - 12);
        QCOMPARE(label->text(), QString::number(band % 25 - 12));
    }

    // The test sets no identity data, so these texts are what the bench's unit reports without
    // further setup. The serial numbers must appear both in the display field and in the field for
    // setting a new one.
    QCOMPARE(bench.w<QLineEdit>("lineEditSerialNumber")->text(), QStringLiteral("100123"));
    QCOMPARE(bench.w<QLineEdit>("lineEditSetSerialNumber")->text(), QStringLiteral("100123"));
    QCOMPARE(bench.w<QLineEdit>("lineEditSerialNumberMic")->text(), QStringLiteral("M40712"));
    QCOMPARE(bench.w<QLineEdit>("lineEditSetSerialNumberMic")->text(), QStringLiteral("M40712"));
    QCOMPARE(bench.w<QLineEdit>("lineEditMacAddress")->text(), QStringLiteral("00:80:E1:4B:2A:17"));
    QCOMPARE(bench.w<QLineEdit>("lineEditAppValue")->text(), QStringLiteral("2.05 build at: 07/03/2022"));
    QCOMPARE(bench.w<QLineEdit>("lineEditBlValue")->text(), QStringLiteral("1.02 build at: 02/11/2021"));
    QCOMPARE(bench.w<QLabel>("labelConnectText")->text(), QStringLiteral("NLM-K7: connected"));
    QVERIFY(bench.w<QLabel>("labelConnectState")->isEnabled());
    QVERIFY(bench.w<QWidget>("groupBoxDisplay_1")->isEnabled());

    // Showing the record committed nothing: a whole write-back period later nothing was written.
    bench.unit().clearRequests();
    bench.writeBackPeriod();
    QCOMPARE(countOf(bench.unit(), CmdSetParameters), 0);
}

// One byte less and one byte more than the 360 bytes of a valid record.
void tst_WindowLink::wrongSizeParameterRecordIsDropped_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("359") << 359;
    QTest::newRow("361") << 361;
}

// Sends a record of the wrong length to a connected window and checks that neither the controls
// nor the data behind the next write-back take anything from it.
void tst_WindowLink::wrongSizeParameterRecordIsDropped()
{
    QFETCH(int, size);
    Bench bench;
    bench.connectUnit();
    // A copy, not a reference: the commit at the end changes the unit's record, and the expected
    // result is built from the state before it.
    const auto original = bench.unit().params();

    const auto record = distinctRecord();
    // Apart from its length the record is filled with values unlike the current ones. For 359 the
    // last byte is cut off, for 361 a zero is added. Were it accepted, the first filter would show
    // 1 and the first time 5 instead of 0 and 10.
    Bytes other(record.begin(), record.end());
    other.resize(size_t(size), 0);
    k7test::LogCapture log;
    bench.unit().sendMessage(CmdGetParameters, other);
    bench.drain();
    QVERIFY(log.contains(
        QStringLiteral("Debug: UsbProcessMsg-> CmdGetParameters Err: size of K7param: 360 != received size: %1").arg(size)));
    QCOMPARE(bench.w<QComboBox>("comboFilter_1")->currentIndex(), 0);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_1")->value(), 10);

    // Both copies stay as they were: the next commit sends the unit's own record with it.
    bench.w<QComboBox>("comboFilter_2")->setCurrentIndex(1);
    bench.writeBackPeriod();
    QCOMPARE(countOf(bench.unit(), CmdSetParameters), 1);
    // Comparing the whole record shows that the weighting changed and that no byte of the dropped
    // record went out with it.
    auto expected = original;
    K7param::setWeighting(expected.data(), 1, Weighting::C);
    QVERIFY(bench.unit().params() == expected);
}

// A row gives a command number, its payload and the exact decoder lines expected in order. An
// empty list means that the decoder must stay silent.
void tst_WindowLink::decoderLogs_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<QStringList>("lines");
    const QString p = QStringLiteral("UsbProcessMsg-> ");
    QTest::newRow("debug") << 3 << Bytes{0x0a, 0xff} << QStringList{p + "CmdDebug: pData[0]: 0x0a", p + "CmdDebug: pData[1]: 0xff"};
    // A command without a decoder of its own is dumped in hexadecimal if it has payload; with an
    // empty payload, as in the next row, nothing is logged.
    QTest::newRow("reboot: not decoded") << 5 << Bytes{1, 2} << QStringList{p + "default: command 5, 2 bytes: 01 02"};
    QTest::newRow("unknown, empty") << 99 << Bytes{} << QStringList{};
    // The status byte is read as signed, so 0xfe becomes -2.
    QTest::newRow("fat32 error") << 6 << Bytes{0xfe} << QStringList{p + "CmdFat32Error: -2"};
    QTest::newRow("erased sector") << 10 << Bytes{3, 0, 0, 0} << QStringList{p + "CmdEraseSector: erased sector number: 0x00000003"};
    // A payload shorter than four bytes is still read as a little-endian number, with the absent
    // high bytes taken as zero.
    QTest::newRow("erased sector, short") << 10 << Bytes{7} << QStringList{p + "CmdEraseSector: erased sector number: 0x00000007"};
    // The level is 20 * log10(value): 1000 gives 60 dB, 100 gives 40 dB and 0.5 gives about -6.02
    // dB.
    QTest::newRow("dBA") << 14 << floatBytes(1000.0f) << QStringList{p + "CmdGetdBAsample: 60.000000 dBA"};
    QTest::newRow("dBA, short") << 14 << Bytes{0, 0, 0} << QStringList{p + "CmdGetmVSample: invalid length received"};
    QTest::newRow("dBC") << 15 << floatBytes(100.0f) << QStringList{p + "CmdGetdBCsample: 40.000000 dBC"};
    // The same float gives two lines, the level and the value times 1000 in millivolts: 0.5
    // becomes 500 mV.
    QTest::newRow("dB") << 16 << floatBytes(0.5f) << QStringList{p + "CmdGetdBsample: -6.020600 dB", p + "CmdGetdBsample: 500.000000 mV"};
    QTest::newRow("mV") << 17 << floatBytes(0.001f) << QStringList{p + "CmdGetmVSample: 1.000000 mV", p + "CmdGetmVSample: -60.000000 dBV"};
    QTest::newRow("mV, long") << 17 << Bytes(5, 0) << QStringList{p + "CmdGetmVSample: invalid length received"};
    QTest::newRow("pre-amp, short") << 18 << Bytes{1} << QStringList{p + "CmdCalibratePreAmp: invalid length received"};
    QTest::newRow("mic, short") << 19 << Bytes{1} << QStringList{p + "CmdCalibrateMicSens: invalid length received"};
    QTest::newRow("set parameters") << 21 << Bytes{0} << QStringList{p + "CmdSetParameters: Settings succesfull saved!"};
    QTest::newRow("set parameters refused") << 21 << Bytes{0x1b} << QStringList{p + "CmdSetParameters: Settings saving error: , 0x1b"};
    QTest::newRow("set parameters, no status") << 21 << Bytes{} << QStringList{p + "CmdSetParameters: no status received"};
    QTest::newRow("factory, long") << 22 << Bytes{0, 0} << QStringList{p + "CmdFactoryParameters: invalid length received: 2"};
    QTest::newRow("factory refused") << 22 << Bytes{3} << QStringList{p + "CmdFactoryParameters: error 3"};
    QTest::newRow("information, short") << 23 << Bytes(151, 0)
                                         << QStringList{p + "CmdGetInformation Err: size of K7info: 152 != received size: 151"};
    QTest::newRow("information, long") << 23 << Bytes(153, 0)
                                        << QStringList{p + "CmdGetInformation Err: size of K7info: 152 != received size: 153"};
    QTest::newRow("set information") << 24 << Bytes{0} << QStringList{p + "CmdSetInforMation: Settings succesfull saved!"};
    QTest::newRow("set information refused") << 24 << Bytes{2} << QStringList{p + "CmdSetInforMation: Settings saving error: , 0x02"};
    // The clock message needs exactly eight bytes, hence a row on either side of that length.
    QTest::newRow("clock, short") << 30 << Bytes(7, 0) << QStringList{p + "CmdGetTimeDate invalid length: 7"};
    QTest::newRow("clock, long") << 30 << Bytes(9, 0) << QStringList{p + "CmdGetTimeDate invalid length: 9"};
    QTest::newRow("set clock") << 31 << Bytes{0} << QStringList{p + "CmdSetTimeDate succesfull changed"};
    QTest::newRow("set clock refused") << 31 << Bytes{0x11} << QStringList{p + "CmdSetTimeDate HAL error code: 0x11"};
    QTest::newRow("led test") << 41 << Bytes{1, 2} << QStringList{};
    QTest::newRow("switch") << 42 << Bytes{7, 200} << QStringList{p + "CmdSwitchPressed: switch pressed", p + "pData[0]: 7", p + "pData[1]: 200"};
    QTest::newRow("set serial") << 52 << Bytes{0} << QStringList{p + "CmdSetSerialNumber: Settings succesfull saved!"};
    QTest::newRow("set serial refused") << 52 << Bytes{9} << QStringList{p + "CmdSetSerialNumber: Settings saving error: , 0x09"};
    QTest::newRow("set mic serial") << 54 << Bytes{0} << QStringList{p + "CmdSetMicSerialNumber: Settings succesfull saved!"};
    QTest::newRow("set mic serial refused") << 54 << Bytes{0xa0} << QStringList{p + "CmdSetMicSerialNumber: Settings saving error: , 0xa0"};
    QTest::newRow("network, short") << 70 << Bytes(23, 0) << QStringList{p + "CmdGetEthParameters: invalid length received: 23"};
    QTest::newRow("live, short") << 80 << Bytes(47, 0) << QStringList{p + "CmdGetLiveValues: LiveData sizeof: 48 != received size: 47"};
    QTest::newRow("live, long") << 80 << Bytes(49, 0) << QStringList{p + "CmdGetLiveValues: LiveData sizeof: 48 != received size: 49"};
    QTest::newRow("live on") << 81 << Bytes{} << QStringList{p + "CmdEnableLiveMode: LivedMode enabled"};
    QTest::newRow("live off") << 82 << Bytes{} << QStringList{p + "CmdDisableLiveMode: LivedMode disabled"};
    // The name ends at the first zero byte, so the 'x' after it is not shown. In the next row
    // there is no zero, and the payload length ends the text.
    QTest::newRow("directory") << 100 << Bytes{'a', '.', 's', 0, 'x'} << QStringList{p + "CmdFat32Dir: a.s"};
    QTest::newRow("deleted") << 101 << Bytes{'b', 'c'} << QStringList{p + "CmdFat32Deleted: bc"};
    QTest::newRow("legend, short") << 120 << Bytes(31, 0) << QStringList{p + "CmdGraphLegend: invalid length received: 31"};
    QTest::newRow("legend, long") << 120 << Bytes(33, 0) << QStringList{p + "CmdGraphLegend: invalid length received: 33"};
    QTest::newRow("samples, long") << 121 << Bytes(389, 0) << QStringList{p + "CmdGraphSamples: invalid length received: 389"};
    // The length must be exactly 388 bytes; the first of them is logged as the hour.
    QTest::newRow("samples") << 121 << [] { Bytes b(388, 0); b[0] = 13; return b; }() << QStringList{p + "CmdGraphSamples: hour: 13"};
    QTest::newRow("gain") << 130 << floatBytes(1.5f) << QStringList{p + "CmdGetPreAmpGain: 1.500000"};
    QTest::newRow("gain, short") << 130 << Bytes{} << QStringList{p + "CmdGetPreAmpGain: invalid length received"};
    QTest::newRow("sensitivity") << 131 << floatBytes(0.25f) << QStringList{p + "CmdGetMicSens: 250.000000 mV"};
    QTest::newRow("sensitivity, short") << 131 << Bytes{1} << QStringList{p + "CmdGetMicSens: invalid length received"};
    // The first four bytes are the little-endian sector count, 4 * 256 = 1024; the fifth byte does
    // not affect it.
    QTest::newRow("sample file created") << 200 << Bytes{0, 4, 0, 0, 9}
                                         << QStringList{p + "CmdCreateSampleFile: New sample files saved, total sd card sectors (512 bytes): 1024"};
    // Two bytes, low one first: 5 + 1 * 256 = 261.
    QTest::newRow("samples counted") << 202 << Bytes{5, 1} << QStringList{p + "CmdGetSamplesSectorCount: Total samples: 261"};
    QTest::newRow("sample number") << 203 << Bytes{0x10} << QStringList{p + "CmdGetCurSampleNo: pData[0]: 0x10"};
    // The length decides the meaning: four bytes are a count, here 0xac + 4 * 256 = 172 + 1024 =
    // 1196, one byte is an error code, and the two-byte payload below is rejected. Command 206 has
    // the same one-byte error form.
    QTest::newRow("file read") << 205 << Bytes{0xac, 4, 0, 0} << QStringList{p + "CmdGetSampleFile: number of bytes read: 1196"};
    QTest::newRow("file error") << 205 << Bytes{4} << QStringList{p + "CmdGetSampleFile: error code: 4"};
    QTest::newRow("file, odd size") << 205 << Bytes{4, 0} << QStringList{p + "CmdGetSampleFile: invalid length received: 2"};
    QTest::newRow("today error") << 206 << Bytes{6} << QStringList{p + "CmdGetSampleToDay: error code: 6"};
    QTest::newRow("today, odd size") << 206 << Bytes(5, 0) << QStringList{p + "CmdGetSampleToDay: invalid length received: 5"};
}

// Lines of the decoder only; the link's own lines are not asked about.
void tst_WindowLink::decoderLogs()
{
    QFETCH(int, cmd);
    QFETCH(Bytes, payload);
    QFETCH(QStringList, lines);
    Bench bench;
    bench.connectUnit();
    // Capturing starts after the connection is up, so the lines logged by the connect sequence do
    // not mix with those of the message under test.
    k7test::LogCapture log;
    bench.unit().sendMessage(uint8_t(cmd), payload);
    bench.drain();
    QStringList decoded;
    // The filter keeps the decoder's lines and cuts off the "Debug: " in front, which leaves them
    // in the form the table uses.
    for (const QString& line : log.lines())
        if (line.startsWith(QLatin1String("Debug: UsbProcessMsg-> ")))
            decoded << line.mid(int(strlen("Debug: ")));
    QCOMPARE(decoded, lines);
}

// Sends identity and network answers the window did not ask for and checks how the bytes turn into
// text, including strings that end early or have no terminator.
void tst_WindowLink::identityAndNetworkFields()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    Bytes network(24, 0);
    const uint8_t addresses[] = {192, 168, 1, 20, 10, 0, 0, 1, 255, 255, 240, 0, 8, 8, 4, 4};
    // The four addresses start at offset 8, four bytes each: IP address at 8, gateway at 12,
    // subnet mask at 16 and DNS at 20. The eight bytes before them stay zero.
    std::copy(std::begin(addresses), std::end(addresses), network.begin() + 8);
    unit.sendMessage(CmdGetEthParameters, network);
    // The text ends at the zero byte, so "xy" must not appear. The microphone number in the next
    // message begins with a zero and therefore clears both of its fields.
    unit.sendMessage(CmdGetSerialNumber, Bytes{'6', '5', '4', '3', '2', '1', 0, 'x', 'y'});
    unit.sendMessage(CmdGetMicSerialNumber, Bytes{0, 'M', '1'});
    // The MAC address arrives as text, not as six raw bytes, and is shown as received, even at
    // this length and without a terminator.
    unit.sendMessage(CmdGetMacAddress, Bytes{'A', 'B'});
    bench.drain();
    QCOMPARE(bench.w<QLineEdit>("lineEditIpAddress")->text(), QStringLiteral("192.168.1.20"));
    QCOMPARE(bench.w<QLineEdit>("lineEditGatewayAddress")->text(), QStringLiteral("10.0.0.1"));
    QCOMPARE(bench.w<QLineEdit>("lineEditSubnet")->text(), QStringLiteral("255.255.240.0"));
    QCOMPARE(bench.w<QLineEdit>("lineEditDNS")->text(), QStringLiteral("8.8.4.4"));
    QCOMPARE(bench.w<QLineEdit>("lineEditSerialNumber")->text(), QStringLiteral("654321"));
    QCOMPARE(bench.w<QLineEdit>("lineEditSetSerialNumber")->text(), QStringLiteral("654321"));
    QCOMPARE(bench.w<QLineEdit>("lineEditSerialNumberMic")->text(), QString());
    QCOMPARE(bench.w<QLineEdit>("lineEditSetSerialNumberMic")->text(), QString());
    QCOMPARE(bench.w<QLineEdit>("lineEditMacAddress")->text(), QStringLiteral("AB"));

    // A version record of the wrong size shows the link's text for it.
    unit.sendMessage(cmdINFO_APP, Bytes(39, 0));
    bench.drain();
    QCOMPARE(bench.w<QLineEdit>("lineEditAppValue")->text(), QStringLiteral(" invalid length received!"));
}

// A status of 0 for the factory reset must make the window read the parameters again, since its
// own copy no longer matches the unit.
void tst_WindowLink::factoryResetAsksForTheRecord()
{
    Bench bench;
    bench.connectUnit();
    auto& unit = bench.unit();
    // Changed after the connection, so the window still shows the old values. The new ones can
    // reach the controls only through another read of the record.
    unit.params() = distinctRecord();
    // Removes the parameter request of the connect sequence, which would otherwise be counted as
    // well.
    unit.clearRequests();
    k7test::LogCapture log;
    unit.sendMessage(CmdFactoryParameters, Bytes{0});
    bench.drain();
    QVERIFY(log.contains(QStringLiteral("Debug: UsbProcessMsg-> CmdFactoryParameters: succesfull restored")));
    QCOMPARE(countOf(unit, CmdGetParameters), 1);
    QCOMPARE(bench.w<QComboBox>("comboFilter_1")->currentIndex(), 1);
    QCOMPARE(bench.w<st_spinbox>("spinBoxLeq_3")->value(), 59);
}

// The expected state of the export button after one message. The same four-byte count enables it
// for today's history (206) but not for a stored day (205); the end of transfer (122) enables it
// without any payload.
void tst_WindowLink::historyStatusAndExportButton_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("day read") << 205 << Bytes{0xac, 4, 0, 0} << false;
    QTest::newRow("today read") << 206 << Bytes{0xac, 4, 0, 0} << true;
    QTest::newRow("today failed") << 206 << Bytes{4} << false;
    QTest::newRow("end of transfer") << 122 << Bytes{} << true;
    QTest::newRow("legend of the wrong size") << 120 << Bytes(33, 0) << false;
}

void tst_WindowLink::historyStatusAndExportButton()
{
    QFETCH(int, cmd);
    QFETCH(Bytes, payload);
    QFETCH(bool, enabled);
    Bench bench;
    bench.connectUnit(); // the unit holds no history: today's request ends with an error code
    auto* exportButton = bench.w<QPushButton>("pushButtonExportGraph");
    // The button has to start disabled: then a true row shows that the message enabled it, and a
    // false row that it was left alone.
    QVERIFY(!exportButton->isEnabled());
    bench.unit().sendMessage(uint8_t(cmd), payload);
    bench.drain();
    QCOMPARE(exportButton->isEnabled(), enabled);
}

void tst_WindowLink::flashErasedBox()
{
    Bench bench;
    bench.connectUnit();
    // Must exist before the message is delivered, because the box opens while the bench drains. It
    // keeps the title, text and icon for the checks below.
    k7test::BoxAnswerer boxes;
    k7test::LogCapture log;
    bench.unit().sendMessage(CmdResetSampleCntr, Bytes{});
    bench.drain();
    QVERIFY(log.contains(QStringLiteral("Debug: UsbProcessMsg-> CmdResetSampleCntr: flash erased!")));
    // Checked before the entry is read, as boxes()[0] needs at least one recorded box.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Flash Erased"));
    QCOMPARE(boxes.boxes()[0].text, QStringLiteral("Data in spi flash is deleted."));
    QCOMPARE(boxes.boxes()[0].icon, QMessageBox::Information);
}

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_WindowLink)
#include "tst_windowlink.moc"
