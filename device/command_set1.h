// Command set 1: the vendor requests of the scanners of interface kind 1, one function each.
//
// Every function answers 1 when its request went through and 0 when the device was gone or the
// transfer failed; a function that sends several requests answers 0 when any of them failed.
// OUT requests carry no data: arguments travel in wValue and wIndex, each cut to the width of
// its field before the fields are combined, and a 32-bit quantity travels as its low 16 bits
// in wValue and its high bits in wIndex. Reply buffers start zeroed, so a reader that stores
// "always" stores what the device sent and zeros for the rest; readers marked "on success"
// leave the caller's variables alone after a failure; "in place" readers read straight into the
// caller's buffer (zeros after a failure).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/param_records.h"

namespace tolmarix {

// ---- status and identification (IN, wValue 0, wIndex 0) ----------------------------------------
int Cmd1_ReadStatus(uint32_t& status);             // 0x51, 4 bytes, always
int Cmd1_ReadScanStatus(uint32_t& status);         // 0x4F, 4 bytes, always
int Cmd1_ReadIrSensorStatus(uint32_t& status);     // 0x49, 4 bytes, always
int Cmd1_ReadFirmwareMajor4(uint8_t& major);       // 0x53, 4 bytes, byte 0, on success
int Cmd1_ReadFirmwareMajor(uint8_t& major);        // 0x53, 1 byte, on success
int Cmd1_ReadFirmwareMinor(uint8_t& minor);        // 0x50, 1 byte, on success
int Cmd1_ReadUsbSpeed(uint8_t& speed);             // 0x54, 1 byte, on success

// ---- scan settings -------------------------------------------------------------------------------
int Cmd1_WriteLineNumber(uint32_t lines);          // OUT 0x62
int Cmd1_ReadLineNumber(uint32_t& lines);          // IN 0x55, u16 little-endian, always
int Cmd1_WritePixelDataSize(uint8_t code);         // OUT 0x63: 0 = 8 bits, 1 = 4 bits, 2 = 1 bit
int Cmd1_ReadPixelDataSize(uint8_t& code);         // IN 0x56, 1 byte, in place
int Cmd1_WriteModel(uint32_t value);               // OUT 0x74
int Cmd1_LoadDefaultSetting();                     // OUT 0x70: restore the stored settings
int Cmd1_SaveDefaultSetting();                     // OUT 0x71: store the current settings
int Cmd1_SaveCalibration();                        // OUT 0x76
int Cmd1_WriteDpi(uint32_t dpi);                   // OUT 0xB6
int Cmd1_WriteMargin(uint32_t a, uint32_t b);      // OUT 0xB5
int Cmd1_WriteHDelay(uint32_t value);              // OUT 0xBD
int Cmd1_WriteRDelay(uint32_t value);              // OUT 0xBE
int Cmd1_WriteBDelay(uint32_t value);              // OUT 0xC0
int Cmd1_WriteUseOption(uint32_t a, uint32_t b);   // OUT 0xC5
int Cmd1_PreparePaper(uint32_t value);             // OUT 0xC2
int Cmd1_CheckDevice();                            // OUT 0xC3

// ---- motor, lamp and sheet -----------------------------------------------------------------------
int Cmd1_MotorStart();                             // OUT 0x81
int Cmd1_MotorStop();                              // OUT 0x82
int Cmd1_MotorGo(uint32_t count);                  // OUT 0x80
int Cmd1_SetLed(uint8_t state);                    // OUT 0x83, wValue state OR 0x0F
int Cmd1_Eject(uint8_t mode, uint8_t arg);         // OUT 0x72: mode 0 eject, 1 reject

// ---- scan start and the scan protocol (IN) -------------------------------------------------------
// 0x85: wValue flag << 2 | hold << 1 | side (side and hold one bit, flag one byte), wIndex p2.
int Cmd1_StartScan(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag);
// 0x85 with bit 15 and the select mode (three bits) at bit 12.
int Cmd1_StartReadScan(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag, uint8_t sel);
int Cmd1_ReadScanEndStatus(uint32_t& status);      // 0x88, 1 byte, on success
int Cmd1_ReadScanLines(uint32_t& lines);           // 0x89, u16 big-endian, always
int Cmd1_ReadScanBlock(uint8_t side);              // 0x87, wValue side, reply discarded
int Cmd1_StartCalibrationScan(uint8_t mode, uint16_t& length);  // 0xC3, always
// 0x8A: wValue g << 8 | c << 4 | e << 3 | d << 2 | hold << 1 | b (c four bits, g eight, the
// others one), wIndex f.
int Cmd1_StartTphScan(uint8_t hold, uint8_t b, uint16_t c, uint8_t d, uint32_t e, uint16_t f,
                      uint32_t g);

// Requests no exported operation sends.
int Cmd1_StartScanCount(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag,
                        uint16_t& length);          // 0x85, reply stored always
int Cmd1_StartScanSelect(uint8_t side, uint16_t& length);  // IN 0x86, always
int Cmd1_WriteScanWidth(uint32_t width);            // OUT 0x73
int Cmd1_ReadScanWidth(uint32_t& width);            // IN 0xA0, u16, always
int Cmd1_ReadBufferInfo(uint32_t& a, uint32_t& b);  // IN 0x59, two u16, always
int Cmd1_LoadFactorySetting();                      // OUT 0x75
int Cmd1_WriteTDelay(uint32_t value);               // OUT 0xBF
int Cmd1_SetLamp(uint8_t state);                    // OUT 0x84, wValue state OR 0x0F
int Cmd1_WriteHvTime(uint32_t a, uint32_t b);       // OUT 0xE0
int Cmd1_WriteUseOptionOld(uint32_t a, uint32_t b); // OUT 0xC4 (major bytes 138 and 140)
int Cmd1_Req95(uint8_t value);
int Cmd1_Req8E(uint8_t value);
int Cmd1_Req8F(uint32_t value);
int Cmd1_Req99(uint32_t value);
// The parameter requests of the firmware with major byte 88.
int Cmd1_ReadAdcParamBlockOld(AdcParamBlock& block);  // IN 0x52, as the current block
int Cmd1_ReadAdcConfigByte(uint8_t& value);           // IN 0x58, 1 byte, on success
int Cmd1_WriteAdcParam8(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);  // 0x60
int Cmd1_WriteMotorLed8(uint16_t speed, uint8_t dir, uint8_t led);  // OUT 0x61, layout of 0x65
int Cmd1_WriteAdcConfigByte(uint8_t value);           // OUT 0x64, wValue the byte
int Cmd1_WriteAdcParamBlockOld(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                               uint16_t speed, uint8_t dir, uint8_t led);  // 0x60, 0x61

// ---- parameter blocks ----------------------------------------------------------------------------
// Field groups: wValue a << 8 | b, wIndex c << 8 | d.
int Cmd1_WriteAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);  // 0x60
int Cmd1_WriteAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);  // 0x61
int Cmd1_WriteAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0,
                        uint8_t threshold1);                                               // 0x64
