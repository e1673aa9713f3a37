// The simulated LV800 family's calibration scan: one band of what the front sensor makes of the
// sheet with the front's ADC gain, offset and brightness as the device holds them when the scan
// starts.
#include <iterator>

#include "sim/device.h"
#include "sim/lv800/lv800_scanner.h"

namespace tolmarix::sim {
namespace {

constexpr int kBandLines = 32;
constexpr size_t kGain0 = 0;
constexpr size_t kOffset0 = 1;
constexpr size_t kBright0 = 2;
constexpr uint8_t kLastTransfer = 1;

}  // namespace

std::vector<uint8_t> Lv800Scanner::calibration_band() const {
    const uint8_t gain = state.current.adc[kGain0];
    const uint8_t offset = state.current.adc[kOffset0];
    const uint8_t bright = state.current.adc[kBright0];
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(kBandLines) * kLv800LinePixels + 2);
    const uint8_t status[] = {kLastTransfer, 0};
    if (status_first_) out.insert(out.end(), std::begin(status), std::end(status));
    for (int i = 0; i < kBandLines; ++i) {
        const auto pixels = ScanningLine(*sheet, 0, i, kLv800LinePixels, 8, 0);
        for (const uint8_t p : pixels) out.push_back(SensorLevel(sensor, p, gain, offset, bright));
    }
    if (!status_first_) out.insert(out.end(), std::begin(status), std::end(status));
    return out;
}

void Lv800Scanner::calibration_scan() {
    if (before_calibration_scan) before_calibration_scan(calibration_scans_);
    ++calibration_scans_;
    state.scan_length = kBandLines;
    if (device() != nullptr) device()->queue_in(calibration_band());
}

}  // namespace tolmarix::sim
