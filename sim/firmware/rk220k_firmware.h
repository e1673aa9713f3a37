// The firmware of the colour model RK220K (version bytes 0xE4 and 0xE5): command set 1's colour
// family with the colour configuration block current and stored (0x70 restores, 0x71 stores),
// the idle status flags, the print-image geometry, the serial number, and the USB check of the
// firmware from word 0xE50B: below it requests 0x30 and 0x31 stall, while the end of the check
// (0x32) is taken by every version. A calibration scan (IN 0xC3) queues the stream of what the
// sensor line makes of the sheet with the side-0 ADC values and LED levels it holds then
// (sim/scan/colour_calibration_sensor.h), in place of what the host left unread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "sim/firmware/command_set1_firmware.h"
#include "sim/scan/colour_calibration_sensor.h"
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

class Rk220kFirmware : public CommandSet1Firmware {
public:
    static bool Serves(uint8_t major) { return major == 0xE4 || major == 0xE5; }

    // The settings the scanner leaves its factory with; current and stored start from them.
    // Every channel's group differs, so that a test sees which one it got.
    static std::array<uint8_t, 38> FactoryBlock();

    explicit Rk220kFirmware(uint8_t major, uint8_t minor = 0);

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
    uint8_t motor_speed() const { return state.current.colour[rk220k_block::kMotorSpeed]; }
    uint8_t motor_dir() const { return state.current.colour[rk220k_block::kMotorDir]; }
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

private:
    void calibration_scan();

    template <size_t N>
    std::array<uint8_t, N> field(size_t at, bool stored) const;
    template <size_t N>
    void set_field(size_t at, const std::array<uint8_t, N>& bytes);
};

}  // namespace tolmarix::sim
