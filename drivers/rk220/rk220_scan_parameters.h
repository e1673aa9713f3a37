// The RK220 family's settings: the device's parameter block (IN 0x52) with the driver's ADC
// cache, the image resolution and the settings that come with it, the scan and print-head motor
// speeds, the scan parameters the device keeps and the driver caches (pixel data size, line
// number, scan width), the scan motor's direction, the feed motor, and two flash transfers; the
// RK220's setting entries are defined beside them.
//
// Every ADC get reads the whole block and takes its own group into the cache; every set sends
// only its own request (with request 0x71 where stated) and takes its values into the cache once
// all its requests have succeeded. The operations that keep something take the state they keep
// it in, so that one function serves the RK220 and the RK220G. The feed motor and scan width
// requests are shared with the other command-set-1 families.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/param_records.h"
#include "drivers/rk220/rk220_state.h"
#include "drivers/rk220/rk220_variant.h"

namespace tolmarix::rk220 {

// ---- the parameter block and the ADC cache ----

int GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1,
                 Rk220State& s);
// Requests 0x64 and 0x71.
int SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                 Rk220State& s);
int GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                 Rk220State& s);
// Requests 0x60 and 0x71.
int SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast, Rk220State& s);
int GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                 Rk220State& s);
// Request 0x61 alone: the back side's values are in effect but become the device's stored
// defaults only with the next request 0x71 of another setter.
int SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast, Rk220State& s);
// Requests 0x52, 0x65 (the motor speed and direction the device reported, the new LED) and
// 0x71.
int SetLedBright(uint8_t led, Rk220State& s);

// Request 0x52: the device's LED brightness. No operation calls it.
int RK220_GetLedBright(uint8_t* led);

// Reads the block and sends request 0x65 with the block's motor speed, direction and LED
// brightness, each replaced by the value given for it: 4 when the read fails (nothing is sent)
// or the request fails, else 0. The cache is not touched.
int SendMotorLedFromDevice(std::optional<uint16_t> speed, std::optional<uint8_t> dir,
                           std::optional<uint8_t> led);

// Fills every group of the cache that holds neither a value read from the device nor one the
// driver wrote, from one read of the block; nothing is sent when every group is known. 0, or 4
// when the read fails (the cache is then unchanged). An operation that sends the whole cached
// block calls it first, so that no value the device never reported and the application never set
// reaches the device.
int CompleteAdcCache(Rk220State& s = g_rk220);

// The single-parameter operations of an older firmware: 7 with every firmware the driver
// serves, nothing sent. No operation calls them.
int RK220_SetAdcGainOld(uint8_t value);
int RK220_SetAdcOffsetOld(uint8_t value);
int RK220_SetAdcThresholdOld(uint8_t value);
int RK220_SendAdcThresholdOld(uint8_t value);
int RK220_ReadAdcThresholdOld(uint8_t* value);
int RK220_GetAdcGainOld(uint8_t* value);
int RK220_GetAdcOffsetOld(uint8_t* value);
int RK220_GetAdcThresholdOld(uint8_t* value);

// ---- resolution and motor speeds ----

bool IsScanResolution(int resolution);
// The line delay (request 0xBD) that goes with a resolution: 20 at 200 and 158 DPI, 15 at 100.
uint16_t LineDelayFor(int resolution);

// A resolution other than 200, 158 or 100: 8, nothing sent or changed. Otherwise request 0xB6
// (its failure: 4, nothing more sent, the image resolution unchanged); the image resolution;
// for a row of the variant's table, the line delay, the row's motor speed, its LED brightness
// and its margin pair; then request 0xB5 with the margin pair. 0, or 4 when any of the later
// requests failed (the sequence still runs to its end).
int SetImageResolution(int resolution, Rk220State& s, const Variant& v);

// Requests 0x52 and 0x65 with the low 16 bits of `speed` and the direction and LED brightness the
// device reported, no request 0x71; the cached speed on success.
int RK220_SetMotorSpeed(uint32_t speed, Rk220State& s = g_rk220);

// Stores the pair first, then request 0x9B with it (the pair stays stored when it fails).
int SetHeadMoveSpeed(int a, int b, Rk220State& s);

