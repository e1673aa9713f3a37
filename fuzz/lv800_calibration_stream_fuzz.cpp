// The LV800 family's calibration band as the scanner sends it, into the LV800's record over the
// caller's storage and into the LV800N's buffers, and the image checks each driver's calibration
// runs on what arrived: the sensor's edges, gain, white, offset and brightness tests in both
// directions, and the pattern test.
#include <cstdint>
#include <vector>

#include "drivers/lv800/lv800_calibration.h"
#include "drivers/lv800/lv800_calibration_checks.h"
#include "drivers/lv800/lv800_calibration_search.h"
#include "drivers/lv800n/lv800n_calibration.h"
#include "drivers/lv800n/lv800n_calibration_checks.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;

constexpr uint16_t kWidths[] = {864, 432, 1000, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedScanner()) return 0;
    fuzzing::FuzzInput in(data, size);
    const uint16_t lines = static_cast<uint16_t>(in.range(0, 200));
    const uint16_t width = in.pick(kWidths);
    const uint8_t flags = in.byte();
    const bool lv800n = (flags & 1) != 0;
    const uint8_t direction = (flags >> 1) & 1;
    const uint8_t mode = (flags & 4) != 0 ? 0 : lv800::kCalibrationScanMode;
    const int32_t first = in.range(-10, 900);
    const int32_t last = first + in.range(770, 840);
    fuzzing::FeedDevice(in.rest());

    // The LV800's record lies over the caller's storage, the scan width × line number bytes
    // (and a byte more: it always has data); the LV800N's in buffers of its own.
    ScanImage record{};
    std::vector<uint8_t> storage(size_t{width} * lines + 1);
    lv800::Lv800State s;
    s.scan_width = width;
    s.line_number = lines;
    lv800n::Lv800nState n;
    n.line_number = n.base.line_number = lines;
    lv800n::CalibrationBuffers buffers = lv800n::AllocateCalibrationBuffers(n);
    const int answer = lv800n ? lv800n::LV800N_CalibrationScan(record, buffers, mode, n)
                              : lv800::LV800_CalibrationScan(record, storage, mode, s);
    if (answer != TOLMARIX_OK || record.data == nullptr) return 0;
    if (record.height < 0 || record.height > lines) __builtin_trap();

    lv800::CalibrationEdges edges;
    if (lv800n) {
        lv800n::LV800N_CalibCheckGain(record, edges);
        lv800n::LV800N_CalibCheckOffset(record, edges, direction);
        lv800n::LV800N_CalibCheckBright(record, edges, direction);
        lv800n::LV800N_CalibCheckPattern(record, first, last);
    } else {
        lv800::LV800_CalibCheckGain(record, edges);
        lv800::LV800_CalibCheckWhite(record, edges, direction);
        lv800::LV800_CalibCheckPattern(record, first, last);
    }
    return 0;
}
