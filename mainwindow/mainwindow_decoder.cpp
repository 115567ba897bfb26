// Every message of the unit in application mode is decoded here: one size test against the table
// of reply sizes, a log line for each outcome, then the store, the refresh or the hand-over. A
// reply of the wrong size touches no state. The connect sequence fills both record copies before
// anything can be edited.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "protocol/commands.h"
#include "protocol/replysizes.h"

#include "ui_mainwindow.h"

#include <QByteArray>
#include <QMessageBox>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// How a reply that fails its size in ReplySizes is logged, row for row: the text, and which
// sizes it names.
enum class SizesNamed { None, Received, ExpectedAndReceived };
// The format and named must agree, because wrongSize passes just the arguments that named selects:
// no placeholder for None, one %u for Received, and two for ExpectedAndReceived with the expected
// size first. A text with more placeholders than that would make qDebug read an argument nobody
// passed.
struct WrongSizeLine {
    uint8_t command;
    const char* format;
    SizesNamed named;
};
// A command with no row here is not size-tested at all, so its case in UsbProcessMsg must cope
// with any length, zero included. The first four rows share one text, so the log line alone does
// not tell which of the four sample commands it came from.
constexpr WrongSizeLine wrongSizeLines[] = {
    {CmdGetdBAsample, "UsbProcessMsg-> CmdGetmVSample: invalid length received", SizesNamed::None},
    {CmdGetdBCsample, "UsbProcessMsg-> CmdGetmVSample: invalid length received", SizesNamed::None},
    {CmdGetdBsample, "UsbProcessMsg-> CmdGetmVSample: invalid length received", SizesNamed::None},
    {CmdGetmVSample, "UsbProcessMsg-> CmdGetmVSample: invalid length received", SizesNamed::None},
    {CmdCalibratePreAmp, "UsbProcessMsg-> CmdCalibratePreAmp: invalid length received", SizesNamed::None},
    {CmdCalibrateMicSens, "UsbProcessMsg-> CmdCalibrateMicSens: invalid length received", SizesNamed::None},
    {CmdGetParameters, "UsbProcessMsg-> CmdGetParameters Err: size of K7param: %u != received size: %u",
     SizesNamed::ExpectedAndReceived},
    {CmdFactoryParameters, "UsbProcessMsg-> CmdFactoryParameters: invalid length received: %u", SizesNamed::Received},
    {CmdGetInformation, "UsbProcessMsg-> CmdGetInformation Err: size of K7info: %u != received size: %u",
     SizesNamed::ExpectedAndReceived},
    {CmdGetTimeDate, "UsbProcessMsg-> CmdGetTimeDate invalid length: %u", SizesNamed::Received},
    {CmdGetEthParameters, "UsbProcessMsg-> CmdGetEthParameters: invalid length received: %u", SizesNamed::Received},
    {CmdGetLiveValues, "UsbProcessMsg-> CmdGetLiveValues: LiveData sizeof: %u != received size: %u",
     SizesNamed::ExpectedAndReceived},
    {CmdGraphLegend, "UsbProcessMsg-> CmdGraphLegend: invalid length received: %u", SizesNamed::Received},
    {CmdGraphSamples, "UsbProcessMsg-> CmdGraphSamples: invalid length received: %u", SizesNamed::Received},
    {CmdGetPreAmpGain, "UsbProcessMsg-> CmdGetPreAmpGain: invalid length received", SizesNamed::None},
    {CmdGetMicSens, "UsbProcessMsg-> CmdGetMicSens: invalid length received", SizesNamed::None},
    {CmdGetSampleFile, "UsbProcessMsg-> CmdGetSampleFile: invalid length received: %u", SizesNamed::Received},
    {CmdGetSampleToDay, "UsbProcessMsg-> CmdGetSampleToDay: invalid length received: %u", SizesNamed::Received},
};

