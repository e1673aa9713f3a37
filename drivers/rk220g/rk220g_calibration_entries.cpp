// The RK220G's calibration entries: the family's ADC calibration over the driver's own state,
// the grey-option calibration, and the family's infrared sensitivity operations.
#include "drivers/rk220/rk220_calibration.h"
#include "drivers/rk220/rk220_sensitivity.h"
#include "drivers/rk220g/gray_calibration.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_gray_options.h"
#include "drivers/rk220g/rk220g_state.h"

namespace tolmarix::rk220g {

// The ADC calibration leaves the shading correction off: its values no longer fit the new gain
// and offset until a grey-option calibration (or the application) switches it on again.
int RK220G_VQ_Calibration(uint32_t side) {
    static constexpr rk220::CalibrationVariant kRk220g{
        .bad_side = TOLMARIX_NOT_SUPPORTED,
        .no_sheet_at_start = TOLMARIX_NO_SHEET,
        .set_image_dpi = RK220G_VQ_SetImageDPI,
        .eject = RK220G_VQ_Eject,
        .correction_off = [] { WriteGrayOption0(0); },
    };
    return rk220::RK220_VQ_Calibration(side, g_rk220g, kRk220g);
}

int RK220G_VQ_Calibration2(uint32_t side) { return GrayCalibration(side); }

int RK220G_VQ_UseSensitivity(uint32_t value) { return rk220::UseSensitivity(value); }
int RK220G_VQ_SetSensitivity(uint32_t value) { return rk220::SetSensitivity(value); }
int RK220G_VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return rk220::SetUserSensitivity(a, b, c, d, side);
}
int RK220G_VQ_GetUserSensitivity(uint32_t index, uint32_t* words) {
    return rk220::GetUserSensitivity(index, words);
}
int RK220G_VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    return rk220::IrSensorCalibration(value, prepare);
}

}  // namespace tolmarix::rk220g
