/*
 * Scans the calibration target into two 8-bit records that share one allocation. A scan passes its
 * checks, gets its storage, starts the device, then hands the pipe's blocks to the family's
 * planned reader. The geometry and layout kept with the records tie these steps together: the
 * allocation sets them and the read builds its plan from them, so the buffer and the rows written
 * into it agree in size.
 */
#include "drivers/rk220/calibration_image.h"

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/shared/pipe_block_source.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220 {
namespace {

constexpr int kBits = 8;

constexpr int kFullWidthDpi = 200;

shared::BlockGeometry CalibrationGeometry(bool two_sided, CalibrationLayout layout) {
    const int dpi = layout == CalibrationLayout::Turned ? g_imageDpi : kFullWidthDpi;
    return shared::GeometryOf(shared::LineKind::EightBit, dpi, kBits, kScanWidth, two_sided ? 2 : 1);
}

// The back upside down in a run of its own; the front mirrored and upside down (turned), or as
// received.
ImagePlan CalibrationPlan(const shared::BlockGeometry& g, CalibrationLayout layout) {
    ImagePlan plan;
    plan.bits = kBits;
    // At 8 bits a byte is a pixel, so the line's byte count serves as the record's width.
    plan.width = static_cast<int32_t>(g.line_bytes);
    plan.stride = static_cast<uint32_t>(ScanImageStride(plan.width, kBits));
    plan.line_bytes = g.line_bytes;
    plan.sides = g.sides;
    plan.expected = kCalibrationLines;
    // Reversing the bytes mirrors an 8-bit line, and upside down reverses the order of the lines;
    // together they make the 180-degree turn.
    plan.side[0] = layout == CalibrationLayout::Turned
                       ? SidePlan{.run = 0, .upside_down = true, .work = LineWork::ByteReverse}
                       : SidePlan{.run = 0, .upside_down = false, .work = LineWork::Copy};
    plan.side[1] = {.run = 1, .upside_down = true, .work = LineWork::Copy};
    return plan;
}

}  // namespace

bool AllocateCalibrationImages(CalibrationImages& images, bool two_sided,
                                CalibrationLayout layout) {
    const shared::BlockGeometry g = CalibrationGeometry(two_sided, layout);
    const auto width = static_cast<int32_t>(g.line_bytes);
    images.two_sided = two_sided;
    images.layout = layout;
    // `side_bytes` is one side's share of a single block. That holds the whole image, because a
    // calibration scan is 32 lines and a block carries 32 lines per side.
    images.rows = shared::AllocateWorkingStorage(static_cast<size_t>(g.side_bytes) * g.sides);
    images.front = {width, kCalibrationLines, kBits, images.rows.get()};
    // Checked for null before the offset is added, since the allocation's outcome is tested
    // further down.
    images.back = {width, kCalibrationLines, kBits,
                   two_sided && images.rows ? images.rows.get() + g.side_bytes : nullptr};
    if (images.rows != nullptr && AllocateBlockStorage(g, kCalibrationLines, images.storage))
        return true;
    // Emptied whole, so that a later read finds `rows` null and allocates again instead of using
    // half of the storage.
    images = CalibrationImages{};
    return false;
}

int RK220_ReadCalibrationImage(CalibrationImages& images, bool two_sided) {
    // The read follows the storage's geometry, so the rows it fills are always its own.
    if ((images.rows == nullptr || images.two_sided != two_sided) &&
        !AllocateCalibrationImages(images, two_sided))
        return TOLMARIX_DEVICE_ERROR;
    const ImagePlan plan = CalibrationPlan(images.storage.geometry, images.layout);
    const shared::BlockSource pipe = shared::PipeBlocks(images.storage.block_buffer());
    bool last_read_ok = true;
    // Wraps the pipe to note how the latest block read went. Each call overwrites the flag, so
    // after the stream it tells of the last read; an earlier success does not hide a final
    // failure.
    const shared::BlockSource source = [&](uint32_t bytes) {
        const uint8_t* block = pipe(bytes);
        last_read_ok = block != nullptr;
        return block;
    };
    ScanImage whole{plan.width, 0, kBits, images.rows.get()};
    ReadPlanned(plan, std::nullopt, images.storage, source, whole);
    const int32_t lines = whole.height;
    // The back's rows follow the front lines that arrived, so its start is worked out again from
    // the count. With a stride of 1728, 32 lines put it at byte 55296; 0 lines put it where the
    // front starts.
    images.front = {plan.width, lines, kBits, images.rows.get()};
    images.back = {plan.width, two_sided ? lines : 0, kBits,
                   two_sided ? images.rows.get() + static_cast<size_t>(lines) * plan.stride
                             : nullptr};
    return last_read_ok ? 1 : TOLMARIX_DEVICE_ERROR;
}

int RK220_ScanCalibrationImage(CalibrationImages& images, uint32_t mode, CalibrationLayout layout,
                               int* read) {
    if (const int r = ScanPreconditions(); r != TOLMARIX_OK) return r;
    // `read` is left unwritten here and on each error return, so a caller that looks at it must
    // set it beforehand.
    if (mode > kCalibrateBoth) return TOLMARIX_OK;
    const bool two_sided = mode != kCalibrateFront;
    if (!AllocateCalibrationImages(images, two_sided, layout)) return TOLMARIX_DEVICE_ERROR;
    uint16_t scan_length = 0;  // the device's own; the image follows whatever it says
    if (Cmd1_StartCalibrationScan(static_cast<uint8_t>(mode), scan_length) != 1)
        return TOLMARIX_DEVICE_ERROR;
    const int r = RK220_ReadCalibrationImage(images, two_sided);
    if (read != nullptr) *read = r;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
