/*
 * Turns the device's status word into the one the application sees, and moves sheets out at a
 * speed derived from the last written motor speed. Sheet operations first pass a shared test of
 * the scanner and motor flags, then send their requests, so a refusal there leaves the device
 * alone. The state links the calls: the written motor speed selects the eject speed value, and the
 * paper-out speed sets the shortest length accepted later. Values are kept only after the device
 * has accepted them. The entries at the end supply the RK350's variant and state.
 */
#include "drivers/rk350/rk350_status.h"

#include <span>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_firmware_groups.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_settings.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint32_t kMaxEjectLength = 0xFFFF;
// Bit 3 is left out: the report carries it, but it does not count as a sensor here.
constexpr uint32_t kAnySensorBits = 0x7 | rk220::kPaperSensorBits;

struct EjectSpeeds {
    uint8_t mode2;
    uint8_t base;
};
// By written motor speed 0 to 10; any other speed takes the first row.
constexpr EjectSpeeds kEjectSpeeds[] = {{25, 63},  {25, 64},  {28, 64},  {30, 89},
                                        {40, 134}, {45, 148}, {50, 167}, {55, 172},
                                        {60, 187}, {65, 202}, {70, 218}};

// By paper-out speed 1 to 10; any other speed has no minimum.
constexpr double kEjectMinimum[] = {4.0,      4.0,      8.0,      14.1875,  15.75,
                                    16.84375, 17.46875, 18.09375, 18.875,   19.34375};

// Callers test the result as a condition, which relies on TOLMARIX_OK being 0. With the scanner
// off and the motor flag set, the scanner's code wins.
int RefusedSheetOperation() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    return TOLMARIX_OK;
}

}  // namespace

// Only the low flag bits are inverted. A device word of 0x11 gives 0x0E from those and 0x10 from
// the sensors, so 0x1E, or 0x8000001E with an image stored.
uint32_t StatusReport(uint32_t device_word, const Variant& v, const Rk350State& s) {
    return (~device_word & rk220::kDeviceFlagBits) |
           (device_word & (rk220::kPaperSensorBits | v.status_bits)) |
           (s.image_stored != 0 ? kImageStoredBit : 0);
}

int GetStatus(uint32_t* word, const Variant& v, const Rk350State& s) {
    uint32_t device_word = 0;
    if (Cmd1_ReadStatus(device_word) != 1) return TOLMARIX_DEVICE_ERROR;
    *word = StatusReport(device_word, v, s);
    return TOLMARIX_OK;
}

// Written speed 8 gives 60 in mode 2, 187 in mode 0 and 280 in mode 1 (280.5 truncated), so the
// result can exceed a byte. The default written speed, 3400, lies outside the table and uses row
// 0: 25 in mode 2.
uint32_t EjectSpeedValue(uint8_t mode, uint16_t written_motor_speed) {
    const EjectSpeeds& row =
        kEjectSpeeds[written_motor_speed < std::size(kEjectSpeeds) ? written_motor_speed : 0];
    if (mode == 2) return row.mode2;
    const float factor = mode == 1 ? 1.5f : 1.0f;
    return static_cast<uint32_t>(static_cast<float>(row.base) * factor);
}

int RK350_SetEjectSpeedValue(uint8_t mode, const Rk350State& s) {
    uint32_t speed = 0;
    RK350_GetMotorSpeed(&speed, s);
    return RK350_Command190(EjectSpeedValue(mode, static_cast<uint16_t>(speed)));
}

// The speed value must go out before the sheet request it applies to.
int EjectSheet(uint8_t kind, uint32_t arg, const Variant& v, Rk350State& s) {
    if (const int refused = RefusedSheetOperation()) return refused;
    if (RK350_SetEjectSpeedValue(v.eject_speed_mode, s) != TOLMARIX_OK)
        return TOLMARIX_DEVICE_ERROR;
    const int result = Cmd1_Eject(kind, static_cast<uint8_t>(arg & 0xFF));
    // Runs even when the eject failed, and its own result is dropped so that the caller gets the
    // eject's. On success it also changes the written motor speed: with code 6 the next eject uses
    // row 6, value 50 in mode 2.
    if (v.eject_restores_speed) RK350_SetMotorSpeed(s.motor_speed_code, s);
    return FromCommand(result);
}

// The range test keeps the index inside the ten-entry table, whose first entry is for speed 1:
// speed 4 reads entry 3, 14.1875.
double EjectLengthMinimum(int32_t p) {
    return p >= 1 && p <= 10 ? kEjectMinimum[p - 1] : 0.0;
}

