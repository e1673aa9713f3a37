// The LV800 family's settings held in the device, and the LV800's entries for them. Status 0
// on success and the variant's failure status (4) when a request or the parameter-block read
// failed; a failed step ends the operation with the caches unchanged.
//
// The parameter block (IN 0x52) is read before each write of its motor word (OUT 0x65), so
// that the write keeps the device's other fields; only the LED write and the ADC group writes
// are followed by the store request 0x71.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// The motor word with a new speed index; on the variant's table words the speed's margins
// follow (not looked at).
int LV800_SetMotorSpeedIndex(uint16_t speed, Lv800State& s);
// A direction above 1 answers the failure status with nothing sent.
int LV800_SetMotorDirection(int32_t dir, Lv800State& s);
int LV800_ReadMotorDirection(uint32_t& dir, Lv800State& s);
int LV800_SetLedBrightness(uint8_t level, Lv800State& s);
int LV800_ReadLedBrightness(uint8_t& level, Lv800State& s);

// Which request of an ADC group write failed: the group's own, or the store after it.
enum class GroupWriteFailure { None, Group, Store };
// 0x64, 0x60 or 0x61, then 0x71; `failure`, when given, receives which failed.
int LV800_SetAdcConfig(const AdcGroupBytes& config, Lv800State& s,
                       GroupWriteFailure* failure = nullptr);
int LV800_SetAdcParam0(const AdcGroupBytes& group, Lv800State& s,
                       GroupWriteFailure* failure = nullptr);
int LV800_SetAdcParam1(const AdcGroupBytes& group, Lv800State& s);
// Block reads that fill the caller's four values and the cache.
int LV800_GetAdcConfig(AdcGroupBytes& config, Lv800State& s);
int LV800_GetAdcParam0(AdcGroupBytes& group, Lv800State& s);
int LV800_GetAdcParam1(AdcGroupBytes& group, Lv800State& s);

// Pixel format code of an exported pixel data size (1 → 2, 4 → 1, any other → 0), and back
// (0 → 8, 1 → 4, 2 → 1, any other code → 0).
uint32_t PixelFormatOfSize(uint32_t size);
uint32_t SizeOfPixelFormat(uint32_t code);
int LV800_SetPixelFormatCode(uint32_t code, Lv800State& s);  // 0x63
int LV800_SetLineCount(uint32_t lines, Lv800State& s);       // 0x62; the cache keeps 16 bits
// The cached line number; 0, nothing sent.
int LV800_GetLineCount(uint32_t& lines, const Lv800State& s);
// Request 0x73 / IN 0xA0: the scan width kept (and given to the caller) on success. They answer
// 1 on success and 0 on failure. No export reaches them.
int LV800_SetScanWidth(uint32_t width, Lv800State& s);
int LV800_ReadScanWidth(uint32_t& width, Lv800State& s);
// Needs the scanner on (6); prints "HVTime[%d][%d]\n" whatever the log switch says; OUT 0xE0.
// On success the pair is kept and the next held buffer scan is marked.
int LV800_SetHVTime(uint32_t a, uint32_t b, Lv800State& s);

// What the family's entries do, given the name that a refusal prints: each driver's entries
// are these with its own state and names. Those with a name need the scanner on (6, after the
// name's line while the log switch is on).
int SetPixelDataSizeStep(uint32_t size, const char* name, Lv800State& s);
// On success the size of the device's code (0 for a code without one).
int GetPixelDataSizeStep(uint32_t& size, const char* name, Lv800State& s);
int GetMotorDirStep(uint32_t& dir, const char* name, Lv800State& s);
int SetLedBrightStep(uint8_t level, const char* name, Lv800State& s);
// Work with the scanner off; the getters fill the caller's values on success only.
int SetAdcParam0Step(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                     Lv800State& s);
int GetAdcParam0Step(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                     Lv800State& s);
int SetAdcConfigStep(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                     Lv800State& s);
int GetAdcConfigStep(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1,
                     Lv800State& s);

// The LV800's entries that no export calls. Each "needing the scanner on" answers 6 with
// nothing sent while it is off, after its line "<name> : make sure that feeder eanbled.\n"
// while the log switch is on; the name is the entry's own unless its comment gives another.
// Need the scanner on.
int LV800_VQ_GetLedBright(uint8_t* level);  // the block's Led_bright
int LV800_VQ_LedStatus(uint8_t value);      // request 0x83 with the value
int LV800_VQ_DefaultSetting();              // the factory setting (0x75, then 0x71)
// One field of the ADC configuration or of group 0 written with the others as cached.
int LV800_VQ_SetAdcSpeed(uint8_t speed);
int LV800_VQ_SetGain(uint8_t gain);
int LV800_VQ_SetOffset(uint8_t offset);
int LV800_VQ_SetThreshold(uint8_t threshold);  // both thresholds
// One field of the block read: ADC speed (with "LV800_VQ_GetAdcSpeed : succeeded\n" while the
// log switch is on), gain and offset of group 0, threshold 0. The caller's value is written on
// success only.
int LV800_VQ_GetAdcSpeed(uint32_t* speed);
int LV800_VQ_GetGain(uint8_t* gain);
int LV800_VQ_GetOffset(uint8_t* offset);
int LV800_VQ_GetThreshold(uint8_t* threshold);
int LV800_VQ_GetUSBSpeed(uint8_t* speed);      // IN 0x54
int LV800_VQ_SetMotorSpeed(uint16_t speed);    // the motor speed index
int LV800_VQ_GetMotorSpeed(uint32_t* speed);   // the cached index; refuses as LV800_VQ_SetMotorSpeed
// Pass straight through.
int LV800_SetHVTimeEntry(uint32_t a, uint32_t b);  // LV800_SetHVTime
int LV800_VQ_GetImageDPI(int* dpi);                 // the connection state's image resolution; 0

}  // namespace tolmarix::lv800
