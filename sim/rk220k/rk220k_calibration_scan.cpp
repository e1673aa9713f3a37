// The simulated RK220K's calibration scan: the side-0 ADC values, LED levels, resolution and line
// count the device holds when the scan starts, and whether a sheet lies at the paper sensors.
#include "sim/device.h"
#include "sim/rk220k/rk220k_scanner.h"

namespace tolmarix::sim {
void Rk220kScanner::calibration_scan() {
    if (before_calibration_scan) before_calibration_scan(calibration_scans);
    ++calibration_scans;
    if (device() == nullptr) return;
    ColourCalibrationFrame frame;
    frame.sheet = (state.status & kSet1SheetBits) != 0;
    frame.dpi = state.dpi;
    frame.lines = state.line_number;
    frame.leds = led(0);
    for (int ch = 0; ch < 3; ++ch) {
        const auto group = channel(0, ch);
        frame.gains[static_cast<size_t>(ch)] = group[0];
        frame.offsets[static_cast<size_t>(ch)] = group[1];
    }
    const int in = device()->pipe_of(0x82);
    device()->clear_queue(in);
    device()->queue(in, MarkerChunks(ColourCalibrationRows(calibration_sensor, frame),
                                     calibration_shape));
}

}  // namespace tolmarix::sim
