// The PTW5 family's calibration scans as the scanner sends them: the PTW5's two-sided and
// one-sided scans and the A6's block reader, and the image checks the calibrations run on what
// arrived, with each driver's rules: the sensor's edges, the gain and white tests, the pattern.
#include <cstdint>

#include "drivers/a6/a6_calibration.h"
#include "drivers/ptw5/ptw5_calibration.h"
#include "drivers/ptw5/ptw5_calibration_checks.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::ptw5;

constexpr uint32_t kPtw5Kinds[] = {1, 255, 0};
constexpr uint16_t kWidths[] = {864, 1728, 100, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedScanner()) return 0;
    fuzzing::FuzzInput in(data, size);
    Ptw5State s;
    s.line_number = static_cast<uint16_t>(in.range(0, 200));
    s.scan_width = in.pick(kWidths);
    const uint8_t flags = in.byte();
    s.calibrating = (flags & 1) != 0;
    const bool a6 = (flags & 2) != 0;
    const uint32_t kind = a6 ? in.byte() % 4 : in.pick(kPtw5Kinds);
    const int32_t left = in.range(-10, 900);
    const int32_t right = left + in.range(770, 840);
    fuzzing::FeedDevice(in.rest());

    CalibrationImages images;
    const int answer = a6 ? a6::A6_CalibrationScan(s, images, kind)
                          : PTW5_CalibrationScan(s, images, kind);
    if (answer != TOLMARIX_OK) return 0;
    const CalibrationChecks& checks = a6 ? a6::kA6CalibrationChecks : kPtw5CalibrationChecks;
    for (const ScanImage& side : images.side) {
        if (side.data == nullptr) continue;
        if (side.height < 0 || side.height > s.line_number) __builtin_trap();
        shared::SheetEdges::Side edges;
        CalibCheckGain(side, edges, checks);
        CalibCheckWhite(side, edges, checks);
        CalibCheckPattern(side, left, right);
    }
    return 0;
}
