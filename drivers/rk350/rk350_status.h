// The RK350 family's status report and sheet handling: the status word as the application sees
// it, the eject and reject with their speed value, the eject and reject lengths limited by the
// paper-out speed, the scan-eject and paper-out speeds, and the serial number.
#pragma once

#include <cstdint>

#include "device/param_records.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"

namespace tolmarix::rk350 {

inline constexpr uint32_t kImageStoredBit = 1u << 31;

// The sheet operations' kind: out at the front, or back.
inline constexpr uint8_t kEject = 0;
inline constexpr uint8_t kReject = 1;

// Bits 0 to 3 inverted, the paper sensors (bits 4 to 8) and the variant's bits as the device has
// them, bit 31 the image-stored flag, every other bit 0.
uint32_t StatusReport(uint32_t device_word, const Variant& v, const Rk350State& s);
// IN 0x51: 4 with `word` untouched when it fails; else the report.
int GetStatus(uint32_t* word, const Variant& v, const Rk350State& s);

// The eject speed value (request 0xBE) for the written motor speed: mode 2 its own column,
// modes 0 and 1 the base column times 1.0 and 1.5, truncated.
uint32_t EjectSpeedValue(uint8_t mode, uint16_t written_motor_speed);
int RK350_SetEjectSpeedValue(uint8_t mode, const Rk350State& s);

// 6 with the scanner off, 15 while the motor runs; the variant's eject speed value (4 when it
// fails, nothing else sent); request 0x72 (`kind` 0 eject, 1 reject, the argument's low byte);
// the motor speed code back into the device where the variant does so; 0, or 4 when 0x72 failed.
int EjectSheet(uint8_t kind, uint32_t arg, const Variant& v, Rk350State& s);

// The least length twice over which a sheet can go out at a paper-out speed.
double EjectLengthMinimum(int32_t paper_out_speed);
// 6 with the scanner off, 15 while the motor runs; 7 when twice the minimum for the paper-out
// speed exceeds the length taken signed, 8 above 65535 (what the request can carry), nothing
// sent; else request 0xF6; 0 or 4.
int EjectLength(uint8_t kind, uint32_t length, const Rk350State& s);

// 7 unless the version word is 0xF107; request 0xF5, the values kept on success.
int SetScanEjectSpeedAndDir(uint32_t a, uint32_t b, uint32_t c, Rk350State& s);
// 7 below version word 0xF100; the motor speed written, kept as the paper-out speed on success.
int SetPaperOutSpeed(uint32_t p, Rk350State& s);

// IN 0x45 into the caller's kSerialNumberBytes bytes, in place.
int RK350_GetSerial(uint8_t* buffer);
// The caller's kSerialNumberBytes bytes in chunks 0 to 5 in order (0xB7 to 0xBC), stopping at the
// first failure with 4.
int RK350_SetSerial(const uint8_t* buffer);

// The status word's bits 4 to 8 in their places, non-zero while a sheet is present; 4 on a
// failed read with `sensors` untouched. The RK220's read: the same request and bits.
inline int RK350_ReadPaperSensors(uint32_t* sensors) {
    return rk220::RK220_ReadPaperSensors(sensors);
}

// No export reaches these.
// 6 with the scanner off; the mode 1 speed value, the device's motor direction, then an eject
// when it is not 0, else a reject.
int RK350_EjectByMotorDir(const Variant& v, Rk350State& s);
// 1 when any of the reported bits 0, 1, 2 or 4 to 8 is set (a failed read reports nothing); 0.
int RK350_AnySensorSet(uint32_t* any, const Variant& v, const Rk350State& s);
int RK350_Reset();                      // 6 with the scanner off; else request 0x8D
int RK350_GetUseHold(uint32_t* hold);   // the use-hold flag as 0 or 1

}  // namespace tolmarix::rk350
