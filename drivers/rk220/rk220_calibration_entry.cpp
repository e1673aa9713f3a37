// The RK220's sensor calibration, the entry of VQ_Calibration for model code 2.
#include "drivers/rk220/rk220_calibration.h"
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

int RK220_VQ_Calibration(uint32_t side) {
    static constexpr CalibrationVariant kRk220{
        .bad_side = TOLMARIX_DEVICE_ERROR,
        .no_sheet_at_start = TOLMARIX_DEVICE_ERROR,
        .set_image_dpi = RK220_VQ_SetImageDPI,
        .eject = RK220_VQ_Eject,
    };
    return RK220_VQ_Calibration(side, g_rk220, kRk220);
}

}  // namespace tolmarix::rk220
