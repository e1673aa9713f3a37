// The simulated RK350 family (major bytes 0xF0 to 0xF3) scanning a sheet. Its firmware holds the
// three-segment parameter block current and stored (0x70 restores, 0x71 stores, 0x75 the
// factory's), the scan settings and delays it records, the status word with its idle flags and
// paper sensors, and the sheet, which an eject or reject (OUT 0x72) takes out of the feeder.
//
// A scan start (request 0x85) drops what the host left unread of the last stream and queues the
// whole new stream at once (sim/scan/marker_stream.h), made from the face the start's side bit
// names (0 the front, 1 the back) and the resolution and line number the device holds then. A
// calibration scan (IN 0xC3) sends, in the same way, what the three sensor segments make of the
// sheet's front with the device's ADC sets (sim/scan/segment_sensor.h).
//
// The print and scan (IN 0x8A) prints first and scans the front while the sheet goes out: its
// stream is pending until the host first reads, and the host's requests in between (a resolution
// set again, the ADC configuration) are taken; the stream then has the resolution and line
// number the device holds at that read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sim/firmware/command_set1_firmware.h"
#include "sim/scan/marker_stream.h"
#include "sim/scan/segment_sensor.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

// Byte offsets of the fields of the 20-byte parameter block (IN 0xF0).
namespace rk350_block {
inline constexpr size_t kSet0 = 0;  // gain, offset, bright, contrast of ADC set 0; set k at 4k
inline constexpr size_t kConfig = 12;     // rlevel, ADC speed, threshold 0, threshold 1
inline constexpr size_t kMotorSpeed = 16;  // u16 little-endian
inline constexpr size_t kMotorDir = 18;
inline constexpr size_t kLed = 19;
}  // namespace rk350_block

// The four device flags of the status word (bits 0 to 3): set while the scanner is idle.
inline constexpr uint32_t kRk350IdleFlags = 0xF;

// What only the RK350 family's firmware holds.
struct Rk350State {
    SavedBlock<20> tri_adc;          // IN 0xF0 / OUT 0xF0-0xF4, the older 0x60 and 0x61 aside
    int dc_motor_calibrations = 0;   // OUT 0xFF
};

class Rk350Scanner : public CommandSet1Firmware {
public:
    static bool Serves(uint8_t major) { return major >= 0xF0 && major <= 0xF3; }

    // The settings the scanner leaves its factory with; current and stored start from them.
    static std::array<uint8_t, 20> FactoryBlock();

    explicit Rk350Scanner(uint8_t major, uint8_t minor = 0);

    Rk350State rk350;

    uint16_t version_word() const {
        return static_cast<uint16_t>(state.firmware_major << 8 | state.firmware_minor);
    }

    // The block's fields, current (or stored).
    std::array<uint8_t, 4> group(size_t at, bool stored = false) const;
    uint16_t motor_speed() const;
    uint8_t motor_dir() const { return rk350.tri_adc.current[rk350_block::kMotorDir]; }
    uint8_t led_bright() const { return rk350.tri_adc.current[rk350_block::kLed]; }
    // Current and stored get these bytes at `at`.
    void set_group(size_t at, std::array<uint8_t, 4> bytes);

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
    void copy_family_blocks(BlockCopy what) override { rk350.tri_adc.copy(what); }

private:
    // The family's requests: its block, eject length and speed, DC motor calibration.
    void add_family_requests();
    void calibration_scan();
    bool print_scan_pending_ = false;
};

}  // namespace tolmarix::sim
