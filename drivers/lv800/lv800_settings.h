// The LV800 family's settings held in the device, the status word, sheet handling and the
// serial number. Status 0 on success and the variant's failure status (4) when a request or
// the parameter-block read failed; a failed step ends the operation with the caches unchanged.
//
// The parameter block (IN 0x52) is read before each write of its motor word (OUT 0x65), so
// that the write keeps the device's other fields; only the LED write and the ADC group writes
// are followed by the store request 0x71.
#pragma once

#include <cstdint>
#include <span>

#include "device/param_records.h"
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
// 1 when the connection state's use-hold flag is set, else 0; 0.
int LV800_GetUseHold(uint32_t& hold);

// The device's status word as reported: bit 4 a sheet at the first sensor (device bit 0
// clear), bit 0 device bit 1 clear, bit 12 as the device's, bit 31 a stored print image.
uint32_t ReportedStatus(uint32_t device_word, const Lv800State& s);
int LV800_ReadStatusWord(uint32_t& status, Lv800State& s);
// Device bit 0 clear (a sheet): paper |= 0x10, the caller's other bits kept; set: paper := 0.
int LV800_ReadPaperPresent(uint32_t& paper, Lv800State& s);

// RDelay before a sheet goes out: the speed's base × the variant's factor for the code (the
// LV800: 1.0, 1.5 for code 1), in single precision, cut toward zero.
uint32_t EjectDelay(uint8_t code, const Lv800State& s);
int LV800_SetEjectDelay(uint8_t code, Lv800State& s);

// 0: hold off, HDelay 0. Otherwise hold on first, then the table's HDelay for the firmware
// word and speed index; 99 with nothing sent where the tables have no value.
int LV800_SetUseHold(uint32_t value, Lv800State& s);

int LV800_ReadSerial(std::span<uint8_t, kSerialNumberBytes> buffer, Lv800State& s);
// Chunks 0xB7 to 0xBC, stopping at the first that fails.
int LV800_WriteSerial(std::span<const uint8_t, kSerialNumberBytes> buffer, Lv800State& s);

// Needs the scanner on (6); prints "HVTime[%d][%d]\n" whatever the log switch says; OUT 0xE0.
// On success the pair is kept and the next held buffer scan is marked.
int LV800_SetHVTime(uint32_t a, uint32_t b, Lv800State& s);

}  // namespace tolmarix::lv800
