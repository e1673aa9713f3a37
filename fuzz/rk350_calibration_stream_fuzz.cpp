// The RK350 family's calibration scan as the scanner sends it (its marker stream, 8 bits, never
// cropped), on the RK350 and the RK370XE, and the image checks the calibration runs on what
// arrived: each third's edges, saturation at the gain and the offset, the white ratios and the
// sheet-edge pattern.
#include <cstdint>

#include "core/connection_state.h"
#include "drivers/rk350/rk350_calibration.h"
#include "drivers/rk350/rk350_calibration_checks.h"
#include "drivers/rk350/rk350_variant.h"
#include "drivers/rk370xe/rk370xe_variant.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::rk350;

constexpr int kDpis[] = {100, 200, 300};
constexpr uint16_t kWidths[] = {864, 1728, 2592, 100};
constexpr uint16_t kWords[] = {0xF113, 0xF101, 0xF205};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedScanner()) return 0;
    fuzzing::FuzzInput in(data, size);
    g_imageDpi = in.pick(kDpis);
    Rk350State s;
    s.scan_width = in.pick(kWidths);
    s.line_number = static_cast<uint16_t>(in.range(0, 130));
    s.version_word = in.pick(kWords);
    const Variant& v = in.flag() ? rk370xe::kRk370xeVariant : kRk350Variant;
    const uint32_t mode = in.byte() % 4;
    const int32_t edge_first = in.range(-10, 2600);
    const int32_t edge_end = edge_first + in.range(770, 840);
    fuzzing::FeedDevice(in.rest());

    CalibrationImage image;
    if (RK350_CaptureCalibrationImage(image, mode, v, s) != TOLMARIX_OK || !image.data) return 0;
    const ScanImage& record = image.record;
    if (record.height < 0 || record.height > s.line_number ||
        static_cast<int64_t>(record.width) * record.height >
            static_cast<int64_t>(s.scan_width) * s.line_number)
        __builtin_trap();

    CalibrationSegments segments;
    for (uint8_t segment = 0; segment < kSegments; ++segment) {
        RK350_CheckGainSaturated(record, 0, segment, g_imageDpi, segments);
        RK350_CheckOffsetSaturated(record, 0, segment, segments);
        RK350_CompareWhiteRatio(record, 0, segment, segments);
    }
    RK350_CheckSheetEdge(record, edge_first, edge_end);
    return 0;
}
