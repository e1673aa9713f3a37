// The simulated PTW5's calibration scan: one image of the sheet in the feeder (both sides, or
// the front alone as `calibration_sides` says), 8 bits a pixel, as each side's sensor makes it
// with the gain and offset its ADC group holds. Columns
// past the sheet's width, and every column without a sheet, see the dark backing. The front
// sensor's lines arrive mirrored, as in a scan.
#include <algorithm>

#include "sim/device.h"
#include "sim/ptw5/ptw5_scanner.h"

namespace tolmarix::sim {
namespace {

constexpr uint32_t kDeviceNoSheet = 1;  // device status bit 0: no sheet at the first sensor
constexpr size_t kGroupBytes = 4;       // gain, offset, bright, contrast

}  // namespace

void Ptw5Scanner::calibration_scan() {
    if (before_calibration_scan) before_calibration_scan(calibration_scans);
    ++calibration_scans;
    if (device() == nullptr) return;
    const bool present = (state.status & kDeviceNoSheet) == 0;
    BandSettings s = settings(true);
    s.pixel_size = 0;
    const auto& adc = state.current.adc;
    device()->queue_in(FramedBands(*sheet, s, shape, calibration_sides, [&](int side, int line) {
        std::vector<uint8_t> row(kPtw5Width, 0);
        const SheetFace& face = side == 0 ? sheet->front : sheet->back;
        if (present && line < face.height) {
            const size_t at = static_cast<size_t>(side) * kGroupBytes;
            const int columns = std::min(face.width, kPtw5Width);
            for (int x = 0; x < columns; ++x)
                row[static_cast<size_t>(x)] = SensorLevel(
                    sensors[static_cast<size_t>(side)], face.at(x, face.height - 1 - line),
                    adc[at], adc[at + 1]);
        }
        if (side == 0) std::reverse(row.begin(), row.end());
        return row;
    }));
}

}  // namespace tolmarix::sim