// OUT 0x65: wValue speed, wIndex led << 8 | (dir AND 1).
int Cmd1_WriteMotorLed(uint16_t speed, uint8_t dir, uint8_t led);
int Cmd1_ReadAdcParamBlock(AdcParamBlock& block);          // IN 0x52, 16 bytes, on success
int Cmd1_WriteAdcParamBlock(const AdcParamBlock& block);   // 0x60, 0x61, 0x64, 0x65; stops at a failure

int Cmd1_ReadTriAdcParamBlock(TriAdcParamBlock& block);          // IN 0xF0, 20 bytes, on success
int Cmd1_WriteTriAdcParamBlock(const TriAdcParamBlock& block);   // 0xF0-0xF4; stops at a failure
int Cmd1_ReadColorConfigBlock(std::span<uint8_t, kColorConfigBlockBytes> buffer);  // IN 0xF0, 38, on success

// ---- print-image geometry and serial number ------------------------------------------------------
// IN 0x5B, 8 bytes: {bytes per line, lines} of the ROM and of the RAM image, on success.
int Cmd1_ReadPrintImageInfo(std::array<uint32_t, 2>& rom, std::array<uint32_t, 2>& ram);
int Cmd1_ReadPrintImageInfo4(uint32_t& bytes_per_line, uint32_t& lines);  // 4 bytes, on success
// OUT 0x96: wValue bytes per line with bit 15 set for image 0 (ROM), clear for any other.
int Cmd1_WritePrintImageInfo(uint16_t image, uint16_t bytes_per_line, uint16_t lines);
int Cmd1_WritePrintImageInfoRaw(uint32_t a, uint32_t b);
int Cmd1_ReadSerial(std::span<uint8_t, kSerialNumberBytes> buffer);  // IN 0x45, 24, in place
// Chunk 0-5 as OUT 0xB7 + index; any other index sends nothing and answers 0.
int Cmd1_WriteSerialChunk(std::span<const uint8_t, kSerialNumberBytes> buffer, uint32_t index);
int Cmd1_ReadSerial16(std::span<uint8_t, kSerialNumber16Bytes> buffer);  // IN 0x45, 16, in place
int Cmd1_WriteSerialChunk16(std::span<const uint8_t, kSerialNumber16Bytes> buffer,
                            uint32_t index);                               // chunks 0-3
