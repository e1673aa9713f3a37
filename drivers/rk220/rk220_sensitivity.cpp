/*
 * Sends the infrared sensitivity values and runs the sensor calibration. The calibration can first
 * draw the sheet in and check for it, and it ends in UseSensitivity, so the value calibrated with
 * is also the one put in use.
 */
#include "drivers/rk220/rk220_sensitivity.h"

#include <algorithm>
#include <array>

#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220/rk220_support.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

namespace {
// Keeps bits 0 to 7, so 0x1FF is sent as 0xFF and 256 as 0.
constexpr uint8_t LowByte(uint32_t value) { return static_cast<uint8_t>(value & 0xFF); }
}  // namespace

int UseSensitivity(uint32_t value) {
    Cmd1_WriteUseSensitivity(LowByte(value));  // the second request decides
    return FromCommand(Cmd1_WriteSensitivity(LowByte(value)));
}

int SetSensitivity(uint32_t value) { return FromCommand(Cmd1_WriteSensitivity(LowByte(value))); }

int SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return FromCommand(side == 0 ? Cmd1_WriteUserSensitivity0(a, b, c, d)
                                 : Cmd1_WriteUserSensitivity1(a, b, c, d));
}

// The words go through a local table so that a failed read leaves the caller's array alone; on
// success the caller needs room for kUserSensitivityEntries words.
int GetUserSensitivity(uint32_t index, uint32_t* words) {
    std::array<uint32_t, kUserSensitivityEntries> table{};
    if (Cmd1_ReadUserSensitivity(index, table) != 1) return TOLMARIX_DEVICE_ERROR;
    std::copy(table.begin(), table.end(), words);
    return TOLMARIX_OK;
}

int IrSensorCalibration(uint32_t value, uint32_t prepare) {
    if (prepare != 0) {
        // The sheet is drawn to the sensors; only what they then see counts.
        VQ_SetMotorDir(1);
        Cmd1_PreparePaper(kIrPreparePaper);
        PlatformSleepMs(kIrPrepareSettleMs);
        uint32_t sensors = 0;  // a failed read counts as no sheet
        RK220_ReadSensorBits(&sensors);
        if (sensors == 0) return TOLMARIX_DEVICE_ERROR;
    }
    // The full 32-bit value goes out here, whereas UseSensitivity sends its low byte.
    Cmd1_IrSensorCalibration(value, prepare);
    return UseSensitivity(value);
}

}  // namespace tolmarix::rk220