constexpr bool everySizeHasItsLine()
{
    // The counts are compared first so that the loop can index both tables with the same i. With a
    // row missing it would otherwise run past the end of the shorter table.
    if (std::size(wrongSizeLines) != std::size(ReplySizes))
        return false;
    for (size_t i = 0; i < std::size(ReplySizes); ++i)
        if (wrongSizeLines[i].command != ReplySizes[i].command)
            return false;
    return true;
}
static_assert(everySizeHasItsLine(), "wrongSizeLines must follow ReplySizes row for row");

// The one size test: true (and logged) if the reply does not measure what ReplySizes says.
bool wrongSize(uint Cmd, uint size)
{
    // The row number is found in ReplySizes but also picks the text from wrongSizeLines. The
    // static_assert above is what makes one index valid for both.
    const int row = replySizeRow(Cmd);
    // A negative row means that no size is laid down for the command. Such a reply passes here
    // whatever its length.
    if (row < 0 || ReplySizes[row].fits(size))
        return false;
    const WrongSizeLine& line = wrongSizeLines[row];
    switch (line.named) {
    case SizesNamed::None:
        qDebug("%s", line.format);
        break;
    case SizesNamed::Received:
        qDebug(line.format, size);
        break;
    case SizesNamed::ExpectedAndReceived:
        // The arguments follow the order in the text, expected size before received size. The cast
        // gives %u the unsigned int it needs in a variadic call.
        qDebug(line.format, unsigned(ReplySizes[row].size), size);
        break;
    }
    return true;
}

// No length is taken, so this is fit only for a payload that wrongSize has already passed. The
// commands that use it all have a row in the size table.
float floatOf(const uint8_t* pData)
{
    return Le::readF32(pData, 0);
}

// Decibels of an amplitude relative to 1, so ten times the value adds 20 dB: 0.01 gives -40. Zero
// gives minus infinity and a negative value gives NaN, which only ever reach a log line here.
double dBOf(float v)
{
    return 20.0 * std::log10(double(v));
}

// The first four bytes; a shorter payload is taken as zero-padded.
uint32_t counterOf(const uint8_t* pData, uint size)
{
    uint8_t bytes[4] = {};
    // The smaller of the two sizes keeps the copy inside both buffers. A payload of two bytes
    // leaves bytes[2] and bytes[3] at zero, and of a longer one only the first four bytes count.
    std::memcpy(bytes, pData, std::min<size_t>(size, sizeof bytes));
    return Le::readU32(bytes, 0);
}

// The bytes before the first zero byte, all of them if there is none.
QByteArray textOf(const uint8_t* pData, uint size)
{
    const uint8_t* end = std::find(pData, pData + size, uint8_t(0));
    // The bytes are copied and QByteArray adds its own terminator, so constData() can go to %s
    // even when the payload has no zero byte. The four bytes 'A', 'B', 0, 'C' give "AB".
    return QByteArray(reinterpret_cast<const char*>(pData), int(end - pData));
}

// At most the first 64 bytes in hexadecimal, "..." after them when there are more.
QString leadingBytes(const uint8_t* pData, uint size)
{
    constexpr uint Shown = 64;
    // The cut comes before the conversion to hexadecimal, so a large payload costs no more than 64
    // bytes: 128 digits and 63 spaces, 191 characters in all. A payload of 65 bytes gives the same
    // 191 and then the dots.
    const QByteArray bytes(reinterpret_cast<const char*>(pData), int(std::min(size, Shown)));
    return QString::fromLatin1(bytes.toHex(' ')) + (size > Shown ? QStringLiteral(" ...") : QString());
}

// The format receives the index and then the byte, so it needs two integer placeholders in that
// order. It writes one line for each byte and nothing for an empty payload.
void logBytes(const char* format, const uint8_t* pData, uint size)
{
    for (uint i = 0; i < size; ++i)
        qDebug(format, i, unsigned(pData[i]));
}

