// The simulated LV800 (firmware major bytes 0xB6 and 0xB7): command set 2's firmware with the
// LV800's scan streams.
//
// A scan start (IN 0x85, or 0x86 for the reverse pass) answers the line count it will send and
// queues the whole stream on the bulk-in pipe: transfers of 32 lines of 864 pixels at the
// depth the device holds (OUT 0x63: 0 = 8 bits, 1 = 4 bits, 2 = 1 bit, any other 8 bits), the
// front band then, two-sided, the back band, and then two status bytes: the first 1 on the
// image's last transfer (as the shape says), the second a running transfer count. Lines are
// packed leftmost pixel in the high bits; 1-bit pixels are 1 above the side's threshold of the
// parameter block. The image is the sheet's lines, at most the line number rounded up to 32.
// A start can instead send the raw rows of the announced lines (two-sided: front row, back row),
// without status bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sim/firmware/command_set2_firmware.h"
#include "sim/scan/block_stream.h"
#include "sim/scan/sensor_response.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

inline constexpr int kLv800LinePixels = 864;

class Lv800Scanner : public CommandSet2Firmware {
public:
    static bool Serves(uint8_t major) { return major == 0xB6 || major == 0xB7; }
    // The settings the scanner leaves its factory with; current and stored start from them
    // (motor speed index 5, direction 0, LED 200).
    static std::array<uint8_t, 16> FactoryBlock();

    explicit Lv800Scanner(uint8_t major, uint8_t minor = 0);

    // The sheet in the feeder for every scan; the built-in test chart to begin with.
    std::shared_ptr<const Sheet> sheet;
    // The shape of every band stream sent.
    StreamShape shape;
    // Two-sided starts, or one-sided ones, send raw rows instead of bands.
    bool raw_two_sided = false;
    bool raw_one_sided = false;
    // What the starts announce instead of the image's lines.
    std::optional<uint16_t> announced_lines;
    // Virtual time that passes while the host reads each piece from the pipe.
    uint32_t ms_per_read = 0;
    // How the front sensor answers the front's gain, offset and brightness in a calibration
    // scan, and what runs before each such scan (given the count of those before it).
    SensorResponse sensor;
    std::function<void(int)> before_calibration_scan;

    int depth() const;
    int image_lines(bool two_sided) const;
    // The stream a start would queue now.
    std::vector<uint8_t> band_stream(bool two_sided) const;
    std::vector<uint8_t> raw_rows(uint16_t lines, int sides = 2) const;
    // A calibration scan's one transfer: 32 lines of 864 8-bit pixels, each what the front
    // sensor makes of the sheet with the front's gain, offset and brightness, and the status
    // bytes of the image's last transfer (after the band, or before it where the model sends
    // them first).
    std::vector<uint8_t> calibration_band() const;
    // Line `line` of a side as the device sends it.
    std::vector<uint8_t> line(int side, int line) const;

    void before_read(int pipe, uint32_t length, size_t queued) override;

protected:
    void scan_started(const ScanStart& start) override;
    // Answers a calibration start: one band on the bulk-in pipe.
    void calibration_scan();
    // The model sends each transfer's status bytes before its bands.
    bool status_first_ = false;

private:
    int calibration_scans_ = 0;
};

}  // namespace tolmarix::sim
