/*
 * Calibrates the infrared sensor's sensitivity and then checks that the sensor has settled. In
 * sheet mode the reported status must show a sheet before the calibration request goes out, and
 * the sensor status must read 0 before the new value is written. Sheet mode's failures and success
 * all run on to the same two closing writes, while the other modes return before them once the
 * calibration request succeeds.
 */
#include "drivers/ptw5/ptw5_sensitivity.h"

#include <array>

#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_status.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {
namespace {

constexpr uint32_t kSettlePauseMs = 200;
constexpr uint32_t kSheetMode = 1;
constexpr uint32_t kReportedSheet = 0x1;  // reported bit 0: device status bit 1 clear
constexpr uint32_t kSensorBits = 0x3;

int AdjustAndCheck(uint32_t value, uint32_t& word) {
    // After a failed read word is 0, so a caller can tell that case from a sensor bit still set,
    // although both give the same answer.
    if (PTW5_ReadIrSensorStatus(word) != TOLMARIX_OK || word != 0) return kSensitivityUnsettled;
    const auto v = static_cast<uint8_t>(value);
    if (Cmd2_WriteSensitivity(v) != 1 || Cmd2_WriteUseSensitivity(v) != 1)
        return TOLMARIX_DEVICE_ERROR;
    // The table's contents are dropped; only the outcome of the read counts.
    std::array<uint32_t, 8> table{};
    return PTW5_ReadSensitivity(0, table);
}

}  // namespace

int PTW5_WriteUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t selector) {
    const auto write = selector == 0 ? Cmd2_WriteUserSensitivity0 : Cmd2_WriteUserSensitivity1;
    return StatusOf(write(a, b, c, d));
}

int PTW5_ReadIrSensorStatus(uint32_t& word) {
    word = 0;
    uint32_t byte = 0;
    if (Cmd2_ReadIrSensorStatus(byte) != 1) return TOLMARIX_DEVICE_ERROR;
    // A byte of 0x04 gives word 0 and so counts as settled; 0x06 gives 2 and does not.
    word = byte & kSensorBits;
    return TOLMARIX_OK;
}

int PTW5_SensitivityCalibration(const Ptw5State& s, uint32_t value, uint32_t mode,
                                uint32_t& word) {
    PlatformSleepMs(kSettlePauseMs);
    int result = TOLMARIX_OK;
    if (mode == kSheetMode) {
        uint32_t status = 0;
        if (GetStatus(s, status) != TOLMARIX_OK)
            result = TOLMARIX_DEVICE_ERROR;
        else if ((status & kReportedSheet) == 0)
            result = TOLMARIX_NO_SHEET;
    }
    if (result == TOLMARIX_OK) {
        if (Cmd2_IrSensorCalibration(value, mode) != 1) {
            result = TOLMARIX_DEVICE_ERROR;
        } else if (mode != kSheetMode) {
            // The sensor is not read on this path, so word is set here rather than left with the
            // caller's value.
            word = 0;
            return TOLMARIX_OK;
        } else {
            result = AdjustAndCheck(value, word);
        }
    }
    const auto v = static_cast<uint8_t>(value);
    // These writes leave result alone, so the caller still gets the first failure.
    Cmd2_WriteUseSensitivity(v);
    Cmd2_WriteSensitivity(v);
    return result;
}

}  // namespace tolmarix::ptw5
