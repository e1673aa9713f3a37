// The RK350 family's scan settings: the motor and LED fields of the parameter block, the lamp,
// the pixel data size, the line number and the resolution with the settings its
// table brings.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"

namespace tolmarix::rk350 {

inline constexpr uint32_t kMaxLineNumber = 10000;

// Reads the block (IN 0xF0) and sends request 0xF4 with its motor speed, direction and LED
// brightness, each replaced by the value given for it: 4 when the read (nothing sent) or the
// request fails, else 0. Nothing is kept.
int SendMotorLed(std::optional<uint16_t> speed, std::optional<uint8_t> dir,
                 std::optional<uint8_t> led);

// Scan_motor_speed (low 16 bits), no request 0x71; the written motor speed on success.
int RK350_SetMotorSpeed(uint32_t speed, Rk350State& s);
int RK350_GetMotorSpeed(uint32_t* speed, const Rk350State& s);  // the written motor speed
// Scan_motor_dir (the device takes bit 0), no request 0x71; its low byte kept on success.
int RK350_SetMotorDir(uint32_t dir, Rk350State& s);
int RK350_GetMotorDir(uint32_t* dir);  // from the block; nothing kept
// Led_bright, then request 0x71; kept once all three requests succeeded.
int RK350_SetLedBright(uint8_t led, Rk350State& s);
int RK350_GetLedBright(uint8_t* led);  // from the block
int RK350_SetLamp(uint8_t value);      // 0x83, wValue value OR 0x0F
inline constexpr uint8_t kLampOn = 0x30;  // 0x3F on the wire
inline constexpr uint8_t kLampOff = 0x00;  // 0x0F

// The feed motor, as the RK220's: stop (6 with the scanner off; request 0x82, the motor-running
// flag cleared whatever it answered), start (6 off; nothing sent while it runs; the flag set,
// then request 0x81) and go (6 off; request 0x80). No export reaches the last two.
inline int RK350_MotorStop() { return rk220::RK220_MotorStop(); }
inline int RK350_MotorStart() { return rk220::RK220_MotorStart(); }
inline int RK350_Command128(uint32_t value) { return rk220::RK220_MotorGo(value); }

// Bits 1, 4 and anything else as codes 2, 1 and 0 (the variant taking codes: the value's low
// byte); request 0x63, the pixel code kept on success.
int RK350_SetPixelFormat(uint32_t bits, const Variant& v, Rk350State& s);
// Request 0x63 with the code, which the pixel code takes on success; 0 or 4.
int SetPixelFormat(uint8_t code, Rk350State& s);
// IN 0x56: the code kept and its bits (the variant taking codes: the code) to the caller. A code
// of no pixel size answers 4 with neither changed.
int RK350_ReadPixelFormat(uint32_t* bits, const Variant& v, Rk350State& s);
// The entries: 6 with the scanner off (the variant's refusal line when the log switch is on),
// the caller's value untouched; else RK350_SetPixelFormat, or the caller's value 0 and then
// RK350_ReadPixelFormat.
int SetPixelDataSize(uint32_t bits, const Variant& v, Rk350State& s);
int GetPixelDataSize(uint32_t* bits, const Variant& v, Rk350State& s);
// 8 above 10000, nothing sent; else request 0x62, the line number kept on success.
int RK350_SetLineNumber(uint32_t lines, Rk350State& s);
int RK350_GetLineNumber(uint32_t* lines, Rk350State& s);  // IN 0x55, kept on success
// Request 0x73 / IN 0xA0: the scan width kept (and given to the caller) on success. No export
// reaches them.
int RK350_SetScanWidth(uint32_t width, Rk350State& s);
int RK350_GetScanWidth(uint32_t* width, Rk350State& s);

int RK350_Command189(uint32_t value);             // 0xBD
int RK350_SendDpiPair(uint32_t a, uint32_t b);    // 0xB5
int RK350_SendDPI(uint32_t dpi);                  // 0xB6
int RK350_GetImageDPI(uint32_t* dpi);             // the image resolution; 0

bool IsScanResolution(uint32_t dpi);  // 100, 200 or 300

// 8 for another resolution, nothing sent. Else request 0xB6; when it fails, 4 with the image
// resolution unchanged and nothing more sent. Else the image resolution, the ADC configuration
// read, and from the variant's row, without testing their results: the LED brightness, both
// thresholds (rlevel and speed as read, or as kept when the read failed), the motor speed
// (and the scans' motor speed code), the HDelay and the margin pair; 0.
int SetImageDpi(uint32_t dpi, const Variant& v, Rk350State& s);

// Request 0xC5 with the pair, kept as the use option, then the resolution again. No export
// reaches it.
int RK350_SetUseOption(uint32_t a, uint32_t b, const Variant& v, Rk350State& s);

}  // namespace tolmarix::rk350
