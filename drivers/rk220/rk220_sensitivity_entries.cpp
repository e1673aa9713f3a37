// The RK220's entries for the infrared sensitivity and the infrared sensor calibration.
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_sensitivity.h"

namespace tolmarix::rk220 {

int RK220_VQ_UseSensitivity(uint32_t value) { return UseSensitivity(value); }
int RK220_VQ_SetSensitivity(uint32_t value) { return SetSensitivity(value); }
int RK220_VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return SetUserSensitivity(a, b, c, d, side);
}
int RK220_VQ_GetUserSensitivity(uint32_t index, uint32_t* words) {
    return GetUserSensitivity(index, words);
}
int RK220_VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    return IrSensorCalibration(value, prepare);
}

}  // namespace tolmarix::rk220
