// The RK220K's status report, paper test and sheet transport.
#include "drivers/rk220k/rk220k_status.h"

#include <array>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

namespace {
// Report bits that count as a sheet in the paper test: 0, 1, 2 and 4-8.
constexpr uint32_t kPaperTestBits = 0x7 | kPaperSensorBits;
constexpr uint32_t kReportedBit3 = 1u << 3;

// Eject speeds by motor speed code 1 to 10; any other code takes kOtherEjectSpeed.
constexpr std::array<uint32_t, 10> kEjectSpeeds = {64, 64, 89, 134, 148, 167, 172, 187, 202, 218};
constexpr uint32_t kOtherEjectSpeed = 63;

int SheetRequest(uint8_t mode, uint32_t length) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (RK220K_SetEjectSpeed(kEjectSpeedPlain) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    // The length travels in the request's one-byte field.
    return FromCommand(Cmd1_Eject(mode, static_cast<uint8_t>(length)));
}
}  // namespace

// A failed read leaves the caller's value as it was.
int RK220K_VQ_GetStatus(uint32_t* status) {
    uint32_t word = 0;
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *status = StatusReport(word, g_rk220k.image_stored != 0);
    return TOLMARIX_OK;
}

int RK220K_VQ_Eject(uint32_t length) { return SheetRequest(rk220::kEjectSheet, length); }
int RK220K_VQ_Reject(uint32_t length) { return SheetRequest(rk220::kRejectSheet, length); }

int RK220K_ReadPaperSensors(uint32_t* sensors) { return rk220::RK220_ReadPaperSensors(sensors); }

int RK220K_ReadScanEndStatus(uint32_t* status) {
    uint32_t word = 0;
    if (Cmd1_ReadScanStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *status = word & (kScanFaultBits | kScanRunningBit);
    return TOLMARIX_OK;
}

int RK220K_IsPaper(uint32_t* present) {
    uint32_t report = 0;
    const int result = RK220K_VQ_GetStatus(&report);
    *present = result == TOLMARIX_OK && (report & kPaperTestBits) != 0 ? 1 : 0;
    return result;
}

int RK220K_ReportedStatusBit3() {
    uint32_t report = 0;
    return RK220K_VQ_GetStatus(&report) == TOLMARIX_OK && (report & kReportedBit3) != 0 ? 1 : 0;
}

uint32_t EjectSpeedFor(uint32_t motor_speed_code, uint8_t variant) {
    const uint32_t speed = motor_speed_code >= 1 && motor_speed_code <= kEjectSpeeds.size()
                               ? kEjectSpeeds[motor_speed_code - 1]
                               : kOtherEjectSpeed;
    const float factor = variant == kEjectSpeedFast ? 1.5f : 1.0f;
    return static_cast<uint32_t>(static_cast<float>(speed) * factor);
}

int RK220K_SetEjectSpeed(uint8_t variant) {
    return FromCommand(Cmd1_WriteRDelay(EjectSpeedFor(g_rk220k.motor_speed_code, variant)));
}

// The eject and reject set the plain speed again before they move the sheet.
int RK220K_ScanPaperEject() {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    if (RK220K_SetEjectSpeed(kEjectSpeedFast) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    uint32_t dir = 0;
    if (RK220K_VQ_GetMotorDir(&dir) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    return dir != 0 ? RK220K_VQ_Eject(0) : RK220K_VQ_Reject(0);
}

}  // namespace tolmarix::rk220k
