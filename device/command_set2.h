// Command set 2: the vendor requests of the scanners of interface kind 2.
//
// Most requests are command set 1's with the same code, direction, length, layout and storing
// rule; those are the command-set-1 functions under a second name. The requests that differ,
// and those only this set has, are functions of their own. Results and storing rules are those
// of command set 1 (device/command_set1.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/command_set1.h"

namespace tolmarix {

// ---- the same as command set 1 -------------------------------------------------------------------
inline constexpr auto& Cmd2_ReadStatus = Cmd1_ReadStatus;
inline constexpr auto& Cmd2_ReadAdcParamBlock = Cmd1_ReadAdcParamBlock;
inline constexpr auto& Cmd2_ReadFirmwareMajor = Cmd1_ReadFirmwareMajor;
inline constexpr auto& Cmd2_ReadFirmwareMajorB = Cmd1_ReadFirmwareMajor;
inline constexpr auto& Cmd2_ReadFirmwareMinor = Cmd1_ReadFirmwareMinor;
inline constexpr auto& Cmd2_ReadUsbSpeed = Cmd1_ReadUsbSpeed;
inline constexpr auto& Cmd2_ReadLineNumber = Cmd1_ReadLineNumber;
inline constexpr auto& Cmd2_ReadPixelDataSize = Cmd1_ReadPixelDataSize;
inline constexpr auto& Cmd2_WriteAdcParam0 = Cmd1_WriteAdcParam0;
inline constexpr auto& Cmd2_WriteAdcParam1 = Cmd1_WriteAdcParam1;
inline constexpr auto& Cmd2_WriteAdcConfig = Cmd1_WriteAdcConfig;
inline constexpr auto& Cmd2_WriteMotorLed = Cmd1_WriteMotorLed;
inline constexpr auto& Cmd2_WriteAdcParamBlock = Cmd1_WriteAdcParamBlock;
inline constexpr auto& Cmd2_WriteLineNumber = Cmd1_WriteLineNumber;
inline constexpr auto& Cmd2_WritePixelDataSize = Cmd1_WritePixelDataSize;
inline constexpr auto& Cmd2_WriteModel = Cmd1_WriteModel;
inline constexpr auto& Cmd2_LoadDefaultSetting = Cmd1_LoadDefaultSetting;
inline constexpr auto& Cmd2_SaveDefaultSetting = Cmd1_SaveDefaultSetting;
inline constexpr auto& Cmd2_SaveCalibration = Cmd1_SaveCalibration;
inline constexpr auto& Cmd2_MotorStart = Cmd1_MotorStart;
inline constexpr auto& Cmd2_MotorStop = Cmd1_MotorStop;
inline constexpr auto& Cmd2_Eject = Cmd1_Eject;
// IN 0x85 with the scan length reply stored always: (hold, side, p2, flag, length).
inline constexpr auto& Cmd2_StartScan = Cmd1_StartScanCount;
// IN 0x86 with wValue the side (the reverse pass).
inline constexpr auto& Cmd2_StartScanSide = Cmd1_StartScanSelect;
inline constexpr auto& Cmd2_TphMove = Cmd1_TphMove;
inline constexpr auto& Cmd2_TphPrint = Cmd1_TphPrint;
// image | flag << 7, no step bits above 16.
inline constexpr auto& Cmd2_TphPrintEx = Cmd1_TphPrintDir;
inline constexpr auto& Cmd2_WritePrintImageInfoRaw = Cmd1_WritePrintImageInfoRaw;
inline constexpr auto& Cmd2_WritePrintImageInfo = Cmd1_WritePrintImageInfo;
inline constexpr auto& Cmd2_WritePrintImageInfoB = Cmd1_WritePrintImageInfo;
inline constexpr auto& Cmd2_WriteTphMoveSpeed = Cmd1_WriteTphMoveSpeed;
inline constexpr auto& Cmd2_SetFlashAddress = Cmd1_SetFlashAddress;
inline constexpr auto& Cmd2_EraseFlash = Cmd1_EraseFlash;
inline constexpr auto& Cmd2_FinishUpdate = Cmd1_FinishUpdate;
inline constexpr auto& Cmd2_ReadPrintImageInfo = Cmd1_ReadPrintImageInfo;
inline constexpr auto& Cmd2_ReadPrintImageInfo4 = Cmd1_ReadPrintImageInfo4;
inline constexpr auto& Cmd2_ReadSerial = Cmd1_ReadSerial;
inline constexpr auto& Cmd2_WriteSerialChunk = Cmd1_WriteSerialChunk;
inline constexpr auto& Cmd2_TphUp = Cmd1_TphUp;
inline constexpr auto& Cmd2_TphDown = Cmd1_TphDown;
inline constexpr auto& Cmd2_Reset = Cmd1_Reset;
inline constexpr auto& Cmd2_WriteMargin = Cmd1_WriteMargin;
inline constexpr auto& Cmd2_WriteDpi = Cmd1_WriteDpi;
inline constexpr auto& Cmd2_WriteHDelay = Cmd1_WriteHDelay;
inline constexpr auto& Cmd2_WriteRDelay = Cmd1_WriteRDelay;
inline constexpr auto& Cmd2_WriteBDelay = Cmd1_WriteBDelay;
// IN 0x43 keeps command set 1's split (14 count bits, 2 selector bits), unlike 0x92 below.
inline constexpr auto& Cmd2_ReadBufferChecksum = Cmd1_ReadBufferChecksum;
inline constexpr auto& Cmd2_BufferChecksum = Cmd1_BufferChecksum;
inline constexpr auto& Cmd2_CheckDevice = Cmd1_CheckDevice;
inline constexpr auto& Cmd2_WriteDensity = Cmd1_WriteDensity;
inline constexpr auto& Cmd2_ReadDensity = Cmd1_ReadDensity;
inline constexpr auto& Cmd2_SetFirmwareLength = Cmd1_SetFirmwareLength;
inline constexpr auto& Cmd2_ReadFirmwareChecksum = Cmd1_ReadFirmwareChecksum;
inline constexpr auto& Cmd2_WriteUseOption = Cmd1_WriteUseOption;
inline constexpr auto& Cmd2_WriteUseOptionB = Cmd1_WriteUseOption;
// Requests no exported operation sends.
inline constexpr auto& Cmd2_ReadScanWidth = Cmd1_ReadScanWidth;
inline constexpr auto& Cmd2_WriteScanWidth = Cmd1_WriteScanWidth;
inline constexpr auto& Cmd2_ReadBufferInfo = Cmd1_ReadBufferInfo;
inline constexpr auto& Cmd2_MotorGo = Cmd1_MotorGo;
inline constexpr auto& Cmd2_Req95 = Cmd1_Req95;
inline constexpr auto& Cmd2_Req8E = Cmd1_Req8E;
inline constexpr auto& Cmd2_Req8F = Cmd1_Req8F;
inline constexpr auto& Cmd2_Req99 = Cmd1_Req99;
inline constexpr auto& Cmd2_WriteTDelay = Cmd1_WriteTDelay;
inline constexpr auto& Cmd2_LoadFactorySetting = Cmd1_LoadFactorySetting;
inline constexpr auto& Cmd2_WriteHvTime = Cmd1_WriteHvTime;
inline constexpr auto& Cmd2_ReadTphMoveSpeed = Cmd1_ReadTphMoveSpeed;
inline constexpr auto& Cmd2_ReadSerial16 = Cmd1_ReadSerial16;
inline constexpr auto& Cmd2_WriteSerialChunk16 = Cmd1_WriteSerialChunk16;

// ---- the same codes, other encodings -------------------------------------------------------------
int Cmd2_SetLed(uint8_t state);                               // OUT 0x83, wValue state as given
int Cmd2_SetLamp(uint8_t state);                              // OUT 0x84, wValue state as given
// Count and selector: wIndex count bits 16-28 in bits 0-12, the selector in bits 13-15.
int Cmd2_BeginBufferWrite(uint32_t selector, uint32_t count);  // OUT 0x92
int Cmd2_BeginBufferRead(uint32_t selector, uint32_t count);   // OUT 0x9A
int Cmd2_BufferToFlash(uint32_t selector, uint32_t count);     // OUT 0x97
int Cmd2_FlashToBuffer(uint32_t selector, uint32_t count);     // OUT 0xB4
int Cmd2_SetDataLength(uint32_t count);                       // OUT 0xB1, 13 high count bits
int Cmd2_PreparePaper();                                      // OUT 0xC2, wValue 0
// IN 0x85 with the fixed pair that marks a calibration scan; the mode is not sent.
inline constexpr uint16_t kCalibrationScanValue = 0xAAAA;
inline constexpr uint16_t kCalibrationScanIndex = 0x5555;
int Cmd2_StartCalibrationScan(uint8_t mode, uint16_t& length);  // reply stored always
int Cmd2_ReadIrSensorStatus(uint32_t& status);                // IN 0x49, 1 byte, always
// IN 0x86 in the layout of 0x85 (second side, reverse pass); reply stored always.
int Cmd2_StartScanSelectEx(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag,
                           uint16_t& length);
inline constexpr auto& Cmd2_StartScanSelectExB = Cmd2_StartScanSelectEx;
// IN 0x88: print with a status reply; wValue flag << 8 | image, wIndex length. The status is
// set to 0 first, then receives the reply byte.
int Cmd2_ReadTphStatus(uint32_t image, uint32_t length, uint32_t flag, uint8_t& status);

// ---- only in command set 2 -----------------------------------------------------------------------
int Cmd2_WriteUseSensitivity(uint8_t value);                  // OUT 0xD0
int Cmd2_WriteSensitivity(uint8_t value);                     // OUT 0xD1
// IN 0xD2, 16 bytes, wValue the table index: 8 u16 big-endian, on success.
int Cmd2_ReadUserSensitivity(uint32_t index,
                             std::array<uint32_t, kUserSensitivity8Entries>& table);
int Cmd2_ReqC7();                                             // OUT 0xC7, no values
inline constexpr size_t kOptionC6Bytes = 10;
int Cmd2_ReadOptionC6(std::span<uint8_t, kOptionC6Bytes> buffer);  // IN 0xC6, on success
// Requests no exported operation sends.
int Cmd2_WriteUserSensitivity0(uint32_t a, uint32_t b, uint32_t c, uint32_t d);  // 0xD7
int Cmd2_WriteUserSensitivity1(uint32_t a, uint32_t b, uint32_t c, uint32_t d);  // 0xD8
int Cmd2_IrSensorCalibration(uint32_t a, uint32_t b);         // OUT 0xD3
int Cmd2_PaperEject(uint8_t a, uint8_t b);                    // OUT 0x78
int Cmd2_WriteOptionC6(uint32_t value);                       // OUT 0xC6
int Cmd2_WriteOptionC6Pair(uint32_t a, uint32_t b);           // OUT 0xC6
int Cmd2_WriteOptionC7Pair(uint32_t a, uint32_t b);           // OUT 0xC7
// OUT 0x8A: wValue value OR 0x80 when flag is non-zero, value AND 0x7F when it is 0; wIndex b.
int Cmd2_WriteTphOption(uint16_t value, uint16_t b, uint16_t flag);

}  // namespace tolmarix
