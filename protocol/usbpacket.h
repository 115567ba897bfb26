#pragma once
// Framing of one HID report of the unit. The program writes 65 bytes (report number 0 first) and
// reads 64; packet offsets below count from the marker, i.e. without the report number.

#include <cstddef>
#include <cstdint>

namespace UsbPacket {

constexpr size_t ReportSize = 65;      // bytes handed to hid_write
constexpr size_t PacketSize = 64;      // bytes of one packet, as hid_read returns them
constexpr size_t PayloadSize = 60;     // payload bytes per packet
constexpr int MaxPackets = 15;         // the sequence byte's high nibble
constexpr size_t MaxMessage = PayloadSize * MaxPackets; // 900

constexpr uint8_t Marker = 0x02;
constexpr uint8_t AckSequence = 0x00;  // sequence byte of an acknowledgement

// Offsets inside a packet (add 1 for a written report).
constexpr size_t MarkerOffset = 0;
constexpr size_t CommandOffset = 1;
constexpr size_t SequenceOffset = 2;
constexpr size_t LengthOffset = 3;
constexpr size_t PayloadOffset = 4;

constexpr uint8_t sequence(int count, int number) { return uint8_t((count << 4) | number); }
constexpr int sequenceNumber(uint8_t seq) { return seq & 0x0F; }
constexpr int sequenceCount(uint8_t seq) { return seq >> 4; }

} // namespace UsbPacket
