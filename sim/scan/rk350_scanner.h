// The simulated RK350 scanning a sheet: the RK350 firmware with the image stream of request 0x85
// (sim/scan/marker_stream.h). A scan start drops what the host left unread of the last stream
// and queues the whole new stream at once, made from the face the start's side bit names (0 the
// front, 1 the back) and the resolution and line number the device holds then. A calibration
// scan (IN 0xC3) sends, in the same way, what the three sensor segments make of the sheet's front
// with the device's ADC sets (sim/scan/segment_sensor.h).
//
// The print and scan (IN 0x8A) prints first and scans the front while the sheet goes out: its
// stream is pending until the host first reads, and the host's requests in between (a resolution
// set again, the ADC configuration) are taken; the stream then has the resolution and line
// number the device holds at that read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "sim/firmware/rk350_firmware.h"
#include "sim/scan/marker_stream.h"
#include "sim/scan/segment_sensor.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

class Rk350Scanner : public Rk350Firmware {
public:
    explicit Rk350Scanner(uint8_t major, uint8_t minor = 0);

    // The sheet in the feeder for every scan; the built-in test chart to begin with.
    std::shared_ptr<const Sheet> sheet;
    MarkerShape shape;
    // A scan start leaves unread bytes of the last stream in the pipe.
    bool keep_unread = false;
    // Each pipe read takes this long on the virtual clock.
    uint32_t read_ms = 0;
    // The stream never ends: once it is read, every read finds another transfer of zeros.
    bool endless = false;

    // Calibration scans: each sensor segment, a hook run before each scan (given the scans made
    // so far), and the count of scans made.
    std::array<SensorSegment, kSensorSegments> segments{};
    std::function<void(int)> before_calibration_scan;
    int calibration_scans = 0;

    // The stream a scan of this side started now would send.
    std::vector<uint8_t> stream(int side) const;
    // Pixels per row at the resolution the device holds.
    int row_width() const { return MarkerRowWidth(state.dpi); }

    void before_read(int pipe, uint32_t length, size_t queued) override;
    // A print and scan's stream waits for the host's first read.
    bool print_scan_pending() const { return print_scan_pending_; }

protected:
    void scan_started(const ScanStart& start) override;

private:
    void calibration_scan();
    bool print_scan_pending_ = false;
};

}  // namespace tolmarix::sim
