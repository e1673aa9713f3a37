/*
 * Forwards the setting calls to the RK220 family's operations, so the same request and caching
 * code serves this driver. Operations that work on cached settings are given g_rk220g, which keeps
 * their values apart from the RK220's own. The resolution call also hands over kRk220gVariant. The
 * factory setting and the read-backs of line number and motor direction take no state.
 */
#include "drivers/rk220g/rk220g_settings.h"

#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_single_requests.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/rk220g_variant.h"

namespace tolmarix::rk220g {

int RK220G_KM_FactorySetting() { return rk220::SendFactorySetting(); }

// The variant brings this driver's resolution table, whose row depends on the motor speed cached
// in g_rk220g. The speed therefore has to be set before the resolution if the LED brightness and
// margins are to match it.
int RK220G_VQ_SetImageDPI(int resolution) {
    return rk220::SetImageResolution(resolution, g_rk220g, kRk220gVariant);
}

// No range test: the low 16 bits are sent and cached.
int RK220G_VQ_SetMotorSpeed(int speed) {
    // The cast wraps a negative speed: -1 becomes 0xFFFFFFFF, whose low 16 bits are 65535. A
    // cached speed outside 1 to 10 leaves later resolution changes without a table row.
    return rk220::RK220_SetMotorSpeed(static_cast<uint32_t>(speed), g_rk220g);
}

int RK220G_VQ_SetTPHMoveSpeed(int a, int b) { return rk220::SetHeadMoveSpeed(a, b, g_rk220g); }

int RK220G_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                           uint8_t* threshold1) {
    return rk220::GetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220g);
}

int RK220G_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return rk220::SetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220g);
}

int RK220G_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return rk220::GetAdcParam0(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return rk220::SetAdcParam0(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return rk220::GetAdcParam1(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return rk220::SetAdcParam1(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_SetLedBright(uint8_t level) { return rk220::SetLedBright(level, g_rk220g); }

int RK220G_VQ_SetPixelDataSize(uint32_t bits) { return rk220::SetPixelDataSize(bits, g_rk220g); }

int RK220G_VQ_GetPixelDataSize(uint32_t* bits) { return rk220::GetPixelDataSize(bits, g_rk220g); }

int RK220G_VQ_SetLineNumber(uint32_t lines) { return rk220::SetLineNumber(lines, g_rk220g); }

int RK220G_VQ_GetLineNumber(uint32_t* lines) { return rk220::ReadLineNumber(lines); }

int RK220G_VQ_SetMotorDir(uint32_t direction) { return rk220::SetMotorDir(direction, g_rk220g); }

int RK220G_VQ_GetMotorDir(uint32_t* direction) { return rk220::ReadMotorDir(direction); }

}  // namespace tolmarix::rk220g
