// The simulated RK220G's calibration scans during a grey-option calibration.
#include <algorithm>

#include "sim/rk220/rk220g_scanner.h"
#include "sim/scan/calibration_stream.h"

namespace tolmarix::sim {
namespace {

constexpr uint16_t kFlag = 0x80;
constexpr uint16_t kStartValue = 17;
constexpr uint16_t kPassValue = 1;
constexpr uint16_t kFullWidthDpi = 200;  // full lines at every resolution
// A sensor that reads the sheet as it is at gain 0 and offset 0.
constexpr SensorResponse kAsItIs{.white_at_gain0 = 255, .per_gain = 0, .per_offset = 0};

// The product is formed as an int before the division, so it cannot overflow a byte, and the
// result rounds down: pixel 200 at grey 103 gives 20600 / 255 = 80, and 255 gives the grey itself.
void ScaleFace(SheetFace& face, int grey) {
    for (uint8_t& p : face.pixels) p = static_cast<uint8_t>(p * grey / 255);
}

}  // namespace

std::vector<uint8_t> Rk220gScanner::calibration_stream(uint16_t mode) const {
    const auto& requests = rk220.gray_calibrations;
    // Searched from the newest request back, so the latest start counts and levels of an earlier
    // calibration are left out.
    const auto start = std::find_if(requests.rbegin(), requests.rend(), [](const Recorded& r) {
        return r.index == kStartValue && (r.value & kFlag) != 0;
    });
    const Sheet* in_feeder = sheet_in_feeder();
    if (in_feeder == nullptr) return adc_calibration_stream(mode, nullptr);
    if (start == requests.rend()) {
        if (column_response.empty()) return adc_calibration_stream(mode, in_feeder);
        return adc_calibration_stream(mode, SeenThrough(*in_feeder, column_response).get());
    }
    // The range stops short of the start itself, which also carries the flag and would otherwise
    // count as a level.
    const auto levels = std::count_if(requests.rbegin(), start, [](const Recorded& r) {
        return r.index != kPassValue && (r.value & kFlag) != 0;
    });
    const auto& g = rk220.gray_option.current;
    std::array<CalibrationSide, 2> sides{CalibrationSide{sensors[0], g[1], g[2]},
                                         CalibrationSide{sensors[1], g[5], g[6]}};
    Sheet seen = *in_feeder;
    if (levels > 0) {
        // The count becomes an index: three requests read entry 2, grey 46; from the sixteenth on
        // it stays at entry 15, grey 199.
        const int grey = level_greys[static_cast<size_t>(std::min<long>(levels, 16) - 1)];
        ScaleFace(seen.front, grey);
        ScaleFace(seen.back, grey);
        sides = {CalibrationSide{kAsItIs, 0, 0}, CalibrationSide{kAsItIs, 0, 0}};
    }
    // With a response of 5, a 255 pixel at grey 22 reads 27; added before the scaling, the 5 would
    // be lost to the limit of 255.
    if (!column_response.empty()) seen = *SeenThrough(seen, column_response);  // after the grey
    return CalibrationStream(&seen, mode, kFullWidthDpi, sides, shape);
}

}  // namespace tolmarix::sim
