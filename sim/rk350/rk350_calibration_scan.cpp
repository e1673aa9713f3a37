// The simulated RK350 family's calibration scan: the rows the device holds as its line number,
// as the sensor segments see the front of the sheet in the feeder (the dark backing when there
// is none) with the ADC sets the device holds, sent as an image stream.
#include "sim/device.h"
#include "sim/rk350/rk350_scanner.h"

namespace tolmarix::sim {

void Rk350Scanner::calibration_scan() {
    if (before_calibration_scan) before_calibration_scan(calibration_scans);
    ++calibration_scans;
    if (device() == nullptr) return;
    AdcSets sets{};
    for (size_t set = 0; set < sets.size(); ++set) sets[set] = group(rk350_block::kSet0 + 4 * set);
    const SheetFace* face = sheet_present() && sheet ? &sheet->front : nullptr;
    const int in = device()->pipe_of(0x82);
    if (!keep_unread) device()->clear_queue(in);
    device()->queue(in, MarkerChunks(SegmentCalibrationImage(face, state.dpi, state.line_number,
                                                             segments, sets),
                                     shape));
}

}  // namespace tolmarix::sim
