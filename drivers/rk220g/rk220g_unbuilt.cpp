// Stand-ins for the RK220G driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk220g/rk220g_entries.h"

namespace tolmarix::rk220g {

int RK220G_VQ_Calibration(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_UseSensitivity(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetSensitivity(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetUserSensitivity(uint32_t, uint32_t, uint32_t, uint32_t,
                                 uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetUserSensitivity(uint32_t, uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_IRSensorCalibration(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_Calibration2(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk220g
