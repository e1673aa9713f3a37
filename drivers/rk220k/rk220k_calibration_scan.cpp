/*
 * Runs one calibration scan: a start request sets the device sending, then the select reader fills
 * the records. The front scan reads into storage owned by the image, the back scan into data
 * pointers the caller has already set. RK220K_FreeImageData ends the use of the front rows.
 */
#include "drivers/rk220k/rk220k_calibration_scan.h"

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220k {
namespace {

constexpr uint8_t kFrontSide = 0;
constexpr uint8_t kBackSide = 1;
constexpr uint8_t kSelectScan = 1;
constexpr uint8_t kCalibrationScanValue = 0;

// Both records go to the reader whichever side is asked for; its answer 1 becomes 0, anything else
// 4.
int Read(CalibrationImage& image, uint32_t side) {
    const Rk220kState& s = g_rk220k;
    return RK220K_ReadSelectScanData(&image.front, &image.back, s.scan_width, s.device_lines,
                                     s.pixel_format, side, RK220K_ColourImageSettings()) == 1
               ? TOLMARIX_OK
               : TOLMARIX_DEVICE_ERROR;
}

}  // namespace

int RK220K_ScanCalibrationImage(CalibrationImage& image, uint32_t kind) {
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    RK220K_VQ_SetUsbCheck();
    RK220K_VQ_SetImageDPI(static_cast<uint32_t>(g_imageDpi));
    // A reference, so scan_width and device_lines below are read as they stand after the
    // resolution call.
    const Rk220kState& s = g_rk220k;

    if (kind == kCalibrationFrontScan) {
        uint16_t length = 0;  // not used
        if (Cmd1_StartCalibrationScan(kCalibrationScanValue, length) != 1)
            return TOLMARIX_DEVICE_ERROR;
        image.front.height = image.back.height = kCalibrationImageLines;
        // The reader keeps as much of the stream as the front record's size on entry allows,
        // three rows a line in mode 0: the record is given its width and room for all of it.
        image.front.width = s.scan_width;
        // Starting from size_t keeps the product out of 32-bit arithmetic on 64-bit builds: a
        // width of 2000 gives 60,000,000 bytes.
        const size_t bytes = size_t{3} * kCalibrationImageLines * s.scan_width;
        // Frees the rows of an earlier scan held by the same image.
        image.rows = shared::AllocateWorkingStorage(bytes);
        image.front.data = image.rows.get();
        if (image.front.data == nullptr) return TOLMARIX_DEVICE_ERROR;
        return Read(image, kFrontSide);
    }
    if (kind == kCalibrationBackScan) {
        if (Cmd1_StartScan(g_useHold != 0 ? 1 : 0, kBackSide, 0, kSelectScan) != 1)
            return TOLMARIX_DEVICE_ERROR;
        image.front.height = image.back.height = s.device_lines;
        return Read(image, kBackSide);
    }
    return TOLMARIX_OK;
}

void RK220K_FreeImageData(CalibrationImage& image) {
    image.rows.reset();
    // front.data only borrows from rows, so it must not outlive them.
    image.front.data = nullptr;
}

}  // namespace tolmarix::rk220k
