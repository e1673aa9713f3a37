/*
 * Takes the calibration images in two independent ways. The first uses the family's calibration
 * scan and then corrects the front lines in memory, if a level is given. The second sets up the
 * scan reader itself, with fixed calibration values in place of the user's resolution, depth and
 * line count, and has the front lines treated while the stream is read. Both fill the caller's
 * CalibrationImages, which must outlive any use of the records in it.
 */
#include "drivers/rk220g/gray_calibration_image.h"

#include <span>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/rk220g_variant.h"
#include "drivers/shared/pipe_block_source.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220g {
namespace {

constexpr int kFullLineDpi = 200;  // calibration scans send full lines at every resolution

}  // namespace

int RK220G_ScanCalibrationImage2(rk220::CalibrationImages& images, uint32_t mode, uint8_t level) {
    if (g_scannerOn != 1) return TOLMARIX_DEVICE_ERROR;
    // Starts as 1, so a call that leaves it untouched does not count as a failed read.
    int read = 1;
    if (rk220::RK220_ScanCalibrationImage(images, mode, rk220::CalibrationLayout::FullWidth,
                                          &read) != TOLMARIX_OK ||
        read != 1)
        return TOLMARIX_DEVICE_ERROR;
    const ScanImage& front = images.front;
    if (level == 0 || level == kNoCorrection || front.data == nullptr) return TOLMARIX_OK;
    const auto stride = static_cast<size_t>(ScanImageStride(front.width, front.bits));
    // Rows lie a stride apart, but only the pixels of each are handed over, so any padding behind
    // them stays as it is. The back is never corrected here.
    for (int32_t y = 0; y < front.height; ++y)
        RK220G_CorrectLineAtLevel(
            std::span<uint8_t>(front.data + stride * static_cast<size_t>(y),
                               static_cast<size_t>(front.width)),
            level, g_rk220g_shading.model);
    return TOLMARIX_OK;
}

int RK220G_ScanThroughScanReader(rk220::CalibrationImages& images, uint32_t mode) {
    if (g_scannerOn != 1) return TOLMARIX_DEVICE_ERROR;
    // This return comes before `images` is touched, so the records keep whatever they held.
    if (mode > rk220::kCalibrateBoth) return TOLMARIX_OK;
    const rk220::Rk220State& s = g_rk220g;
    const bool two_sided = mode != rk220::kCalibrateFront;
    rk220::ImageReadInputs in;
    in.version_byte = s.fw_version;
    in.b0 = (s.version_word & 1) != 0;
    in.dpi = kFullLineDpi;
    in.format_code = 0;  // the calibration's 8 bits
    in.two_sided = two_sided;
    in.width = rk220::kScanWidth;
    in.lines = rk220::kCalibrationLines;
    in.threshold[0] = s.adc.Adc_threshold0;
    in.threshold[1] = s.adc.Adc_threshold1;
    const size_t side_bytes = static_cast<size_t>(rk220::kScanWidth) * rk220::kCalibrationLines;
    // At 8 bits a pixel is one byte, so a side takes width times lines, and the back doubles that.
    // All storage is obtained before the request, so a failed allocation leaves no started scan
    // behind.
    images.rows = shared::AllocateWorkingStorage(side_bytes * (two_sided ? 2 : 1));
    if (!images.rows || !rk220::AllocateImageRead(in, rk220::kCalibrationLines, images.storage))
        return TOLMARIX_DEVICE_ERROR;
    images.two_sided = two_sided;
    // The record only points into images.rows, which keeps ownership; the front and back records
    // made from it below do the same.
    ScanImage record{rk220::kScanWidth, rk220::kCalibrationLines, 8, images.rows.get()};
    rk220::FrontLines front;
    const rk220::ReaderVariant variant = Rk220gFrontLines(s, front);
    // Set after the call above, so that the full-line resolution stands whatever that call wrote.
    front.dpi = kFullLineDpi;

    uint16_t length = 0;
    if (Cmd1_StartCalibrationScan(static_cast<uint8_t>(mode), length) != 1)
        return TOLMARIX_DEVICE_ERROR;
    rk220::ReadImage(in, variant, images.storage,
                     shared::PipeBlocks(images.storage.block_buffer()), record);
    // Each side's run holds the rows that arrived: the back's follows the front's.
    images.front = record;
    if (two_sided) {
        images.back = record;
        // The height is the one left after reading: with 20 rows per side the back starts 20 *
        // kScanWidth bytes in.
        images.back.data += static_cast<size_t>(rk220::kScanWidth) * record.height;
    }
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220g