// A status reply: 0 success, else the unit's code. An empty one carries no status at all and
// is not taken for a success.
void logStatus(const uint8_t* pData, uint size, const char* name, const char* success, const char* failure)
{
    // This test must come before pData[0] is read. The commands that report through here have no
    // row in the size table, so an empty reply does get this far.
    if (size == 0)
        qDebug("UsbProcessMsg-> %s: no status received", name);
    else if (pData[0] == 0)
        qDebug("%s", success);
    else
        qDebug(failure, unsigned(pData[0]));
}

} // namespace

// The payload is read only during the call, and what must outlast it is copied out. Some cases end
// in a modal box (calibration results, the clock question, the erased flash), so the call may not
// return until the user has answered.
void MainWindow::UsbProcessMsg(uint Cmd, uint8_t* pData, uint size)
{
    // This has to stay ahead of the switch. Several cases copy a fixed number of bytes or read
    // pData[0] without looking at size, and rely on this test for it.
    if (wrongSize(Cmd, size))
        return;
    switch (Cmd) {
    case CmdDebug:
        logBytes("UsbProcessMsg-> CmdDebug: pData[%u]: 0x%02hx", pData, size);
        break;
    case CmdFat32Error:
        // No size is laid down for this command, so the empty reply is caught here. The number is
        // read as signed: a byte of 0xFF is logged as -1, not 255.
        if (size == 0)
            qDebug("UsbProcessMsg-> CmdFat32Error: no error number received");
        else
            qDebug("UsbProcessMsg-> CmdFat32Error: %i", int(int8_t(pData[0])));
        break;
    case CmdEraseSector:
        qDebug("UsbProcessMsg-> CmdEraseSector: erased sector number: 0x%08hx",
               uint16_t(counterOf(pData, size)));
        break;
    case CmdGetdBAsample:
    case CmdGetdBCsample:
    case CmdGetdBsample:
    // All four replies carry one float and differ only in how it is logged. A value of 0.01 from
    // CmdGetmVSample is logged as 10 mV and as -40 dBV.
    case CmdGetmVSample: {
        const float v = floatOf(pData);
        if (Cmd == CmdGetdBAsample) {
            qDebug("UsbProcessMsg-> CmdGetdBAsample: %f dBA", dBOf(v));
        } else if (Cmd == CmdGetdBCsample) {
            qDebug("UsbProcessMsg-> CmdGetdBCsample: %f dBC", dBOf(v));
        } else if (Cmd == CmdGetdBsample) {
            qDebug("UsbProcessMsg-> CmdGetdBsample: %f dB", dBOf(v));
            qDebug("UsbProcessMsg-> CmdGetdBsample: %f mV", double(v) * 1000.0);
        } else {
            qDebug("UsbProcessMsg-> CmdGetmVSample: %f mV", double(v) * 1000.0);
            qDebug("UsbProcessMsg-> CmdGetmVSample: %f dBV", dBOf(v));
        }
        break;
    }
    case CmdCalibratePreAmp:
        // The value is logged before it is handed over, because PreAmpCalibrated may hold the call
        // in a message box, and shows none while the window closes. A gain that is not finite or
        // not above zero is logged too, but does not reach the working parameter record.
        qDebug("UsbProcessMsg-> CmdCalibratePreAmp: New Gain %f x", double(floatOf(pData)));
        PreAmpCalibrated(floatOf(pData));
        break;
    case CmdCalibrateMicSens:
        // Only the log shows millivolts. The value handed on stays in volts: 0.012 is logged as 12
        // mV and passed on as 0.012.
        qDebug("UsbProcessMsg-> CmdCalibrateMicSens: New sensitivity %f mV", double(floatOf(pData)) * 1000.0);
        MicSensitivityCalibrated(floatOf(pData));
        break;
    case CmdGetParameters:
        qDebug("UsbProcessMsg-> CmdGetParameters: received size of K7param: %u", size);
        // The record goes over without its length, so the size test at the top is the only guard
        // against a short one.
        TakeParameterRecord(pData);
        break;
    case CmdSetParameters:
        logStatus(pData, size, "CmdSetParameters", "UsbProcessMsg-> CmdSetParameters: Settings succesfull saved!",
                  "UsbProcessMsg-> CmdSetParameters: Settings saving error: , 0x%02hx");
        break;
    case CmdFactoryParameters:
        // This command has a row in the size table, so pData[0] is read without the empty check
        // that logStatus makes. Unlike the other status replies, the outcome is also acted on,
        // through FactoryResetAnswered.
        if (pData[0] == 0)
            qDebug("UsbProcessMsg-> CmdFactoryParameters: succesfull restored");
        else
            qDebug("UsbProcessMsg-> CmdFactoryParameters: error %u", unsigned(pData[0]));
        FactoryResetAnswered(pData[0] == 0);
        break;
    case CmdGetInformation:
        qDebug("UsbProcessMsg-> CmdGetInformation: received size of K7info: %u", size);
        // Both copies come from the same reply and are equal afterwards. An accepted serial number
        // entry then stamps its date into K7infoWork alone. A stamp still waiting there is
        // overwritten when this reply arrives.
        std::memcpy(K7infoWork, pData, K7infoSize);
        std::memcpy(K7infoShadow, pData, K7infoSize);
        // Set only after both copies are filled, and cleared by ConnectSequence, so true means
        // that they hold a record received since the last connect.
        InfoReceived = true;
        break;
    case CmdSetInforMation:
        logStatus(pData, size, "CmdSetInforMation", "UsbProcessMsg-> CmdSetInforMation: Settings succesfull saved!",
                  "UsbProcessMsg-> CmdSetInforMation: Settings saving error: , 0x%02hx");
        break;
    case CmdGetTimeDate:
        ShowDeviceClock(pData);
        break;
    case CmdSetTimeDate:
        logStatus(pData, size, "CmdSetTimeDate", "UsbProcessMsg-> CmdSetTimeDate succesfull changed",
                  "UsbProcessMsg-> CmdSetTimeDate HAL error code: 0x%02hx");
        break;
    // Nothing needs showing, but the case must stay: without it the answer would be logged by
    // default as an unknown command.
    case CmdLedTest:
        break;
    case CmdSwitchPressed:
        qDebug("UsbProcessMsg-> CmdSwitchPressed: switch pressed");
        logBytes("UsbProcessMsg-> pData[%u]: %u", pData, size);
        break;
    case CmdGetSerialNumber: {
        const QByteArray text = textOf(pData, size);
        qDebug("UsbProcessMsg-> CmdGetSerialNumber: %s", text.constData());
        ui->lineEditSerialNumber->setText(QString::fromUtf8(text));
        // The entry field is overwritten along with the display, so a number still being typed is
        // lost. Setting the text from code does not emit editingFinished, so DeviceSerial keeps
        // the entry accepted last.
        ui->lineEditSetSerialNumber->setText(QString::fromUtf8(text));
        break;
    }
    case CmdGetMacAddress: {
        const QByteArray text = textOf(pData, size);
        qDebug("UsbProcessMsg-> CmdGetMacAddress: %s", text.constData());
        ui->lineEditMacAddress->setText(QString::fromUtf8(text));
        break;
    }
    case CmdSetSerialNumber:
        logStatus(pData, size, "CmdSetSerialNumber", "UsbProcessMsg-> CmdSetSerialNumber: Settings succesfull saved!",
                  "UsbProcessMsg-> CmdSetSerialNumber: Settings saving error: , 0x%02hx");
        break;
    case CmdGetMicSerialNumber: {
        const QByteArray text = textOf(pData, size);
        qDebug("UsbProcessMsg-> CmdGetMicSerialNumber: %s", text.constData());
        ui->lineEditSerialNumberMic->setText(QString::fromUtf8(text));
        ui->lineEditSetSerialNumberMic->setText(QString::fromUtf8(text));
        break;
    }
    case CmdSetMicSerialNumber:
        logStatus(pData, size, "CmdSetMicSerialNumber",
                  "UsbProcessMsg-> CmdSetMicSerialNumber: Settings succesfull saved!",
                  "UsbProcessMsg-> CmdSetMicSerialNumber: Settings saving error: , 0x%02hx");
        break;
    case CmdGetEthParameters:
        // The record is copied first and the four fields are filled from the copy, so what is
        // shown and what is kept agree.
        std::memcpy(NetworkData, pData, NetworkRecordSize);
        ui->lineEditIpAddress->setText(NetworkRecord::toText(NetworkRecord::ipAddress(NetworkData)));
        ui->lineEditGatewayAddress->setText(NetworkRecord::toText(NetworkRecord::gateway(NetworkData)));
        ui->lineEditSubnet->setText(NetworkRecord::toText(NetworkRecord::subnetMask(NetworkData)));
        ui->lineEditDNS->setText(NetworkRecord::toText(NetworkRecord::dnsServer(NetworkData)));
        break;
    case CmdGetLiveValues:
        // Before the parameter record (and between a write and its read-back) the live page
        // would show units the controls do not know yet.
        if (!ParamsReceived())
            break;
        // ShowLiveValues gets no argument, so the new values must be stored before it is called. A
        // reply dropped by the check above leaves the earlier values in place.
        std::memcpy(LiveValues, pData, LiveDataSize);
        ShowLiveValues();
        break;
    case CmdEnableLiveMode:
        qDebug("UsbProcessMsg-> CmdEnableLiveMode: LivedMode enabled");
        break;
    case CmdDisableLiveMode:
        qDebug("UsbProcessMsg-> CmdDisableLiveMode: LivedMode disabled");
        break;
    case CmdFat32Dir:
        // The temporary from textOf lives until the end of this statement, which is long enough
        // for qDebug. Keeping its constData() in a variable for a later line would leave a
        // dangling pointer.
        qDebug("UsbProcessMsg-> CmdFat32Dir: %s", textOf(pData, size).constData());
        break;
    case CmdFat32Deleted:
        qDebug("UsbProcessMsg-> CmdFat32Deleted: %s", textOf(pData, size).constData());
        break;
    case CmdGraphLegend: {
        std::array<uint8_t, GraphLegendSize> legend;
        std::copy_n(pData, legend.size(), legend.begin());
        // The array is gone when this case ends, so the pointer is good only for the duration of
        // the call. The same holds for the samples below.
        ui->customPlot->SetLegend(legend.data());
        qDebug("UsbProcessMsg-> CmdGraphLegend: length received: %u", size);
        break;
    }
    case CmdGraphSamples: {
        std::array<uint8_t, GraphSamplesSize> samples;
        std::copy_n(pData, samples.size(), samples.begin());
        ui->customPlot->SetSamples(samples.data());
        qDebug("UsbProcessMsg-> CmdGraphSamples: hour: %u", unsigned(GraphSamplesData::hour(samples.data())));
        break;
    }
    // The sample replies ask for no repaint themselves. The plot is redrawn here once, after the
    // series, and only then is the export offered.
    case CmdGraphEnd:
        ui->pushButtonExportGraph->setEnabled(true);
        ui->customPlot->replot();
        break;
    case CmdGetPreAmpGain:
        qDebug("UsbProcessMsg-> CmdGetPreAmpGain: %f", double(floatOf(pData)));
        break;
    case CmdGetMicSens:
        qDebug("UsbProcessMsg-> CmdGetMicSens: %f mV", double(floatOf(pData)) * 1000.0);
        break;
    case CmdCreateSampleFile:
        qDebug("UsbProcessMsg-> CmdCreateSampleFile: New sample files saved, total sd card sectors (512 bytes): %u",
               counterOf(pData, size));
        break;
    case CmdResetSampleCntr:
        qDebug("UsbProcessMsg-> CmdResetSampleCntr: flash erased!");
        // The box is modal and would hold up the closing of the window until someone answered it,
        // so only the log line remains then.
        if (!ClosingWriteBack)
            QMessageBox::information(this, tr("Flash Erased"),
                                     tr("Data in spi flash is deleted") + QStringLiteral("."), QMessageBox::Ok);
        break;
    case CmdGetSamplesSectorCount:
        qDebug("UsbProcessMsg-> CmdGetSamplesSectorCount: Total samples: %u", counterOf(pData, size));
        break;
    case CmdGetCurSampleNo:
        logBytes("UsbProcessMsg-> CmdGetCurSampleNo: pData[%u]: 0x%02hx", pData, size);
        break;
    case CmdGetSampleFile:
        // Two kinds of reply pass the size test for this command, and the length tells them apart:
        // ByteCountReplySize means a byte count, any other accepted length an error code in the
        // first byte.
        if (size == ByteCountReplySize)
            qDebug("UsbProcessMsg-> CmdGetSampleFile: number of bytes read: %u", Le::readU32(pData, 0));
        else
            qDebug("UsbProcessMsg-> CmdGetSampleFile: error code: %u", unsigned(pData[0]));
        break;
    case CmdGetSampleToDay:
        if (size == ByteCountReplySize) {
            // Only a reply with a byte count enables the export. An error code leaves the button
            // as it was.
            ui->pushButtonExportGraph->setEnabled(true);
            qDebug("UsbProcessMsg-> CmdGetSampleToDay: number of bytes read: %u", Le::readU32(pData, 0));
        } else {
            qDebug("UsbProcessMsg-> CmdGetSampleToDay: error code: %u", unsigned(pData[0]));
        }
        break;
    case cmdINFO_BOOT:
        qDebug("UsbProcessMsg-> cmdINFO_BOOT size: %u", size);
        // This command and cmdINFO_APP have no row in the size table, so DecodeInfo is given the
        // length and has to deal with any value of it, zero included.
        ui->lineEditBlValue->setText(cBootloader::DecodeInfo(pData, size));
        break;
    case cmdINFO_APP:
        qDebug("UsbProcessMsg-> cmdINFO_APP size: %u", size);
        ui->lineEditAppValue->setText(cBootloader::DecodeInfo(pData, size));
        break;
    // An empty message of an unknown command leaves no trace: the size is tested first, so Admit
    // is not even asked about it.
    default:
        // One line, not one a byte: a faulty unit may stream these.
        if (size > 0 && UnknownMessageLog.Admit("UsbProcessMsg-> default: %u more messages of unknown commands left out"))
            qDebug("UsbProcessMsg-> default: command %u, %u bytes: %s", Cmd, size, qPrintable(leadingBytes(pData, size)));
        break;
    }
}

