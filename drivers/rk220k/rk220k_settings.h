// The colour model's settings (their entries in rk220k_entries.h): the colour configuration
// block the device keeps (ADC groups, thresholds, LED levels, motor speed and direction), the
// resolution and the line timings and margins it brings, the scan parameters (pixel data size,
// line count, use-hold flag, scan width), and the options (deskew option, scan colour mode,
// eject speed and direction, hold-eject time, serial number, USB check, use option, device
// tables). Declared here is what the other groups use, and what no export reaches.
//
// A setter that sends only part of what one request carries reads the whole block first and
// takes the other fields from it, not from the caches; a failed read ends it with 4, nothing
// sent.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "device/command_set1.h"
#include "device/param_records.h"

namespace tolmarix::rk220k {

// The colour configuration.

// The block as the device reports it now (IN 0xF0, 38 bytes): 0, or 4 with `block` untouched.
int ReadColorConfig(ColorConfigBlock& block);

// Request 0xF4 with a speed code and a direction (the device keeps bit 0 of it): 1 or 0.
int WriteMotorSettings(uint8_t speed, uint8_t dir);

// Request 0xF4 with the low byte of `code` as the speed and the device's direction; on success
// it becomes motor_speed_code.
int RK220K_SetScanMotorSpeed(uint32_t code);
// motor_speed_code to the caller; 0.
int RK220K_GetScanMotorSpeed(uint32_t* code);
// Request 0x9B with `first` and the kept second move speed; on success `first` is kept.
int RK220K_SetTPHMoveSpeed(uint32_t first);

// The resolution's requests.

// Request 0xB6 with the value.
int RK220K_KM_SetDPI(uint32_t dpi);
// Requests 0xBD, 0xBE, 0xC0 and 0xB5 with their values.
int RK220K_KM_HDelay(uint32_t value);
int RK220K_KM_RDelay(uint32_t value);
int RK220K_KM_BDelay(uint32_t value);
int RK220K_KM_SetMargine(uint32_t a, uint32_t b);
// g_imageDpi to the caller; 0. No exported operation calls it.
int RK220K_GetImageDPI(uint32_t* dpi);

// The scan parameters: the pixel data size as the device's format code, and the line count
// (the application's line number plus 246, as the device and the readers get it).

// Lines the device scans beyond the line number, and the most it is told to scan.
inline constexpr uint32_t kExtraDeviceLines = 246;
inline constexpr uint32_t kMostDeviceLines = 10000;
// The largest line number whose line count still fits the 16 bits the driver keeps it in.
inline constexpr uint32_t kLargestLineNumber = 0xFFFF - kExtraDeviceLines;

// Format codes of the pixel data sizes (request 0x63 / 0x56): 1 → 2, 4 → 1, 8 → 0, 16 → 16,
// 24 → 24; none for any other size.
std::optional<uint8_t> PixelFormatFor(uint32_t bits);
// Bits per pixel of a format code as the device reports it: 8, 4, 1 for codes 0, 1, 2, the code
// itself for any other (16 and 24 among them).
uint32_t BitsOfFormatCode(uint8_t code);

// Request 0x63 with the size's format code, which becomes pixel_format. 8 for a size without a
// code (nothing sent); 4 when the request fails.
int RK220K_SetPixelFormat(uint32_t bits);
// IN 0x56: the code becomes pixel_format and its bits go to the caller. 4 on a failed read, the
// caller's value and pixel_format untouched.
int RK220K_ReadPixelFormat(uint32_t* bits);

// g_useHold := 1 for a non-zero value, else 0; 0.
int RK220K_SetUseHold(uint32_t value);
// 1 while g_useHold is set, else 0, to the caller; 0. No exported operation calls it.
int RK220K_GetUseHold(uint32_t* value);

// No exported operation calls these.
// Request 0x73 with the width, which then becomes scan_width.
int RK220K_SetScanWidth(uint32_t width);
// IN 0xA0: the device's width becomes scan_width and goes to the caller.
int RK220K_GetScanWidth(uint32_t* width);

// The options.

// The value the firmware from word 0xE50B expects with request 0x31 (wValue the low half,
// wIndex the high half).
inline constexpr uint32_t kUsbCheckValue = uint32_t{kUsbCheckValue1} << 16 | kUsbCheckValue0;

// 6 while the scanner is off; else request 0x32. The close sends it.
int RK220K_EndUsbCheck();

// No exported operation calls these.
// Request 0xC5 (4 on failure), the pair kept, then the current resolution applied again; 0.
int RK220K_SetUseOption(uint32_t a, uint32_t b);
// Requests 0xE0 to 0xE3 (IN, straight into the buffer) and 0xE1 (OUT).
int RK220K_ReadTableE0(std::span<uint8_t, kTableE0Bytes> buffer);
int RK220K_ReadTableE1(std::span<uint8_t, kTableE1Bytes> buffer);
int RK220K_WriteTableSelect(uint32_t value);
int RK220K_ReadTableE2(std::span<uint8_t, kTableE0Bytes> buffer);
int RK220K_ReadTableE3(std::span<uint8_t, kTableE1Bytes> buffer);

}  // namespace tolmarix::rk220k