int RK220_KM_SetDPI(uint32_t value);                  // request 0xB6
int RK220_KM_HDelay(uint32_t value);                  // request 0xBD
int RK220_KM_SetMargine(uint32_t first, uint32_t second);  // request 0xB5
int RK220_KM_RDelay(uint32_t value);                  // request 0xBE; no operation calls it
// The image resolution to the caller; 0. No operation calls it.
int RK220_GetImageDPI(int* resolution);
// Request 0xC5 (0xC4 for version bytes 0x8A and 0x8C) with the pair, stored on success. No
// operation calls it.
int RK220_SetUseOption(uint32_t a, uint32_t b, Rk220State& s = g_rk220);

// ---- the scan parameters the device keeps ----

// Pixel data size codes as the device takes them (request 0x63).
inline constexpr uint8_t kPixelCode8 = 0;
inline constexpr uint8_t kPixelCode4 = 1;
inline constexpr uint8_t kPixelCode1 = 2;

// 2 for 1 bit, 1 for 4 bits, 0 for 8 bits and every other value.
constexpr uint8_t PixelCodeForBits(uint32_t bits) {
    return bits == 1 ? kPixelCode1 : bits == 4 ? kPixelCode4 : kPixelCode8;
}
// 8, 4 or 1 for the codes 0, 1 and 2; none for any other code.
constexpr std::optional<uint32_t> BitsForPixelCode(uint8_t code) {
    switch (code) {
        case kPixelCode8: return 8;
        case kPixelCode4: return 4;
        case kPixelCode1: return 1;
        default: return std::nullopt;
    }
}

// Request 0x63 with the code of `bits`; the cached code on success.
int SetPixelDataSize(uint32_t bits, Rk220State& s);
// IN 0x56: the code's bits to the caller and the code to the cache. A code the driver does not
// know answers 4 with neither written.
int GetPixelDataSize(uint32_t* bits, Rk220State& s);
// Request 0x62 with the low 16 bits of `lines`, no range test; the cached line number on
// success.
int SetLineNumber(uint32_t lines, Rk220State& s);
// IN 0x55 into `lines`; the cached line number does not change.
int ReadLineNumber(uint32_t* lines);
// IN 0x52, then request 0x65 with the block's motor speed and LED brightness and bit 0 of
// `direction`, no request 0x71; the cached direction (its low byte) on success.
int SetMotorDir(uint32_t direction, Rk220State& s);
// IN 0x52: the block's motor direction into `direction`; the cached direction does not change.
int ReadMotorDir(uint32_t* direction);

// 6 with the scanner off, nothing sent. Otherwise request 0x82; the motor-running flag is cleared
// whatever it answered.
int RK220_MotorStop();

// No exported operation reaches these.
// The scan width requests the drivers share: request 0x73 with the width, or IN 0xA0 into
// `width`, the width kept in `kept` on success; true on success. Each driver answers with its
// own codes.
bool SendScanWidth(uint32_t width, uint16_t& kept);
bool FetchScanWidth(uint32_t& width, uint16_t& kept);

int RK220_SetScanWidth(uint32_t width, Rk220State& s = g_rk220);   // request 0x73
int RK220_GetScanWidth(uint32_t* width, Rk220State& s = g_rk220);  // IN 0xA0, also to the cache
// 6 with the scanner off; 0 with nothing sent while the motor runs; else the motor-running flag
// is set, then request 0x81 (the flag stays set when it fails).
int RK220_MotorStart();
// 6 with the scanner off; else request 0x80.
int RK220_MotorGo(uint32_t value);
// Requests 0x91 (address), 0x92 (selector 0, length), `length` bytes of `buffer` on the bulk-out
// pipe, 0x97 (selector 0, length); 8 when the buffer holds fewer than `length` bytes; 4 at the
// first failure.
int RK220_KM_FlashWrite(std::span<const uint8_t> buffer, uint32_t address, uint32_t length);
// Requests 0x91 (address), 0xB4 and 0x9A (selector 0, length), then `length` bytes from the
// bulk-in pipe into `buffer`; 8 when the buffer holds fewer; 4 at the first failure.
int RK220_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length);

}  // namespace tolmarix::rk220