int EjectLength(uint8_t kind, uint32_t length, const Rk350State& s) {
    if (const int refused = RefusedSheetOperation()) return refused;
    // At the default paper-out speed 2 the limit is 8, so 7 is refused and 8 passes; at speed 4 it
    // is 28.375, so 29 is the least. A length of 0x80000000 or more turns negative and is refused
    // here, not by the range test below.
    if (2 * EjectLengthMinimum(s.paper_out_speed) > static_cast<int32_t>(length))
        return TOLMARIX_NOT_SUPPORTED;
    // The request carries 16 bits: a longer length would reach the device as another one.
    if (length > kMaxEjectLength) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(Cmd1_WriteEjectLength(kind, length));
}

int SetScanEjectSpeedAndDir(uint32_t a, uint32_t b, uint32_t c, Rk350State& s) {
    if (s.version_word != kScanEjectWord) return TOLMARIX_NOT_SUPPORTED;
    if (Cmd1_WriteScanEjectSpeedDir(a, b, c) != 1) return TOLMARIX_DEVICE_ERROR;
    // Reached only once the device took the values, so a failed request leaves the earlier ones in
    // place.
    s.scan_eject = {static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)};
    return TOLMARIX_OK;
}

// Success also replaces the written motor speed, so a value of 3 makes the next eject use row 3.
// Where the eject then restores the motor speed code, the paper-out speed kept here still governs
// the length limit.
int SetPaperOutSpeed(uint32_t p, Rk350State& s) {
    if (s.version_word < kFirstPaperOutSpeedWord) return TOLMARIX_NOT_SUPPORTED;
    const int r = RK350_SetMotorSpeed(p, s);
    if (r == TOLMARIX_OK) s.paper_out_speed = static_cast<int32_t>(p);
    return r;
}

// The span only views the caller's memory, so the buffer must hold at least kSerialNumberBytes
// bytes.
int RK350_GetSerial(uint8_t* buffer) {
    return FromCommand(
        Cmd1_ReadSerial(std::span<uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes)));
}

int RK350_SetSerial(const uint8_t* buffer) {
    const std::span<const uint8_t, kSerialNumberBytes> serial(buffer, kSerialNumberBytes);
    // Chunks sent before a failure are not undone, so an error can leave the device with part of
    // the new serial number.
    for (uint32_t i = 0; i < 6; ++i)
        if (Cmd1_WriteSerialChunk(serial, i) != 1) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int RK350_EjectByMotorDir(const Variant& v, Rk350State& s) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    if (const int r = RK350_SetEjectSpeedValue(1, s); r != TOLMARIX_OK) return r;
    uint32_t dir = 0;
    if (RK350_GetMotorDir(&dir) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    // A non-zero direction gives kind 0, eject, and zero gives kind 1, reject. EjectSheet repeats
    // the scanner test and adds the motor-running one.
    return EjectSheet(dir != 0 ? 0 : 1, 0, v, s);
}

int RK350_AnySensorSet(uint32_t* any, const Variant& v, const Rk350State& s) {
    uint32_t word = 0;
    // The result is not tested: a failed read leaves the word 0, which reports no sensor. Bits 0
    // to 2 are seen after the inversion, so a device word of 0 yields 1.
    GetStatus(&word, v, s);
    *any = (word & kAnySensorBits) != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK350_Reset() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_Reset());
}

int RK350_GetUseHold(uint32_t* hold) {
    *hold = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

// The RK350's entries.
int RK350_VQ_GetStatus(uint32_t* word) { return GetStatus(word, kRk350Variant, g_rk350); }

int RK350_VQ_Eject(uint32_t arg) { return EjectSheet(kEject, arg, kRk350Variant, g_rk350); }
int RK350_VQ_Reject(uint32_t arg) { return EjectSheet(kReject, arg, kRk350Variant, g_rk350); }
int RK350_VQ_EjectLength(uint32_t length) { return EjectLength(kEject, length, g_rk350); }
int RK350_VQ_RejectLength(uint32_t length) { return EjectLength(kReject, length, g_rk350); }

int RK350_VQ_SetScanEjectSpeedandDir(uint32_t a, uint32_t b, uint32_t c) {
    return SetScanEjectSpeedAndDir(a, b, c, g_rk350);
}

// Reached without the open test: after a close the link refuses the requests.
int RK350_VQ_SetPaperOutSpeed(uint32_t p) { return SetPaperOutSpeed(p, g_rk350); }

int RK350_VQ_GetSerial(uint8_t* buffer) { return RK350_GetSerial(buffer); }
int RK350_VQ_SetSerial(uint8_t* buffer) { return RK350_SetSerial(buffer); }

}  // namespace tolmarix::rk350
