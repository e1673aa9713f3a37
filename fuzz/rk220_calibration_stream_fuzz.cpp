// The RK220 family's calibration scan as the scanner sends it: one side or both, in the ADC
// calibration's layout (the front turned, at the resolution's width) and in the RK220G's grey
// calibration layout (full lines, a shading level's corrections applied), and the image checks
// the calibrations run on what arrived: the sheet's edges, saturation, white and the pattern.
#include <cstdint>

#include "core/connection_state.h"
#include "drivers/rk220/calibration_image.h"
#include "drivers/rk220g/gray_calibration_checks.h"
#include "drivers/rk220g/gray_calibration_image.h"
#include "drivers/shared/calibration_checks.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::rk220;
using namespace tolmarix::shared;

constexpr int kDpis[] = {200, 158, 100};

// Both records describe rows that lie in the images' own storage.
void CheckRecord(const ScanImage& record, const CalibrationImages& images) {
    if (record.data == nullptr) return;
    if (record.bits != 8 || record.height < 0 || record.height > kCalibrationLines)
        __builtin_trap();
    const uint8_t* rows = images.rows.get();
    const size_t side = static_cast<size_t>(record.width) * kCalibrationLines;
    if (record.data < rows || record.data + static_cast<size_t>(record.height) * record.width >
                                  rows + 2 * side)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedScanner()) return 0;
    fuzzing::FuzzInput in(data, size);
    g_imageDpi = in.pick(kDpis);
    const uint32_t mode = in.byte() % 4;
    const uint8_t flags = in.byte();
    const bool grey = (flags & 1) != 0;
    const uint8_t level = in.byte() % 18;
    const int32_t pattern_start = in.range(-10, 1800);
    const int32_t pattern_end = pattern_start + in.range(770, 840);
    fuzzing::FeedDevice(in.rest());

    CalibrationImages images;
    const int answer = grey ? rk220g::RK220G_ScanCalibrationImage2(images, mode, level)
                            : RK220_ScanCalibrationImage(images, mode);
    if (answer != TOLMARIX_OK || images.rows == nullptr) return 0;
    CheckRecord(images.front, images);
    CheckRecord(images.back, images);

    for (const ScanImage* record : {&images.front, &images.back}) {
        if (record->data == nullptr) continue;
        SheetEdges::Side edges;
        if (grey) {
            rk220g::RK220G_CheckGainSaturation2(*record, edges);
            rk220g::RK220G_CheckWhiteLevel2(*record, edges);
        } else {
            RK220_CheckGainSaturation(*record, edges);
            RK220_CheckWhiteLevel(*record, edges);
        }
        RK220_CheckCalibrationPattern(*record, pattern_start, pattern_end);
    }
    return 0;
}
