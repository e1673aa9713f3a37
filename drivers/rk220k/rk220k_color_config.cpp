/*
 * Passes single colour settings between the caller, the device and g_rk220k. The setters update
 * the kept value only after the device accepts the request, so a failure leaves the previous one
 * in place.
 */
#include "drivers/rk220k/rk220k_color_config.h"

#include <array>

#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

namespace {
// Request 0xF4 carries the speed code and the direction; its LED byte is unused here.
constexpr uint8_t kNoLed = 0;
}  // namespace

int ReadColorConfig(ColorConfigBlock& block) {
    std::array<uint8_t, kColorConfigBlockBytes> bytes{};
    if (Cmd1_ReadColorConfigBlock(bytes) != 1) return TOLMARIX_DEVICE_ERROR;
    block = DecodeColorConfigBlock(bytes);
    return TOLMARIX_OK;
}

int WriteMotorSettings(uint8_t speed, uint8_t dir) {
    // Hands back the raw command answer, so callers compare with 1, not TOLMARIX_OK.
    return Cmd1_WriteMotorLed3(speed, dir, kNoLed);
}

int RK220K_SetScanMotorSpeed(uint32_t code) {
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    // Code 0x105 is sent and kept as 5.
    const auto speed = static_cast<uint8_t>(code);
    if (WriteMotorSettings(speed, block.motor_dir) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.motor_speed_code = speed;
    return TOLMARIX_OK;
}

// Answers from the kept code without asking the device.
int RK220K_GetScanMotorSpeed(uint32_t* code) {
    *code = g_rk220k.motor_speed_code;
    return TOLMARIX_OK;
}

int RK220K_SetTPHMoveSpeed(uint32_t first) {
    if (Cmd1_WriteTphMoveSpeed(first, g_rk220k.tph_move_speed[1]) != 1)
        return TOLMARIX_DEVICE_ERROR;
    g_rk220k.tph_move_speed[0] = first;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220k
