#pragma once
// Command numbers of the application link. A request and the unit's answer carry the same number;
// 0 and 1 never name a message. 5, 241 and 242 mean the same on the bootloader link.

#include <cstdint>

enum UsbCommand : uint8_t {
    CmdDebug = 3,
    CmdReboot = 5,
    CmdFat32Error = 6,
    CmdStartBootloader = 7,
    CmdEraseSector = 10,
    CmdGetdBAsample = 14,
    CmdGetdBCsample = 15,
    CmdGetdBsample = 16,
    CmdGetmVSample = 17,
    CmdCalibratePreAmp = 18,
    CmdCalibrateMicSens = 19,
    CmdGetParameters = 20,
    CmdSetParameters = 21,
    CmdFactoryParameters = 22,
    CmdGetInformation = 23,
    CmdSetInforMation = 24,
    CmdGetTimeDate = 30,
    CmdSetTimeDate = 31,
    CmdLedTest = 41,
    CmdSwitchPressed = 42,
    CmdGetSerialNumber = 50,
    CmdGetMacAddress = 51,
    CmdSetSerialNumber = 52,
    CmdGetMicSerialNumber = 53,
    CmdSetMicSerialNumber = 54,
    CmdGetEthParameters = 70,
    CmdGetLiveValues = 80,
    CmdEnableLiveMode = 81,
    CmdDisableLiveMode = 82,
    CmdFat32Dir = 100,
    CmdFat32Deleted = 101,
    CmdGraphLegend = 120,
    CmdGraphSamples = 121,
    CmdGraphEnd = 122,
    CmdGetPreAmpGain = 130,
    CmdGetMicSens = 131,
    CmdCreateSampleFile = 200,
    CmdResetSampleCntr = 201,
    CmdGetSamplesSectorCount = 202,
    CmdGetCurSampleNo = 203,
    CmdGetSampleFile = 205,
    CmdGetSampleToDay = 206,
    cmdINFO_BOOT = 241,
    cmdINFO_APP = 242,
};

// The LED test request carries this one byte.
constexpr uint8_t LedTestPattern = 0x50;
