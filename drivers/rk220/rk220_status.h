// The RK220 family's status word (IN 0x51), its paper and sensor readers, the LED switch and the
// sheet requests; the RK220's status and sheet entries are defined beside them.
#pragma once

#include <cstdint>

namespace tolmarix::rk220 {

// Bits of the device's status word.
inline constexpr uint32_t kDeviceFlagBits = 0xF;        // bits 0-3, reported inverted
inline constexpr uint32_t kPaperSensorBits = 0x1F0;     // bits 4-8: a sheet is present
inline constexpr uint32_t kSensorBits15to19 = 0xF8000;  // bits 15-19
inline constexpr uint32_t kReportedBits = kPaperSensorBits | 0x3000 | kSensorBits15to19;

// The status report of a device word: bits 0-3 inverted, bits 4-8, 12, 13 and 15-19 as they
// are, every other bit 0.
constexpr uint32_t StatusReport(uint32_t device_word) {
    return (~device_word & kDeviceFlagBits) | (device_word & kReportedBits);
}

// The status word's bits 4-8 in their places; non-zero means a sheet is present. 4 on a failed
// read with `sensors` untouched.
int RK220_ReadPaperSensors(uint32_t* sensors);
// True when the status word could be read and a sheet lies on the paper sensors.
bool SheetOnPaperSensors();
// As RK220_ReadPaperSensors with bits 15-19 as well.
int RK220_ReadSensorBits(uint32_t* sensors);
// Reads the status word and drops it: 0 when the read worked, else 4. No operation calls it.
int RK220_KM_IsDevice();
// Request 0x83 with wValue state OR 0x0F. No operation calls it.
int RK220_SetLed(uint8_t state);

// What the family's status, sensor, LED and sheet entries do, for every driver of the family.
// The status report of the device's word into `status` (0 first, so a failed read leaves 0); 4
// when the read fails.
int ReadStatusReport(uint32_t* status);
// Bits 0-4 of the infrared sensor word (IN 0x49) into `sensors` (0 first); 4 when the read fails.
int ReadIrSensors(uint32_t* sensors);
// The LED on (request 0x83 with 0x30) or off (0x00).
int SwitchLed(bool on);
// Request 0x72 with mode 0 (eject) or 1 (reject) and the value's low byte, once the scanner is
// on (else 6) and the motor stands still (else 15).
inline constexpr uint8_t kEjectSheet = 0;
inline constexpr uint8_t kRejectSheet = 1;
int SheetRequest(uint8_t mode, uint32_t value);

}  // namespace tolmarix::rk220
