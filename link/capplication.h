#pragma once
// The USB HID link to the unit while it runs its application firmware: finds and opens the unit,
// cuts messages into packets, sends them one at a time (the next only once the unit has
// acknowledged or answered the previous one) and joins incoming packets into messages.
// Driven by its own poll timer in the GUI thread; nothing blocks.

#include "link/chidlibrary.h"
#include "link/cloglimiter.h"
#include "protocol/usbpacket.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>

struct hid_device_;
typedef struct hid_device_ hid_device;

class cApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool PollUsbEnabled READ PollUsbEnabled WRITE setPollUsbEnabled)
    Q_PROPERTY(bool Connected READ Connected)

public:
    static constexpr uint16_t VendorId = 0x0483;
    static constexpr uint16_t ProductId = 0x0002;
    static constexpr int PollIntervalMs = 10;
    static constexpr int RescanIntervalMs = 1000;
    static constexpr int RingSlots = 100;
    // How long a packet may stay unacknowledged and unanswered before the queue goes on without
    // it, counted in poll ticks: longer than the unit's slowest answers (the calibrations, the
    // factory reset, the flash erase, the history files), and so for every command not known to
    // be answered at once. Reading a record, the clock or the unit's identity is: a unit that
    // loses such an answer and does not acknowledge the request must not hold the clock requests
    // and the writes behind it for long. A late answer is still taken whenever it comes.
    static constexpr int ReplyTimeoutMs = 10000;
    static constexpr int ReplyTimeoutTicks = ReplyTimeoutMs / PollIntervalMs;
    static constexpr int QuickReplyTimeoutMs = 2000;
    static constexpr int QuickReplyTimeoutTicks = QuickReplyTimeoutMs / PollIntervalMs;
    static int ReplyTimeoutTicksFor(uint8_t cmd);
    // Open ticks per TimeOutInterval_100ms.
    static constexpr int PeriodicTicks = 5;

    explicit cApplication(QObject* parent = nullptr);
    ~cApplication() override;

    bool PollUsbEnabled() const { return m_pollUsbEnabled; }
    void setPollUsbEnabled(bool enabled);
    bool Connected() const { return m_connected; }
    int PollInterval() const { return m_pollTimer.interval(); }
    Qt::TimerType PollTimerType() const { return m_pollTimer.timerType(); }

    // Queues one message; the device is not touched here. expectReply: the queue waits after the
    // last packet for a message of the same command, otherwise only for the acknowledgement.
    // False when nothing was queued (refused, or no room for all of its packets).
    bool SendMsg(uint8_t cmd, const uint8_t* data, int size, bool expectReply);
    // Free room in the send ring, in packets, and the packets a message of size bytes takes.
    int FreePackets() const;
    static int PacketsFor(int size);
    // A packet of this command waits in the ring, not yet written.
    bool IsQueued(uint8_t cmd) const;
    // Queued, or written and neither acknowledged nor answered yet.
    bool IsOutstanding(uint8_t cmd) const;
    // The messages of this command whose answer is still awaited: queued, or written and waiting.
    int RepliesDue(uint8_t cmd) const;
    // Messages of this command given up on whose answer may still come: a unit that answers
    // late. Each is forgotten when an answer of the command comes that nothing waits for, or
    // once the longest reply time (10 s) has passed since it was written.
    int LateRepliesDue(uint8_t cmd) const;

signals:
    void IsConnected(bool Connected);
    // pData points into the receive buffer and is valid only until the slot returns.
    void MsgReceived(uint Cmd, uint8_t* pData, uint size);
    void TimeOutInterval_100ms();

private slots:
    void TimeOut();

private:
    void UsbRescan();
    int UsbRead();
    int UsbWrite();
    void UsbDisableOnError();
    int QueuedPackets() const;
    void AbandonMessage();

    QTimer m_pollTimer;
    bool m_pollUsbEnabled = false;
    bool m_connected = false;
    hid_device* m_device = nullptr;

    uint8_t m_ring[RingSlots][UsbPacket::ReportSize] = {};
    bool m_ringReplyExpected[RingSlots] = {};
    int m_readIndex = 0;
    int m_writeIndex = 0;

    bool m_waiting = false;
    bool m_inFlightReplyExpected = false;
    uint8_t m_inFlightCmd = 0;
    int m_waitTicks = 0;

    uint8_t m_rxBuffer[UsbPacket::MaxMessage] = {};
    int m_rxLength = 0;
    uint8_t m_rxCmd = 0;
    // Sequence of the message being joined; 0 packets: none open, so a stray continuation packet
    // cannot be stitched onto a message that has already been delivered.
    int m_rxCount = 0;
    int m_rxNumber = 0;

    cHidListingLog m_listingLog;
    // A unit sending broken sequences would otherwise log a line for every packet.
    cLogLimiter m_outOfSequenceLog;

    int m_tickCounter = 0; // ticks since the last periodic call: each link paces its own

    struct GivenUp {
        uint8_t cmd;
        long sent; // the tick it was written
    };
    std::deque<GivenUp> m_givenUp; // in the order given up
    long m_ticks = 0;
};
