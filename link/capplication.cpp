/*
 * Turns queued messages into HID reports and incoming reports back into messages, all from one
 * poll timer. SendMsg only fills the ring. TimeOut looks for the unit while no device is open, and
 * otherwise reads first and then writes at most one packet. Reading and writing meet in the
 * in-flight state: UsbWrite sets m_waiting, an acknowledgement, an answer or a timeout clears it,
 * and until then the ring stands still. A read or write error closes the device and empties the
 * ring, after which the next tick searches again.
 */
#include "link/capplication.h"

#include "link/chidlibrary.h"
#include "link/polltimer.h"
#include "protocol/commands.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <hidapi.h>

using namespace UsbPacket;

cApplication::cApplication(QObject* parent)
    : QObject(parent)
{
    cHidLibrary::Acquire();
    connect(&m_pollTimer, &QTimer::timeout, this, &cApplication::TimeOut);
}

cApplication::~cApplication()
{
    if (m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
    cHidLibrary::Release();
}

void cApplication::setPollUsbEnabled(bool enabled)
{
    // Stopping the timer keeps the device open and the ring filled. Reply timeouts are counted in
    // ticks, so they stand still too and go on when polling resumes.
    m_pollUsbEnabled = enabled;
    if (enabled) {
        PollTimer::poll(m_pollTimer, PollIntervalMs);
        m_pollTimer.start();
    } else {
        m_pollTimer.stop();
    }
}

int cApplication::QueuedPackets() const
{
    // RingSlots is added before the remainder because the write index may have wrapped: write 3
    // and read 98 give (3 - 98 + 100) % 100 = 5 packets.
    return (m_writeIndex - m_readIndex + RingSlots) % RingSlots;
}

int cApplication::FreePackets() const
{
    // One slot always stays free, so that a full ring is not taken for an empty one.
    return RingSlots - 1 - QueuedPackets();
}

int cApplication::PacketsFor(int size)
{
    // Rounds up, so one byte more than PayloadSize takes two packets. An empty message still takes
    // one, which carries the command alone.
    return size <= 0 ? 1 : (size + int(PayloadSize) - 1) / int(PayloadSize);
}

int cApplication::ReplyTimeoutTicksFor(uint8_t cmd)
{
    switch (cmd) {
    case CmdGetParameters:
    case CmdGetInformation:
    case CmdGetTimeDate:
    case CmdGetSerialNumber:
    case CmdGetMacAddress:
    case CmdGetMicSerialNumber:
    case cmdINFO_BOOT:
    case cmdINFO_APP:
        return QuickReplyTimeoutTicks;
    default:
        return ReplyTimeoutTicks;
    }
}

bool cApplication::IsQueued(uint8_t cmd) const
{
    for (int i = m_readIndex; i != m_writeIndex; i = (i + 1) % RingSlots)
        if (m_ring[i][1 + CommandOffset] == cmd)
            return true;
    return false;
}

bool cApplication::IsOutstanding(uint8_t cmd) const
{
    // m_inFlightCmd keeps its value after the wait has ended, so it counts only together with
    // m_waiting.
    return (m_waiting && m_inFlightCmd == cmd) || IsQueued(cmd);
}

int cApplication::LateRepliesDue(uint8_t cmd) const
{
    return int(std::count_if(m_givenUp.begin(), m_givenUp.end(), [cmd](const GivenUp& g) { return g.cmd == cmd; }));
}

int cApplication::RepliesDue(uint8_t cmd) const
{
    int due = m_waiting && m_inFlightCmd == cmd ? 1 : 0;
    // The last packet of a message carries whether it expects a reply: one count per message.
    for (int i = m_readIndex; i != m_writeIndex; i = (i + 1) % RingSlots)
        if (m_ring[i][1 + CommandOffset] == cmd && m_ringReplyExpected[i])
            ++due;
    return due;
}

bool cApplication::SendMsg(uint8_t cmd, const uint8_t* data, int size, bool expectReply)
{
    if (size < 0)
        return false;
    if (size > int(MaxMessage) || (size > 0 && !data)) {
        qDebug("SendMsg-> message %u of %d bytes refused!", unsigned(cmd), size);
        return false;
    }
    const int packets = PacketsFor(size);
    // Checked for the whole message before the first slot is filled, so a message never enters the
    // ring in part. An empty ring takes 99 packets.
    if (packets > FreePackets()) {
        qDebug("SendMsg-> send queue full, message %u dropped!", unsigned(cmd));
        return false;
    }

    int offset = 0;
    for (int k = 1; k <= packets; ++k) {
        uint8_t* slot = m_ring[m_writeIndex];
        std::memset(slot, 0, ReportSize);
        const int length = std::min(size - offset, int(PayloadSize));
        // hidapi takes the report number from the first byte, 0 for a device without numbered
        // reports. The packet itself therefore starts at slot + 1, while packets read in UsbRead
        // start at 0.
        slot[0] = 0x00;
        slot[1 + MarkerOffset] = Marker;
        slot[1 + CommandOffset] = cmd;
        slot[1 + SequenceOffset] = sequence(packets, k);
        slot[1 + LengthOffset] = uint8_t(length);
        if (length > 0)
            std::memcpy(slot + 1 + PayloadOffset, data + offset, size_t(length));
        offset += length;
        // Of a message in three packets, the first two are released by their acknowledgement and
        // only the third may hold the queue until the answer.
        m_ringReplyExpected[m_writeIndex] = k == packets && expectReply;
        m_writeIndex = (m_writeIndex + 1) % RingSlots;
    }
    return true;
}

void cApplication::TimeOut()
{
    m_outOfSequenceLog.Tick();
    if (!m_device) {
        UsbRescan();
        return;
    }
    // UsbRead returns 1 only after a packet with more to follow, so one tick delivers at most one
    // complete message. Reading before writing lets an acknowledgement just read release the next
    // packet in the same tick.
    while (UsbRead() == 1) {
    }
    UsbWrite();
    if (++m_tickCounter >= PeriodicTicks) {
        m_tickCounter = 0;
        emit TimeOutInterval_100ms();
    }
}

void cApplication::UsbRescan()
{
    hid_device_info* list = hid_enumerate(VendorId, ProductId);
    const wchar_t* serial = m_listingLog.Log(list);

    if (!serial || !*serial) {
        // A unit without a serial number cannot be opened by it: as an unopenable one, its
        // listing is logged once, not on every rescan.
        if (list && m_listingLog.Unopenable(list))
            qDebug("UsbRescan-> application device found, but it has no serial number to open it by!");
        PollTimer::rescan(m_pollTimer, RescanIntervalMs);
    } else {
        // The serial number points into the list, so the list lives until the open is done.
        m_device = hid_open(VendorId, ProductId, serial);
        if (!m_device) {
            if (m_listingLog.Unopenable(list))
                qDebug("UsbRescan-> application device found, but it cannot be opened!");
            PollTimer::rescan(m_pollTimer, RescanIntervalMs);
        } else {
            // Without this, hid_read would block the GUI thread until the unit sends something.
            hid_set_nonblocking(m_device, 1);
            qDebug("UsbRescan-> application device connected!");
            if (!m_connected) {
                m_connected = true;
                emit IsConnected(true);
            }
            // Only the waiting state is reset. Messages queued while no device was open stay in
            // the ring and go out from the next tick on.
            m_waiting = false;
            m_inFlightCmd = 0;
            m_givenUp.clear();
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

void cApplication::AbandonMessage()
{
    // With a count of 0 no continuation packet matches, so the rest of a broken message is dropped
    // until a packet numbered 1 opens a new one.
    m_rxCount = 0;
    m_rxNumber = 0;
}

int cApplication::UsbRead()
{
    if (!m_device)
        return -1;

    // Cleared first, so that the fields a short report leaves out read as zero.
    uint8_t packet[ReportSize] = {};
    const int got = hid_read(m_device, packet, ReportSize);
    if (got < 0) {
        UsbDisableOnError();
        return -1;
    }
    if (got == 0)
        return 0;
    const uint8_t cmd = packet[CommandOffset];
    if (packet[MarkerOffset] != Marker || cmd == 0 || cmd == 1)
        return 0;

    const uint8_t seq = packet[SequenceOffset];
    if (seq == AckSequence) {
        // When an answer is expected, the acknowledgement alone does not release the queue.
        if (!m_inFlightReplyExpected)
            m_waiting = false;
        return 0;
    }

    const int number = sequenceNumber(seq);
    const int count = sequenceCount(seq);
    // A first packet always starts afresh, even if the previous message is unfinished, whose bytes
    // are then discarded.
    if (number == 1) {
        m_rxCmd = cmd;
        m_rxLength = 0;
        std::memset(m_rxBuffer, 0, sizeof m_rxBuffer);
        m_rxCount = count;
        m_rxNumber = 0;
    }
    // Only the next packet of the open message joins it; anything else would corrupt it.
    if (count == 0 || number != m_rxNumber + 1 || count != m_rxCount || cmd != m_rxCmd) {
        if (m_outOfSequenceLog.Admit("UsbRead-> %u more packets out of sequence, dropped!"))
            qDebug("UsbRead-> packet %u/%u of command %u out of sequence, dropped!", unsigned(number),
                   unsigned(count), unsigned(cmd));
        AbandonMessage();
        return 0;
    }
    m_rxNumber = number;

    // The length byte comes from the unit, so it is limited to the payload and to the room left in
    // m_rxBuffer. Bytes beyond MaxMessage are cut off and the message is still delivered.
    const int length = std::min<int>({packet[LengthOffset], int(PayloadSize), int(MaxMessage) - m_rxLength});
    std::memcpy(m_rxBuffer + m_rxLength, packet + PayloadOffset, size_t(length));
    m_rxLength += length;

    if (number < count)
        return 1;

    AbandonMessage();
    // Settled before the signal, so a slot that asks IsOutstanding or RepliesDue no longer finds
    // this request. An answer that nothing waits for takes the oldest given-up entry of its
    // command off the list instead.
    if (m_waiting && m_rxCmd == m_inFlightCmd) {
        m_waiting = false;
    } else {
        const auto late = std::find_if(m_givenUp.begin(), m_givenUp.end(), [this](const GivenUp& g) { return g.cmd == m_rxCmd; });
        if (late != m_givenUp.end())
            m_givenUp.erase(late);
    }
    emit MsgReceived(m_rxCmd, m_rxBuffer, uint(m_rxLength));
    return 0;
}

int cApplication::UsbWrite()
{
    ++m_ticks;
    // An answer later than the longest reply time after its request is taken as lost.
    while (!m_givenUp.empty() && m_ticks - m_givenUp.front().sent >= ReplyTimeoutTicks)
        m_givenUp.pop_front();
    if (m_waiting && ++m_waitTicks >= ReplyTimeoutTicksFor(m_inFlightCmd)) {
        qDebug("UsbWrite-> no answer to command %u, packet given up!", unsigned(m_inFlightCmd));
        m_waiting = false;
        // The difference is the tick of writing: a clock request written at tick 500 is given up
        // at tick 700 after 200 waiting ticks, so 500 is stored and the entry expires at tick
        // 1500.
        m_givenUp.push_back({m_inFlightCmd, m_ticks - m_waitTicks});
    }
    if (m_readIndex == m_writeIndex || m_waiting)
        return 0;

    const uint8_t* slot = m_ring[m_readIndex];
    m_waiting = true;
    m_waitTicks = 0;
    m_inFlightCmd = slot[1 + CommandOffset];
    m_inFlightReplyExpected = m_ringReplyExpected[m_readIndex];
    // The slot is freed before the write, so a packet is sent once and not repeated after a
    // timeout.
    m_readIndex = (m_readIndex + 1) % RingSlots;

    if (!m_device)
        return -1;
    if (hid_write(m_device, slot, ReportSize) < 0) {
        UsbDisableOnError();
        return -1;
    }
    return 0;
}

void cApplication::UsbDisableOnError()
{
    if (m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
    m_waiting = false;
    m_inFlightCmd = 0;
    m_givenUp.clear();
    // Packets still queued are lost here, and senders must queue them again.
    m_readIndex = 0;
    m_writeIndex = 0;
    AbandonMessage();
    m_connected = false;
    qDebug("UsbDisableOnError-> application device disconnected!");
    // Emitted last, so what a slot queues in response lands in the emptied ring and is kept for
    // the next connection.
    emit IsConnected(false);
}
