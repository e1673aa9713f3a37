// The colour model's status words and sheet transport: the status report, the paper sensors,
// the scan-end word, the paper test, and the eject speed chosen from the scan motor speed code.
// The status report and eject / reject are the driver's entries (rk220k_entries.h).
#pragma once

#include <cstdint>

namespace tolmarix::rk220k {

// The status report of a device word (request 0x51): bits 0-3 inverted, bits 4-8 (paper
// sensors), 12 and 29 as they are, bit 31 while the device flash holds a print image; every
// other bit 0.
inline constexpr uint32_t kDeviceFlagBits = 0xF;
inline constexpr uint32_t kPaperSensorBits = 0x1F0;
inline constexpr uint32_t kStoredImageBit = 1u << 31;
constexpr uint32_t StatusReport(uint32_t device_word, bool image_stored) {
    constexpr uint32_t kCopied = kPaperSensorBits | 1u << 12 | 1u << 29;
    return (~device_word & kDeviceFlagBits) | (device_word & kCopied) |
           (image_stored ? kStoredImageBit : 0);
}

// The scan-end word (request 0x4F) keeps bits 12, 28 and 29 (scan faults) and 30 (the scan still
// runs).
inline constexpr uint32_t kScanFaultBits = 1u << 12 | 1u << 28 | 1u << 29;
inline constexpr uint32_t kScanRunningBit = 1u << 30;

// The status word's bits 4-8 with all others 0; non-zero means a sheet is present. 4 on a
// failed read, the caller's value untouched.
int RK220K_ReadPaperSensors(uint32_t* sensors);
// The scan-end word's fault and running bits; 4 on a failed read, the caller's value untouched.
int RK220K_ReadScanEndStatus(uint32_t* status);
// 1 when any of report bits 0, 1, 2 and 4-8 is set (bit 3 is not looked at), else 0; 0. A
// failed status read delivers 0 (no sheet) and answers 4.
int RK220K_IsPaper(uint32_t* present);
// 1 when the status reads and report bit 3 is set (device bit 3 clear), else 0.
int RK220K_ReportedStatusBit3();

// The eject speed (request 0xBE) for motor_speed_code: the table's value times 1.0 (variant 0
// and any other) or 1.5 (variant 1), truncated.
inline constexpr uint8_t kEjectSpeedPlain = 0;
inline constexpr uint8_t kEjectSpeedFast = 1;
uint32_t EjectSpeedFor(uint32_t motor_speed_code, uint8_t variant);
int RK220K_SetEjectSpeed(uint8_t variant);
// 6 while the scanner is off; the fast eject speed, then eject when the device's motor
// direction is non-zero, else reject. The first failure, or the eject's answer. No exported
// operation calls it.
int RK220K_ScanPaperEject();

}  // namespace tolmarix::rk220k
