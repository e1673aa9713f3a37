// The RK220G's entries for its settings: resolution and scan motor speed, the parameter block's
// groups, LED brightness and the print-head move speed, each the RK220 family's operation over the RK220G's state.
#include "drivers/rk220/rk220_adc.h"
#include "drivers/rk220/rk220_resolution.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_settings.h"
#include "drivers/rk220g/rk220g_state.h"

namespace tolmarix::rk220g {

int RK220G_VQ_SetImageDPI(int resolution) {
    return rk220::RK220_VQ_SetImageDPI(resolution, Rk220gResolutionRow, g_rk220g);
}

// No range test: the low 16 bits are sent and cached.
int RK220G_VQ_SetMotorSpeed(int speed) {
    return rk220::RK220_SetMotorSpeed(static_cast<uint32_t>(speed), g_rk220g);
}

int RK220G_VQ_SetTPHMoveSpeed(int a, int b) {
    return rk220::RK220_VQ_SetTPHMoveSpeed(a, b, g_rk220g);
}

int RK220G_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                           uint8_t* threshold1) {
    return rk220::RK220_VQ_GetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220g);
}

int RK220G_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return rk220::RK220_VQ_SetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220g);
}

int RK220G_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return rk220::RK220_VQ_GetAdcParam0(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return rk220::RK220_VQ_SetAdcParam0(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return rk220::RK220_VQ_GetAdcParam1(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return rk220::RK220_VQ_SetAdcParam1(gain, offset, bright, contrast, g_rk220g);
}

int RK220G_VQ_SetLedBright(uint8_t level) { return rk220::RK220_VQ_SetLedBright(level, g_rk220g); }

}  // namespace tolmarix::rk220g
