#pragma once
// The size each reply of the unit must have. A reply that does not measure up is dropped before
// it is decoded; commands not listed here (texts, status bytes, counters) take any size.

#include "protocol/commands.h"
#include "protocol/records.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

struct ReplySize {
    uint8_t command;
    uint16_t size;
    uint16_t otherSize; // a second size the reply may have instead; 0 for none
    constexpr bool fits(size_t n) const { return n == size || (otherSize != 0 && n == otherSize); }
};

constexpr uint16_t Float32ReplySize = 4; // one little-endian float32: a level, a gain, a sensitivity
constexpr uint16_t StatusReplySize = 1;
constexpr uint16_t ByteCountReplySize = 4; // bytes of a sample file read, or else
constexpr uint16_t ErrorCodeReplySize = 1; // the unit's error code

inline constexpr ReplySize ReplySizes[] = {
    {CmdGetdBAsample, Float32ReplySize, 0},
    {CmdGetdBCsample, Float32ReplySize, 0},
    {CmdGetdBsample, Float32ReplySize, 0},
    {CmdGetmVSample, Float32ReplySize, 0},
    {CmdCalibratePreAmp, Float32ReplySize, 0},
    {CmdCalibrateMicSens, Float32ReplySize, 0},
    {CmdGetParameters, K7paramSize, 0},
    {CmdFactoryParameters, StatusReplySize, 0},
    {CmdGetInformation, K7infoSize, 0},
    {CmdGetTimeDate, TimeDateRecordSize, 0},
    {CmdGetEthParameters, NetworkRecordSize, 0},
    {CmdGetLiveValues, LiveDataSize, 0},
    {CmdGraphLegend, GraphLegendSize, 0},
    {CmdGraphSamples, GraphSamplesSize, 0},
    {CmdGetPreAmpGain, Float32ReplySize, 0},
    {CmdGetMicSens, Float32ReplySize, 0},
    {CmdGetSampleFile, ByteCountReplySize, ErrorCodeReplySize},
    {CmdGetSampleToDay, ByteCountReplySize, ErrorCodeReplySize},
};

// The row of ReplySizes for a command, -1 if its reply may have any size.
constexpr int replySizeRow(unsigned command)
{
    for (size_t i = 0; i < std::size(ReplySizes); ++i)
        if (ReplySizes[i].command == command)
            return int(i);
    return -1;
}
