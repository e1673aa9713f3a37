// The simulated RK220's calibration scan: the image its sensors make of the sheet with the ADC
// gain and offset each side holds when the scan starts.
#include "sim/device.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/scan/calibration_stream.h"

namespace tolmarix::sim {
void Rk220Scanner::calibration_scan(uint16_t mode) {
    if (before_calibration_scan) before_calibration_scan(calibration_scans_);
    ++calibration_scans_;
    send(calibration_stream(mode));
}

const Sheet* Rk220Scanner::sheet_in_feeder() const {
    return (state.status & kSet1SheetBits) != 0 ? sheet.get() : nullptr;
}

std::vector<uint8_t> Rk220Scanner::calibration_stream(uint16_t mode) const {
    return adc_calibration_stream(mode, sheet_in_feeder());
}

std::vector<uint8_t> Rk220Scanner::adc_calibration_stream(uint16_t mode, const Sheet* sheet) const {
    const auto& adc = state.current.adc;
    std::array<CalibrationSide, 2> sides;
    for (size_t side = 0; side < 2; ++side) {
        const size_t at = side == 0 ? rk220_block::kSide0 : rk220_block::kSide1;
        sides[side] = {sensors[side], adc[at], adc[at + 1]};
    }
    return CalibrationStream(sheet, mode, settings(false).dpi, sides, shape);
}

}  // namespace tolmarix::sim
