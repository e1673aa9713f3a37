// The simulated colour model RK220K (version bytes 0xE4 and 0xE5), scanning a colour sheet and
// printing.
//
// Its firmware is command set 1's colour family with the colour configuration block current and
// stored (0x70 restores, 0x71 stores), the idle status flags, the print-image geometry, the
// serial number, and the USB check of the firmware from word 0xE50B: below it requests 0x30 and
// 0x31 stall, while the end of the check (0x32) is taken by every version. It scans with the
// marker stream of request 0x85 (sim/scan/colour_marker_stream.h), answers the scan-end word the
// host polls after a scan (IN 0x4F), holds the sheet at the paper sensors, which an eject takes
// out, and prints with the print head of the RK220 family (sim/firmware/print_head.h), which
// keeps every raster it printed.
//
// A scan start drops what the host left unread of the last stream (unless told to keep it) and
// queues the whole new stream at once, made from the face the start's side bit names (0 the
// front, 1 the back) with the scan colour mode, resolution and line count the device holds then.
// The sheet is drawn at 200 DPI; at 100 DPI the device sees every second pixel of every second
// row, 864 to a row. A calibration scan (IN 0xC3) queues, in place of what the host left unread,
// the stream of what the sensor line makes of the sheet with the side-0 ADC values and LED levels
// it holds then (sim/scan/colour_calibration_sensor.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sim/firmware/command_set1_firmware.h"
#include "sim/firmware/print_head.h"
#include "sim/scan/colour_calibration_sensor.h"
#include "sim/scan/colour_marker_stream.h"
#include "sim/scan/marker_stream.h"

namespace tolmarix::sim {

// Byte offsets of the 38-byte colour configuration block (IN 0xF0).
namespace rk220k_block {
constexpr size_t Channel(int side, int channel) { return (side == 0 ? 0 : 15) + 4 * channel; }
constexpr size_t Threshold(int set) { return set == 0 ? 12 : 27; }
inline constexpr size_t kMotorSpeed = 30;
inline constexpr size_t kMotorDir = 31;
constexpr size_t Led(int side) { return side == 0 ? 32 : 35; }
}  // namespace rk220k_block

// The four device flags of the status word (bits 0 to 3): set while the scanner is idle.
inline constexpr uint32_t kRk220kIdleFlags = 0xF;
inline constexpr uint16_t kRk220kFirstUsbCheckWord = 0xE50B;
// The check value the firmware takes in OUT 0x31 (wValue, wIndex) as a pass.
inline constexpr std::array<uint16_t, 2> kColourUsbCheckValue = {0x7C35, 0x1E92};

// The scan-end word's bits: 12, 28 and 29 report a fault (a jam), 30 that the scan still runs.
inline constexpr uint32_t kRk220kScanFault12 = 1u << 12;
inline constexpr uint32_t kRk220kScanJam = 1u << 28;
inline constexpr uint32_t kRk220kScanFault29 = 1u << 29;
inline constexpr uint32_t kRk220kScanRunning = 1u << 30;

// Both faces of a colour sheet, as Sheet holds a grey one.
struct ColourSheet {
    ColourFace front;
    ColourFace back;
};

// What only the colour model's firmware holds.
struct ColourState {
    SavedBlock<38> block;                    // IN 0xF0 / OUT 0xF0-0xFA
    uint8_t scan_color = 0;                  // OUT / IN 0xCA
    uint16_t hold_eject_sleep_time = 0;      // OUT 0xFB
    std::array<uint16_t, 2> usb_check_option{};  // OUT 0x30
    std::optional<bool> usb_check_passed;    // OUT 0x31: the check value matched
    int usb_check_ends = 0;                  // OUT 0x32
};

class Rk220kScanner : public CommandSet1Firmware {
public:
    static bool Serves(uint8_t major) { return major == 0xE4 || major == 0xE5; }

    // The settings the scanner leaves its factory with; current and stored start from them.
    // Every channel's group differs, so that a test sees which one it got.
    static std::array<uint8_t, 38> FactoryBlock();

    explicit Rk220kScanner(uint8_t major = 0xE5, uint8_t minor = 0x0B);

    ColourState colour;

    uint16_t version_word() const {
        return static_cast<uint16_t>(state.firmware_major << 8 | state.firmware_minor);
    }
    bool takes_usb_check() const { return version_word() >= kRk220kFirstUsbCheckWord; }

    // The check value request 0x31 must carry (wValue, wIndex) for the check to pass.
    std::array<uint16_t, 2> usb_check_value;

    // Fields of the current (or stored) block.
    std::array<uint8_t, 4> channel(int side, int ch, bool stored = false) const;
    std::array<uint8_t, 3> threshold(int set) const;
    std::array<uint8_t, 3> led(int side, bool stored = false) const;
    uint8_t motor_speed() const { return colour.block.current[rk220k_block::kMotorSpeed]; }
    uint8_t motor_dir() const { return colour.block.current[rk220k_block::kMotorDir]; }
    // Current and stored get these bytes.
    void set_channel(int side, int ch, std::array<uint8_t, 4> group);
    void set_threshold(int set, std::array<uint8_t, 3> values);
    void set_led(int side, std::array<uint8_t, 3> levels);
    void set_motor(uint8_t speed, uint8_t dir);

    // Calibration scans: the sensor line, the stream's shape, a hook run before each scan (given
    // the scans made so far) and the count of scans made.
    ColourCalibrationSensor calibration_sensor;
    MarkerShape calibration_shape;
    std::function<void(int)> before_calibration_scan;
    int calibration_scans = 0;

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
    void copy_family_blocks(BlockCopy what) override { colour.block.copy(what); }

private:
    // The family's requests: its block, scan colour, eject speed and sleep time, USB check.
    void add_family_requests();
    void calibration_scan();

    template <size_t N>
    std::array<uint8_t, N> field(size_t at, bool stored) const;
    template <size_t N>
    void set_field(size_t at, const std::array<uint8_t, N>& bytes);
};

// The face as the sensor sees it at a resolution: as drawn at 200 DPI, every second pixel of
// every second row at 100 DPI.
ColourFace ColourFaceAt(const ColourFace& face, int dpi);

}  // namespace tolmarix::sim
