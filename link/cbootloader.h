#pragma once
// The USB HID link to the unit while it runs its bootloader, and the firmware update run over it:
// versions, erase, write, checksum, start of the new application. Driven by its own poll timer in
// the GUI thread; one reply is acted on per tick, by its command code.

#include "link/chidlibrary.h"
#include "link/cintelhex.h"
#include "link/firmwareimage.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

struct hid_device_;
typedef struct hid_device_ hid_device;

class cBootloader : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool PollUsbEnabled READ PollUsbEnabled WRITE setPollUsbEnabled)
    Q_PROPERTY(bool Connected READ Connected)
    Q_PROPERTY(bool UpdateRunning READ UpdateRunning)

public:
    static constexpr uint16_t VendorId = 0x16D0;
    static constexpr uint16_t ProductId = 0x0E9A;
    static constexpr int PollIntervalMs = 10;
    static constexpr int RescanIntervalMs = 1000;
    // Poll ticks a step of an update may wait for its reply: 10 s at 10 ms. The slowest step, the
    // erase of a 128 KiB sector, takes up to 4 s on this class of flash.
    static constexpr int ReplyTimeoutTicks = 1000;
    // How long an update waits for the bootloader after the unit was told to restart into it: far
    // longer than a restart and the new enumeration take.
    static constexpr int RestartTimeoutMs = 30000;

    explicit cBootloader(QObject* parent = nullptr);
    ~cBootloader() override;

    bool PollUsbEnabled() const { return m_pollUsbEnabled; }
    void setPollUsbEnabled(bool enabled);
    bool Connected() const { return m_connected; }
    bool UpdateRunning() const { return m_updateRunning; }
    int PollInterval() const { return m_pollTimer.interval(); }
    Qt::TimerType PollTimerType() const { return m_pollTimer.timerType(); }

    // Reads and prepares the firmware file; false (nothing to send) when it cannot be flashed.
    bool OpenFile(const QString& fileName);
    // Why the last OpenFile returned false (kind None after a success), for the user's message.
    const FirmwareImage::Refusal& LastRefusal() const { return m_refusal; }
    void PatchStartStub(uint32_t applicationAddress);
    void PatchVectorTable();
    static int32_t FlashSector(uint32_t address);

    // The image from the last OpenFile is sent once the bootloader device is open.
    void StartUpdate();

    // Command 0 writes a data frame of the 64 bytes at data; any other command a command frame
    // with the two arguments. -1 when no device is open or the write failed.
    int UsbWrite(uint8_t command, uint32_t argument1, uint32_t argument2, const uint8_t* data,
                 uint32_t length);

    // Display text of a version record: "1.03 build at: 08/03/2022".
    static QString DecodeInfo(const uint8_t* data, uint length);

signals:
    void setProgressBar(int newValue);
    void IsConnected(bool Connected);
    void BootloaderInfo(QString Info);
    void ApplicationInfo(QString Info);
    void UpdateStarted();
    void UpdateFinished();

protected:
    // The image as it will be sent.
    cIntelHex& Reader() { return m_reader; }

private slots:
    void TimeOut();

private:
    void UsbRescan();
    int UsbRead();
    void UsbDisableOnError();

    // A command of the sequence, whose reply the update then waits for.
    void SendStep(uint8_t command, uint32_t argument1 = 0, uint32_t argument2 = 0);
    void ProgrammingStep();
    void WriteChunk();
    int Progress() const;
    void CheckReplyTimeOut();

    void SuccessEnd();
    void EraseWriteFailureEnd();
    void ChecksumFailureEnd(uint32_t unitChecksum);
    void ChunkOutsideEnd();
    void ReplyTimeOutEnd();
    void RestartTimeOutEnd();

    cIntelHex m_reader;
    QTimer m_pollTimer;
    bool m_pollUsbEnabled = false;
    bool m_connected = false;
    hid_device* m_device = nullptr;

    uint32_t m_chunkAddress = 0;
    const uint8_t* m_chunkData = nullptr;
    int32_t m_lastErasedSector = -1;
    uint32_t m_chunkBytesLeft = 0;
    uint32_t m_bytesDone = 0;
    uint32_t m_imageChecksum = 0;
    FirmwareImage::Refusal m_refusal;
    bool m_verified = false;
    bool m_startRequest = false;
    bool m_updateRunning = false;
    uint32_t m_errorCount = 0;

    // The command whose reply the update waits for (0: none) and the ticks waited so far.
    uint8_t m_awaitedCommand = 0;
    int m_waitTicks = 0;
    // A step given up after its time-out: its reply, should it still come, must not go on.
    uint8_t m_abandonedCommand = 0;

    // Time spent waiting for the bootloader to appear, in the poll intervals that passed.
    int m_restartWaitMs = 0;

    cHidListingLog m_listingLog;
};
