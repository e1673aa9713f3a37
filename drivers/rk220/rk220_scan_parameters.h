// The RK220 family's scan parameters that the device keeps and the driver caches (pixel data
// size, line number, scan width), the scan motor's direction, the feed motor, and two flash
// transfers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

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
int RK220_VQ_SetPixelDataSize(uint32_t bits, Rk220State& s);
// IN 0x56: the code's bits to the caller and the code to the cache. A code the driver does not
// know answers 4 with neither written.
int RK220_VQ_GetPixelDataSize(uint32_t* bits, Rk220State& s);
// Request 0x62 with the low 16 bits of `lines`, no range test; the cached line number on
// success.
int RK220_VQ_SetLineNumber(uint32_t lines, Rk220State& s);
// IN 0x55 into `lines`; the cached line number does not change.
int ReadLineNumber(uint32_t* lines);
// IN 0x52, then request 0x65 with the block's motor speed and LED brightness and bit 0 of
// `direction`, no request 0x71; the cached direction (its low byte) on success.
int RK220_VQ_SetMotorDir(uint32_t direction, Rk220State& s);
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
int RK220_MotorGo(uint32_t value);  // 6 with the scanner off; else request 0x80
// Requests 0x91 (address), 0x92 (selector 0, length), `length` bytes of `buffer` on the bulk-out
// pipe, 0x97 (selector 0, length); 8 when the buffer holds fewer than `length` bytes; 4 at the
// first failure.
int RK220_KM_FlashWrite(std::span<const uint8_t> buffer, uint32_t address, uint32_t length);
// Requests 0x91 (address), 0xB4 and 0x9A (selector 0, length), then `length` bytes from the
// bulk-in pipe into `buffer`; 8 when the buffer holds fewer; 4 at the first failure.
int RK220_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length);

}  // namespace tolmarix::rk220