// All state of the previous connection is reset before the first request goes out, so that no
// answer of the new unit is judged by it. A new member that tracks replies or edits for one unit
// belongs in this block too.
void MainWindow::ConnectSequence()
{
    // What was changed with the unit before is not this unit's.
    ParamIntake = Intake::AwaitingRecord;
    UserChanges.clear();
    ChangesBeforeReset.clear();
    ResetCarriedOut = false;
    ResetRecordAsked = false;
    RecordsDueFromBeforeReset = 0;
    // K7infoWork and K7infoShadow are not cleared and hold their old bytes until CmdGetInformation
    // is answered. This flag alone tells that they are not yet this unit's.
    InfoReceived = false;
    ParamsWaitCalls = 0;
    InfoWaitCalls = 0;
    // One request at a time: the parameter record is decoded before any other answer, and live
    // values (sent only once live mode is on) find it there.
    Application->SendMsg(CmdGetParameters, nullptr, 0, true);
    Application->SendMsg(CmdGetInformation, nullptr, 0, true);
    Application->SendMsg(cmdINFO_APP, nullptr, 0, true);
    Application->SendMsg(cmdINFO_BOOT, nullptr, 0, true);
    Application->SendMsg(CmdGetSerialNumber, nullptr, 0, true);
    Application->SendMsg(CmdGetMicSerialNumber, nullptr, 0, false);
    Application->SendMsg(CmdEnableLiveMode, nullptr, 0, true);
    Application->SendMsg(CmdGetMacAddress, nullptr, 0, true);
    // A changed date asks for today's history, after the requests above.
    ui->dateEditSampleDate->showToday();
}
