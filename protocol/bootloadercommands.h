#pragma once
// The language of the unit's bootloader: its command codes and the frames that carry them.
// 0xF1 and 0xF2 are the same numbers as cmdINFO_BOOT and cmdINFO_APP of the application link,
// so the codes live in their own namespace.

#include "protocol/usbpacket.h"

#include <cstddef>
#include <cstdint>

namespace BootloaderCommand {

enum Code : uint8_t {
    cmdSYNC = 0xF0,      // asks for the next programming step
    cmdINFO_BOOT = 0xF1, // version record of the bootloader
    cmdINFO_APP = 0xF2,  // version record of the application in the flash
    cmdSTATUS = 0xF3,
    cmdUNUSED = 0xF4,    // a reply with this code is ignored
    cmdCHECKSUM = 0xF5,  // XOR-32 of the programmed application area
    cmdWRITE = 0xF6,     // argument 1 flash offset, argument 2 length; data frames follow
    cmdERASE = 0xF7,     // argument 2 sector code
    cmdSTART_APP = 0xF8, // no reply: the unit leaves its bootloader
};

// UsbWrite's command for a raw data frame.
constexpr uint8_t DataFrame = 0x00;

// Command frame: a UsbPacket of one packet with two 32-bit arguments as its payload.
constexpr uint8_t FrameSequence = 0x11;
constexpr uint8_t ArgumentsLength = 8;
// Offsets inside a packet, as read (add 1 for a written report).
constexpr size_t Argument1Offset = UsbPacket::PayloadOffset;
constexpr size_t Argument2Offset = UsbPacket::PayloadOffset + 4;

// Data frame: the report number, then 64 bytes of image, no header.
constexpr size_t DataFrameSize = UsbPacket::PacketSize;

// Reply frames, as read.
constexpr size_t StatusOffset = UsbPacket::PayloadOffset;    // erase and write: 0 = no error
constexpr size_t ChecksumOffset = UsbPacket::PayloadOffset;  // little-endian 32-bit
constexpr size_t InfoLengthOffset = UsbPacket::LengthOffset; // bytes of the version record
constexpr size_t InfoOffset = UsbPacket::PayloadOffset;      // the version record

} // namespace BootloaderCommand
