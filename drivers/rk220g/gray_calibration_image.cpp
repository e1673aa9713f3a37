#include "drivers/rk220g/gray_calibration_image.h"

#include <span>

#include "api/connection_state.h"
#include "api/scan_image.h"
#include "drivers/rk220g/rk220g_shading.h"

namespace tolmarix::rk220g {

int RK220G_ScanCalibrationImage2(rk220::CalibrationImages& images, uint32_t mode, uint8_t level) {
    if (g_scannerOn != 1) return TOLMARIX_DEVICE_ERROR;
    int read = 1;
    if (rk220::RK220_ScanCalibrationImage(images, mode, rk220::CalibrationLayout::FullWidth,
                                          &read) != TOLMARIX_OK ||
        read != 1)
        return TOLMARIX_DEVICE_ERROR;
    const ScanImage& front = images.front;
    if (level == 0 || level == kNoCorrection || front.data == nullptr) return TOLMARIX_OK;
    const auto stride = static_cast<size_t>(ScanImageStride(front.width, front.bits));
    for (int32_t y = 0; y < front.height; ++y)
        RK220G_CorrectLineAtLevel(
            std::span<uint8_t>(front.data + stride * static_cast<size_t>(y),
                               static_cast<size_t>(front.width)),
            level, g_rk220g_shading.model);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220g
