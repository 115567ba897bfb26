#include "link/cbootloader.h"

#include "link/chidlibrary.h"
#include "link/firmwareimage.h"
#include "link/polltimer.h"
#include "protocol/bootloadercommands.h"
#include "protocol/bytes.h"
#include "protocol/records.h"
#include "protocol/usbpacket.h"

#include <QMessageBox>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <hidapi.h>

using namespace BootloaderCommand;

namespace {

const char* stepName(uint8_t command)
{
    switch (command) {
    case cmdSYNC: return "cmdSYNC";
    case cmdINFO_BOOT: return "cmdINFO_BOOT";
    case cmdINFO_APP: return "cmdINFO_APP";
    case cmdSTATUS: return "cmdSTATUS";
    case cmdCHECKSUM: return "cmdCHECKSUM";
    case cmdWRITE: return "cmdWRITE";
    case cmdERASE: return "cmdERASE";
    default: return "command";
    }
}

// Modal, without parent: the link waits in it while the rest of the program goes on.
void endBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, cBootloader::tr("Update finised"), text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

QString failureTail()
{
    return ". " + cBootloader::tr("Try again please") + "..\n"
           + cBootloader::tr("Do not switch off power during update") + "!";
}

bool allErased(const uint8_t* data, uint32_t length)
{
    return std::all_of(data, data + length, [](uint8_t b) { return b == 0xFF; });
}

} // namespace

cBootloader::cBootloader(QObject* parent)
    : QObject(parent)
{
    cHidLibrary::Acquire();
    connect(&m_pollTimer, &QTimer::timeout, this, &cBootloader::TimeOut);
}