int Cmd1_Reset();                                                          // OUT 0x8D

// ---- device memory (OUT; count and selector: wValue count AND 0xFFFF, wIndex count bits 16-29
// in bits 0-13 and the selector in bits 14-15) --------------------------------------------------
int Cmd1_SetFlashAddress(uint32_t address);                 // 0x91
int Cmd1_BeginBufferWrite(uint32_t selector, uint32_t count);  // 0x92, then count bytes out
int Cmd1_BeginBufferRead(uint32_t selector, uint32_t count);   // 0x9A, then count bytes in
int Cmd1_BufferToFlash(uint32_t selector, uint32_t count);     // 0x97
int Cmd1_FlashToBuffer(uint32_t selector, uint32_t count);     // 0xB4
int Cmd1_SetDataLength(uint32_t count);                     // 0xB1, no selector bits
int Cmd1_EraseFlash();                                      // 0x94
int Cmd1_FinishUpdate();                                    // 0x98

// ---- firmware and checksums ----------------------------------------------------------------------
int Cmd1_SetFirmwareLength(uint32_t size);                  // OUT 0xC1
// IN 0xC2 carrying the host's check value: 1 only when the device answers 3 in byte 0.
int Cmd1_ReadFirmwareChecksum(uint32_t value);
// IN 0x43: the device's checksum of count bytes of the selected buffer, stored always.
int Cmd1_ReadBufferChecksum(uint32_t selector, uint32_t count, uint32_t& checksum);
// The host's check value of count bytes; sends nothing.
uint32_t Cmd1_BufferChecksum(const uint8_t* buffer, uint32_t count);

// ---- thermal print head --------------------------------------------------------------------------
int Cmd1_TphMove();                                          // OUT 0x87
int Cmd1_TphMoveDir(uint32_t value);                         // OUT 0x87, wValue bit 0
// OUT 0x88 forms; image 0 is the stored ROM image, 1 the RAM image.
int Cmd1_TphPrint(uint32_t image, uint32_t length);
// wValue image (bits 0-6) | flag << 7 | steps bits 16-23 in bits 8-15; wIndex steps bits 0-15.
int Cmd1_TphPrintEx(uint32_t image, uint32_t steps, uint32_t flag);
int Cmd1_TphPrintDir(uint32_t image, uint32_t length, uint32_t flag);   // image | flag << 7
int Cmd1_TphPrintA4(uint32_t image, uint32_t length, uint32_t flag,
                    uint32_t extra);                                    // image | flag << 7 | extra << 6
int Cmd1_WriteTphMoveSpeed(uint32_t a, uint32_t b);          // OUT 0x9B
int Cmd1_ReadTphMoveSpeed(uint32_t& a, uint32_t& b);         // IN 0x5C, two u16, always
int Cmd1_TphUp();                                            // OUT 0x8B
int Cmd1_TphDown();                                          // OUT 0x8C
int Cmd1_WriteDensity(uint8_t density);                      // OUT 0xC4
int Cmd1_ReadDensity(uint8_t& density);                      // IN 0xC4, 1 byte, in place

// ---- three-channel and colour parameters (OUT; groups in the layout of 0x60) ---------------------
int Cmd1_WriteAdcParamCh0(uint8_t a, uint8_t b, uint8_t c, uint8_t d);       // 0xF0
int Cmd1_WriteAdcParamCh1(uint8_t a, uint8_t b, uint8_t c, uint8_t d);       // 0xF1
int Cmd1_WriteAdcParamCh2(uint8_t a, uint8_t b, uint8_t c, uint8_t d);       // 0xF2
int Cmd1_WriteAdcParamCh0Side1(uint8_t a, uint8_t b, uint8_t c, uint8_t d);  // 0xF8
int Cmd1_WriteAdcParamCh1Side1(uint8_t a, uint8_t b, uint8_t c, uint8_t d);  // 0xF9
int Cmd1_WriteAdcParamCh2Side1(uint8_t a, uint8_t b, uint8_t c, uint8_t d);  // 0xFA
int Cmd1_WriteAdcConfig3(uint8_t rlevel, uint8_t speed, uint8_t threshold0,
                         uint8_t threshold1);                                // 0xF3
