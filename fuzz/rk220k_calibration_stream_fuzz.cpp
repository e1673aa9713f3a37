// The colour model's calibration scans as the scanner sends them (the marker stream through the
// select reader in colour mode 0: three rows a line), the front scan into the scan's own storage
// and the back scan into the records' data, and the image checks the colour calibration runs on
// what arrived: the sheet's brightness, each segment's edges, saturation and uniformity.
#include <array>
#include <cstdint>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220k/colour_calibration_checks.h"
#include "drivers/rk220k/rk220k_calibration_scan.h"
#include "drivers/rk220k/rk220k_state.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::rk220k;

constexpr int kDpis[] = {200, 100, 300};
constexpr uint16_t kWords[] = {0xE501, kFirstLedTunedWord};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedScanner()) return 0;
    fuzzing::FuzzInput in(data, size);
    g_rk220k = Rk220kState{};
    Rk220kState& s = g_rk220k;
    g_imageDpi = in.pick(kDpis);
    s.firmware_word = in.pick(kWords);
    s.device_lines = static_cast<uint16_t>(in.range(0, 120));
    // The front scan gives each record room for 10000 lines: the back scan's records keep the
    // inputs small.
    const uint32_t kind = in.byte() % 8 == 0 ? kCalibrationFrontScan : kCalibrationBackScan;
    const int32_t selector = in.byte() % 3;
    const uint8_t margin = in.byte();
    fuzzing::FeedDevice(in.rest());

    // The back scan's records: the device lines' three rows of the scan width each.
    std::vector<uint8_t> front_rows(size_t{3} * s.device_lines * s.scan_width + 1);
    std::vector<uint8_t> back_rows(front_rows.size());
    CalibrationImage image;
    image.front = {s.scan_width, 0, 8, front_rows.data()};
    image.back = {s.scan_width, 0, 8, back_rows.data()};
    if (RK220K_ScanCalibrationImage(image, kind) != TOLMARIX_OK) return 0;
    const int32_t room = kind == kCalibrationFrontScan ? kCalibrationImageLines : s.device_lines;
    if (image.front.height < 0 || image.front.height > 3 * room) __builtin_trap();

    const CalibrationValues& values = CalibrationValuesFor(s.firmware_word);
    RK220K_CheckSheetBrightness(image.front);
    SensorEdges edges;
    for (uint32_t segment = 0; segment < kChannels; ++segment)
        RK220K_FindSensorEdges(image.front, edges, segment, selector, g_imageDpi,
                               values.edge_threshold);
    for (uint8_t channel = 0; channel < kChannels; ++channel)
        for (uint8_t phase : {kGainPhase, kOffsetPhase})
            RK220K_CheckSaturation(image.front, edges, 0, channel, channel, phase, g_imageDpi,
                                   values);
    std::array<uint8_t, kChannels> shares{};
    RK220K_CheckUniformity(image.front, edges, shares, g_imageDpi, margin);
    return 0;
}