cBootloader::~cBootloader()
{
    if (m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
    cHidLibrary::Release();
}

void cBootloader::setPollUsbEnabled(bool enabled)
{
    m_pollUsbEnabled = enabled;
    if (enabled) {
        PollTimer::poll(m_pollTimer, PollIntervalMs);
        m_pollTimer.start();
    } else {
        m_pollTimer.stop();
    }
}

bool cBootloader::OpenFile(const QString& fileName)
{
    const bool ok = FirmwareImage::OpenFile(m_reader, fileName, m_imageChecksum, &m_refusal);
    // Also after a refusal: the reader has dropped the old image, so no chunk of it may stay pending.
    m_lastErasedSector = FirmwareImage::NoSector;
    m_chunkBytesLeft = 0;
    m_chunkData = nullptr;
    m_bytesDone = 0;
    return ok;
}

void cBootloader::PatchStartStub(uint32_t applicationAddress)
{
    FirmwareImage::PatchStartStub(m_reader, applicationAddress);
}

void cBootloader::PatchVectorTable()
{
    FirmwareImage::PatchVectorTable(m_reader);
}

int32_t cBootloader::FlashSector(uint32_t address)
{
    return FirmwareImage::FlashSector(address);
}

void cBootloader::StartUpdate()
{
    m_verified = false;
    m_startRequest = true;
    m_updateRunning = true;
    m_errorCount = 0;
    m_awaitedCommand = 0;
    m_abandonedCommand = 0;
    m_restartWaitMs = 0;
    emit UpdateStarted();
}

void cBootloader::TimeOut()
{
    if (!m_device) {
        if (m_startRequest)
            m_restartWaitMs += m_pollTimer.interval();
        UsbRescan();
        if (!m_device && m_startRequest && m_updateRunning && m_restartWaitMs >= RestartTimeoutMs)
            RestartTimeOutEnd();
        return;
    }
    if (m_startRequest) {
        m_startRequest = false;
        SendStep(cmdINFO_BOOT);
    }
    UsbRead();
    CheckReplyTimeOut();
}

void cBootloader::UsbRescan()
{
    hid_device_info* list = hid_enumerate(VendorId, ProductId);
    const wchar_t* serial = m_listingLog.Log(list);

    if (!serial || !*serial) {
        PollTimer::rescan(m_pollTimer, RescanIntervalMs);
    } else {
        // The serial number points into the list, so the list lives until the open is done.
        m_device = hid_open(VendorId, ProductId, serial);
        if (!m_device) {
            if (m_listingLog.Unopenable(list))
                qDebug("UsbRescan-> bootloader device found, but it cannot be opened!");
            PollTimer::rescan(m_pollTimer, RescanIntervalMs);
        } else {
            hid_set_nonblocking(m_device, 1);
            qDebug("UsbRescan-> bootloader device connected!");
            if (!m_connected) {
                m_connected = true;
                emit IsConnected(true);
            }
            PollTimer::poll(m_pollTimer, PollIntervalMs);
            hid_free_enumeration(list);
            return;
        }
    }

    if (m_connected) {
        m_connected = false;
        emit IsConnected(false);
    }
    hid_free_enumeration(list);
}

int cBootloader::UsbWrite(uint8_t command, uint32_t argument1, uint32_t argument2, const uint8_t* data,
                          uint32_t length)
{
    if (!m_device)
        return -1;

    uint8_t report[UsbPacket::ReportSize] = {};
    if (command == DataFrame) {
        // A short frame is completed with erased bytes, which programming leaves as they are.
        std::memset(report + 1, 0xFF, DataFrameSize);
        if (data)
            std::memcpy(report + 1, data, std::min<size_t>(length, DataFrameSize));
    } else {
        report[1 + UsbPacket::MarkerOffset] = UsbPacket::Marker;
        report[1 + UsbPacket::CommandOffset] = command;
        report[1 + UsbPacket::SequenceOffset] = FrameSequence;
        report[1 + UsbPacket::LengthOffset] = ArgumentsLength;
        Le::writeU32(report, 1 + Argument1Offset, argument1);
        Le::writeU32(report, 1 + Argument2Offset, argument2);
    }

    if (hid_write(m_device, report, sizeof report) < 0) {
        UsbDisableOnError();
        return -1;
    }
    return 0;
}

void cBootloader::UsbDisableOnError()
{
    if (m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
    m_connected = false;
    m_updateRunning = false;
    m_awaitedCommand = 0;
    qDebug("UsbDisableOnError-> bootloader device disconnected!");
    emit IsConnected(false);
}

int cBootloader::UsbRead()
{
    if (!m_device)
        return -1;

    // Cleared first, so that the fields a short report leaves out read as zero.
    uint8_t reply[UsbPacket::ReportSize] = {};
    const int got = hid_read(m_device, reply, sizeof reply);
    if (got < 0) {
        UsbDisableOnError();
        return 0;
    }
    if (got == 0)
        return 0;

    const uint8_t command = reply[UsbPacket::CommandOffset];
    if (command < cmdSYNC || command > cmdERASE || command == cmdUNUSED)
        return 0;
    if (m_abandonedCommand && command == m_abandonedCommand) {
        // The update already ended when this step timed out; going on now would program behind
        // the user's back.
        qDebug("UsbRead-> late reply to %s ignored", stepName(command));
        m_abandonedCommand = 0;
        return 0;
    }
    m_awaitedCommand = 0;

    switch (command) {
    case cmdSYNC:
        ProgrammingStep();
        break;
    case cmdINFO_BOOT:
        emit BootloaderInfo(DecodeInfo(reply + InfoOffset, reply[InfoLengthOffset]));
        SendStep(cmdINFO_APP);
        break;
    case cmdINFO_APP:
        emit ApplicationInfo(DecodeInfo(reply + InfoOffset, reply[InfoLengthOffset]));
        SendStep(cmdSTATUS);
        break;
    case cmdSTATUS:
        if (m_verified)
            SuccessEnd();
        else
            SendStep(cmdSYNC);
        break;
    case cmdCHECKSUM: {
        const uint32_t unitChecksum = Le::readU32(reply, ChecksumOffset);
        if (unitChecksum == m_imageChecksum) {
            SendStep(cmdINFO_APP);
            m_verified = true;
            m_updateRunning = false;
        } else {
            ChecksumFailureEnd(unitChecksum);
        }
        break;
    }
    case cmdWRITE:
    case cmdERASE:
        m_errorCount += reply[StatusOffset];
        SendStep(cmdSYNC);
        break;
    default:
        break;
    }
    return 0;
}

void cBootloader::SendStep(uint8_t command, uint32_t argument1, uint32_t argument2)
{
    // Set before the write: a write error clears it again together with the device.
    m_awaitedCommand = command;
    m_waitTicks = 0;
    UsbWrite(command, argument1, argument2, nullptr, 0);
}

int cBootloader::Progress() const
{
    return int(uint64_t(m_bytesDone) * 100 / FirmwareImage::ApplicationSize);
}

void cBootloader::ProgrammingStep()
{
    if (m_chunkBytesLeft == 0)
        m_chunkBytesLeft = m_reader.GetNextPage(m_chunkAddress, m_chunkData, true);
    if (m_chunkBytesLeft == 0) {
        if (m_errorCount > 0)
            EraseWriteFailureEnd();
        else
            SendStep(cmdCHECKSUM);
        return;
    }

    // The whole chunk must lie in one sector of the application area: the bootloader never
    // answers for sector 11 or beyond the flash, and a chunk that crossed into a sector not yet
    // erased would be wiped again by that sector's erase.
    const int32_t sector = FlashSector(m_chunkAddress);
    const uint64_t last = uint64_t(m_chunkAddress) + m_chunkBytesLeft - 1;
    if (sector == FirmwareImage::NoSector || sector == FirmwareImage::BootloaderSector
        || last > 0xFFFFFFFFu || FlashSector(uint32_t(last)) != sector) {
        ChunkOutsideEnd();
        return;
    }

    if (sector != m_lastErasedSector) {
        m_lastErasedSector = sector;
        SendStep(cmdERASE, 0, uint32_t(sector));
        return;
    }

    if (allErased(m_chunkData, m_chunkBytesLeft)) {
        m_bytesDone += m_chunkBytesLeft;
        m_chunkBytesLeft = 0;
        emit setProgressBar(Progress());
        SendStep(cmdSYNC);
        return;
    }

    WriteChunk();
}

void cBootloader::WriteChunk()
{
    SendStep(cmdWRITE, m_chunkAddress & FirmwareImage::FlashOffsetMask, m_chunkBytesLeft);
    // The frames go out back to back; the unit answers cmdWRITE once it has taken them all.
    while (m_chunkBytesLeft > 0) {
        const uint32_t n = std::min<uint32_t>(m_chunkBytesLeft, DataFrameSize);
        // Never read beyond the chunk: UsbWrite completes a short last frame with 0xFF.
        if (UsbWrite(DataFrame, 0, 0, m_chunkData, n) < 0)
            return; // device gone: the progress keeps what really went out
        // The address moves with the data, so that a chunk taken up again goes to its place.
        m_chunkAddress += n;
        m_chunkData += n;
        m_chunkBytesLeft -= n;
        m_bytesDone += n;
        emit setProgressBar(Progress());
    }
}

void cBootloader::CheckReplyTimeOut()
{
    // Only a running update waits; after the checksum matched it still waits for the version
    // and the status.
    if (!m_device || !m_awaitedCommand || !(m_updateRunning || m_verified))
        return;
    if (++m_waitTicks >= ReplyTimeoutTicks)
        ReplyTimeOutEnd();
}

void cBootloader::SuccessEnd()
{
    endBox(QMessageBox::Warning, tr("Update succesfull, new application is started") + "....");
    emit setProgressBar(0);
    emit UpdateFinished();
    UsbWrite(cmdSTART_APP, 0, 0, nullptr, 0);
}

void cBootloader::EraseWriteFailureEnd()
{
    endBox(QMessageBox::Critical, tr("Update failed") + ", " + tr("flash erase/write error(s) detected")
                                      + failureTail());
    qCritical("UsbRead->cmdSYNC flash erase/write errors detected: %u", m_errorCount);
    emit setProgressBar(0);
    m_updateRunning = false;
    emit UpdateFinished();
}

void cBootloader::ChecksumFailureEnd(uint32_t unitChecksum)
{
    endBox(QMessageBox::Critical, tr("Update failed, checksum fault detected") + failureTail());
    emit setProgressBar(0);
    qCritical("UsbRead->cmdCHECKSUM calculated checksum: 0x%08x, programmed checksum: 0x%08x",
              m_imageChecksum, unitChecksum);
    m_updateRunning = false;
    emit UpdateFinished();
}

void cBootloader::ChunkOutsideEnd()
{
    // Nothing of this chunk is sent, so no reply is waited for; the chunk stays pending, so a
    // stray cmdSYNC reply cannot skip it and program what follows.
    endBox(QMessageBox::Critical, tr("Update failed") + ", " + tr("flash erase/write error(s) detected")
                                      + failureTail());
    qCritical("UsbRead->cmdSYNC chunk at 0x%08x of %u bytes lies outside sectors 0 to 10, not written",
              m_chunkAddress, m_chunkBytesLeft);
    emit setProgressBar(0);
    m_updateRunning = false;
    emit UpdateFinished();
}

void cBootloader::ReplyTimeOutEnd()
{
    const uint8_t step = m_awaitedCommand;
    m_abandonedCommand = step;
    m_awaitedCommand = 0;
    m_verified = false;
    endBox(QMessageBox::Critical, tr("Update failed") + ", " + tr("the unit did not answer") + failureTail());
    qCritical("TimeOut-> no reply to %s within %d s, update given up", stepName(step),
              ReplyTimeoutTicks * PollIntervalMs / 1000);
    emit setProgressBar(0);
    m_updateRunning = false;
    emit UpdateFinished();
}

void cBootloader::RestartTimeOutEnd()
{
    // Cleared first: a bootloader that turns up after all must not start programming by itself.
    m_startRequest = false;
    m_updateRunning = false;
    endBox(QMessageBox::Critical, tr("Update failed") + ", " + tr("the unit did not restart into its bootloader")
                                      + failureTail());
    qCritical("TimeOut-> no bootloader within %d s of the restart request, update given up",
              RestartTimeoutMs / 1000);
    emit setProgressBar(0);
    emit UpdateFinished();
}

QString cBootloader::DecodeInfo(const uint8_t* data, uint length)
{
    if (length != FirmwareInfoSize || !data)
        return QStringLiteral(" invalid length received!");

    const QString id = QString::fromUtf8(reinterpret_cast<const char*>(data) + FirmwareInfo::IdentificationOffset,
                                         int(FirmwareInfo::IdentificationSize));
    const uint16_t versionWord = FirmwareInfo::version(data);
    const uint16_t dateWord = FirmwareInfo::buildDate(data);
    const QString version = QString::number(FirmwareInfo::versionMajor(versionWord)) + "."
                            + QStringLiteral("%1").arg(FirmwareInfo::versionMinor(versionWord), 2, 10, QLatin1Char('0'));
    const QString date = QStringLiteral("%1/%2/%3")
                             .arg(FirmwareInfo::buildDay(dateWord), 2, 10, QLatin1Char('0'))
                             .arg(FirmwareInfo::buildMonth(dateWord), 2, 10, QLatin1Char('0'))
                             .arg(FirmwareInfo::buildYear(dateWord));

    qDebug(" ID           : %s", qUtf8Printable(id));
    qDebug(" Build state  : %s", qUtf8Printable(version));
    qDebug(" Build date   : %s", qUtf8Printable(date));
    return version + " build at: " + date;
}
