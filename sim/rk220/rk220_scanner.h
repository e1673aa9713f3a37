// The simulated RK220: the firmware that the RK220 driver serves (version bytes 0x88 to 0x8C,
// early firmware whose version is that byte alone, and 0xE2 and 0xE3 up to version word 0xE316)
// and the sheet it scans. It answers the family's requests from FirmwareState: the parameter
// block current and stored (0x70 restores, 0x71 stores), the status and infrared words that tests
// set, the scan settings, motor, LED and sheet requests it records.
//
// A scan start (request 0x85) queues the whole stream on the bulk-in pipe at once, made from the
// sheet and the settings the device holds then (firmware version, resolution, pixel size, line
// number, the parameter block's thresholds). A read-scan start (0x85 with bit 15) scans the sheet
// and holds its sides; a side selected in the start (1: front, 2: back) is sent at once, and
// IN 0x87 sends a held side; IN 0x88 and 0x89 answer the polls and the held image's size.
//
// A sheet can also wait at the feeder entry, which the paper preparation (OUT 0xC2 with 128)
// draws in: `travel_ms` of virtual time later the sensors see it, and the status word (IN 0x51)
// carries their bits from then on (rk220_sheet_feed.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "sim/firmware/command_set1_firmware.h"
#include "sim/scan/block_stream.h"
#include "sim/scan/sensor_response.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

// Byte offsets of the fields of the 16-byte parameter block (IN 0x52).
namespace rk220_block {
inline constexpr size_t kSide0 = 0;       // gain, offset, bright, contrast of the front
inline constexpr size_t kSide1 = 4;       // the same of the back
inline constexpr size_t kConfig = 8;      // rlevel, ADC speed, threshold 0, threshold 1
inline constexpr size_t kMotorSpeed = 12;  // u16 little-endian
inline constexpr size_t kMotorDir = 14;
inline constexpr size_t kLed = 15;
}  // namespace rk220_block

// The four device flags of the status word (bits 0 to 3): set while the scanner is idle.
inline constexpr uint32_t kRk220IdleFlags = 0xF;

inline constexpr uint16_t kPrepareToSensors = 128;
// The paper sensors (bits 4 to 8) and the infrared sensors (bits 15 to 19) of the status word.
inline constexpr uint32_t kRk220SheetSensorBits = kSet1SheetBits;
inline constexpr uint32_t kRk220InfraredSensorBits = 0xF8000;

// A sheet waiting at the feeder entry.
struct SheetFeed {
    uint32_t travel_ms = 50;  // from the preparation to the sensors
    uint32_t sensor_bits = kRk220SheetSensorBits | kRk220InfraredSensorBits;
};

// What only the RK220 family's firmware holds (the RK220G inherits it).
struct Rk220State {
    SavedBlock<9> gray_option;                // IN 0x10 / OUT 0x10
    SavedBlock<16> shading_levels;            // IN 0x11 / OUT 0x12-0x15
    std::vector<Recorded> gray_calibrations;  // OUT 0x11: grey option calibration starts
    std::map<uint16_t, std::array<uint16_t, 30>> user_sensitivity_tables;  // IN 0xC8 by index
};

class Rk220Scanner : public CommandSet1Firmware {
public:
    // The firmware this class models: 0x88 to 0x8C with any minor byte, 0xE2 with any, 0xE3
    // with a minor byte up to 0x16.
    static bool Serves(uint8_t major, uint8_t minor);

    // The settings the scanner leaves its factory with; current and stored start from them.
    static std::array<uint8_t, 16> FactoryBlock();

    explicit Rk220Scanner(uint8_t major, uint8_t minor = 0);

    Rk220State rk220;

    // Firmware below 0xE0 has no minor byte: request 0x50 stalls there.
    bool has_minor() const { return state.firmware_major >= 0xE0; }

    // The parameter block's motor and LED fields.
    uint16_t motor_speed() const;
    uint8_t motor_dir() const { return state.current.adc[rk220_block::kMotorDir]; }
    uint8_t led_bright() const { return state.current.adc[rk220_block::kLed]; }
    // A field group of four bytes at `at` (rk220_block::kSide0, kSide1, kConfig), current or
    // stored.
    std::array<uint8_t, 4> group(size_t at) const;
    std::array<uint8_t, 4> stored_group(size_t at) const;
    // Current and stored get these bytes at `at`.
    void set_group(size_t at, std::array<uint8_t, 4> bytes);

    // Replaces OUT 0xC2 and IN 0x51 with a feed of one waiting sheet. The scanner must be
    // attached to a device on a bus (the feed follows the bus's clock).
    void feed_sheet_on_prepare(SheetFeed feed = {});

    // The sheet in the feeder for every scan; the built-in test chart to begin with.
    std::shared_ptr<const Sheet> sheet;
    // The shape of every stream and held image sent.
    StreamShape shape;
    // What IN 0x88 answers to the polls from now on and after each read-scan start, one per
    // poll, the last value repeating (1: ended, an image can be read; at first {1}); before any
    // such start it answers state.scan_end_status.
    void answer_end_status(std::vector<uint8_t> answers);
    // What IN 0x89 announces instead of the held image's block count.
    std::optional<uint16_t> announced_blocks;

    // The sensors of the front and the back in calibration scans (IN 0xC3), which send what
    // they make of the sheet with their side's gain and offset (see calibration_stream.h); the
    // sheet is seen only while the status word's paper bits are set.
    std::array<SensorResponse, 2> sensors;
    // Called before each calibration scan's image is made, with the number of calibration scans
    // made before it; a test changes the sensors, the sheet or the status word here.
    std::function<void(int scans)> before_calibration_scan;
    int calibration_scans() const { return calibration_scans_; }

    // The settings a scan started now would use.
    ScanSettings settings(bool two_sided) const;
    // IN 0x88 requests since the last read-scan start or change of the answers.
    size_t end_status_polls() const { return polls_; }

protected:
    void scan_started(const ScanStart& start) override;
    void copy_family_blocks(BlockCopy what) override {
        rk220.gray_option.copy(what);
        rk220.shading_levels.copy(what);
    }
    // The stream of one calibration scan: what the sensors make of the sheet with each side's
    // ADC gain and offset.
    virtual std::vector<uint8_t> calibration_stream(uint16_t mode) const;
    // The same for this sheet (null: none in the feeder).
    std::vector<uint8_t> adc_calibration_stream(uint16_t mode, const Sheet* sheet) const;
    // The sheet where the status word shows one in the feeder, else null.
    const Sheet* sheet_in_feeder() const;

private:
    // The family's requests: the ADC block, infrared sensitivity, grey options and shading
    // levels.
    void add_family_requests();
    void add_read_scan();
    void send(const std::vector<uint8_t>& bytes);
    void calibration_scan(uint16_t mode);

    std::vector<uint8_t> end_status_ = {1};
    bool holding_ = false;          // a read-scan start holds the sides
    bool holding_back_ = false;     // both sides were scanned
    size_t polls_ = 0;
    int calibration_scans_ = 0;
};

}  // namespace tolmarix::sim
