// The simulated RK220K scanning a colour sheet and printing: the colour model's firmware with the
// marker stream of request 0x85 (sim/scan/colour_marker_stream.h), the scan-end word the host
// polls after a scan (IN 0x4F), the sheet at the paper sensors, and the print head of the RK220
// family (sim/firmware/rk220_print_head.h), which keeps every raster it printed.
//
// A scan start drops what the host left unread of the last stream (unless told to keep it) and
// queues the whole new stream at once, made from the face the start's side bit names (0 the
// front, 1 the back) with the scan colour mode, resolution and line count the device holds then.
// The sheet is drawn at 200 DPI; at 100 DPI the device sees every second pixel of every second
// row, 864 to a row.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "sim/firmware/rk220_print_head.h"
#include "sim/firmware/rk220k_firmware.h"
#include "sim/scan/colour_marker_stream.h"

namespace tolmarix::sim {

// Both faces of a colour sheet, as Sheet holds a grey one.
struct ColourSheet {
    ColourFace front;
    ColourFace back;
};

// The scan-end word's bits: 12, 28 and 29 report a fault (a jam), 30 that the scan still runs.
inline constexpr uint32_t kRk220kScanFault12 = 1u << 12;
inline constexpr uint32_t kRk220kScanJam = 1u << 28;
inline constexpr uint32_t kRk220kScanFault29 = 1u << 29;
inline constexpr uint32_t kRk220kScanRunning = 1u << 30;

class Rk220kScanner : public Rk220kFirmware {
public:
    explicit Rk220kScanner(uint8_t major = 0xE5, uint8_t minor = 0x0B);

    // The sheet every scan sees; the built-in test chart in grey to begin with.
    std::shared_ptr<const ColourSheet> sheet;
    MarkerShape shape;
    // A scan start leaves unread bytes of the last stream in the pipe.
    bool keep_unread = false;
    // What IN 0x4F answers from now on, one word a read; the last word read stays the answer
    // once they are used up (state.scan_status, 0 to begin with).
    std::deque<uint32_t> scan_end_words;
    // Every raster the print head printed.
    std::shared_ptr<PrintHeadLog> print_log;

    // Samples a row at the resolution the device holds: 864 at 100 DPI, else 1728.
    int row_width() const;
    // The stream a scan of this side started now would send.
    std::vector<uint8_t> stream(int side) const;

protected:
    void scan_started(const ScanStart& start) override;
};

// The face as the sensor sees it at a resolution: as drawn at 200 DPI, every second pixel of
// every second row at 100 DPI.
ColourFace ColourFaceAt(const ColourFace& face, int dpi);

}  // namespace tolmarix::sim