int Cmd1_WriteThresholdColor(uint8_t set, uint8_t t0, uint8_t t1, uint8_t t2);  // 0xF3
int Cmd1_WriteMotorLed3(uint16_t speed, uint8_t dir, uint8_t led);           // 0xF4
int Cmd1_WriteColorLedSide0(uint8_t ch0, uint8_t ch1, uint8_t ch2);          // 0xF6
int Cmd1_WriteColorLedSide1(uint8_t ch0, uint8_t ch1, uint8_t ch2);          // 0xF7

// ---- scan colour, eject and sleep ----------------------------------------------------------------
int Cmd1_WriteScanColor(uint8_t mode);                       // OUT 0xCA
int Cmd1_ReadScanColor(uint8_t& mode);                       // IN 0xCA, 1 byte, on success
// OUT 0xF5: wValue speed, wIndex a << 1 | b (b one bit, a fifteen).
int Cmd1_WriteScanEjectSpeedDir(uint32_t speed, uint32_t a, uint32_t b);
int Cmd1_WriteHoldEjectSleepTime(uint32_t time);             // OUT 0xFB
int Cmd1_WriteEjectLength(uint8_t mode, uint32_t length);    // OUT 0xF6: mode 0 eject, 1 reject
int Cmd1_DcMotorCalibration();                               // OUT 0xFF

// ---- USB check -----------------------------------------------------------------------------------
// The check value the colour model's firmware expects in OUT 0x31 (wValue, wIndex).
inline constexpr uint16_t kUsbCheckValue0 = 0x7C35;
inline constexpr uint16_t kUsbCheckValue1 = 0x1E92;
int Cmd1_WriteUsbCheckOption(uint32_t a, uint32_t b);        // OUT 0x30
int Cmd1_SendUsbCheck(uint32_t a, uint32_t b);               // OUT 0x31
int Cmd1_EndUsbCheck();                                      // OUT 0x32

// ---- infrared sensitivity ------------------------------------------------------------------------
int Cmd1_WriteUseSensitivity(uint8_t value);                 // OUT 0xC6
int Cmd1_WriteSensitivity(uint8_t value);                    // OUT 0xC7
// OUT 0xC8 / 0xCA: wValue (a AND 0xFF) << 8 | (c AND 0x0F) << 4 | (b AND 0x0F), wIndex d AND 0x3FF.
int Cmd1_WriteUserSensitivity0(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
int Cmd1_WriteUserSensitivity1(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
// IN 0xC8, 60 bytes, wValue the table index: 30 u16 big-endian, on success.
int Cmd1_ReadUserSensitivity(uint32_t index, std::array<uint32_t, kUserSensitivityEntries>& table);
int Cmd1_IrSensorCalibration(uint32_t a, uint32_t b);        // OUT 0xC9

// ---- grey options and shading levels -------------------------------------------------------------
int Cmd1_WriteGrayOption(uint8_t selector, uint8_t a, uint8_t b);  // OUT 0x10, wIndex selector
int Cmd1_ReadGrayOption(std::span<uint8_t, kGrayOptionBlockBytes> buffer);  // IN 0x10, in place
// OUT 0x11: wValue (flag ? 0x80 : 0) | (mode AND 7) << 4, wIndex value.
int Cmd1_StartGrayCalibration(uint8_t flag, uint8_t mode, uint32_t value);
int Cmd1_ReadGrayCalibration(std::span<uint8_t, kShadingLevelBlockBytes> buffer);  // IN 0x11, in place
// OUT 0x12-0x15, four levels each (the low byte of each value). All four are sent; the answer
// is 1 only when all four went through.
int Cmd1_WriteGrayTable(const std::array<uint32_t, kShadingLevels>& levels);

// ---- tables no exported operation reads (in place) -----------------------------------------------
inline constexpr size_t kTableE0Bytes = 44;
inline constexpr size_t kTableE1Bytes = 144;
int Cmd1_ReadTableE0(std::span<uint8_t, kTableE0Bytes> buffer);   // IN 0xE0
int Cmd1_ReadTableE1(std::span<uint8_t, kTableE1Bytes> buffer);   // IN 0xE1
int Cmd1_WriteTableSelect(uint32_t value);                        // OUT 0xE1
int Cmd1_ReadTableE2(std::span<uint8_t, kTableE0Bytes> buffer);   // IN 0xE2
int Cmd1_ReadTableE3(std::span<uint8_t, kTableE1Bytes> buffer);   // IN 0xE3

}  // namespace tolmarix
