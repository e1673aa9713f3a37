// The firmware of the RK220 scanners that the RK220 driver serves: version bytes 0x88 to 0x8C
// (early firmware, whose version is that byte alone) and 0xE2 and 0xE3 up to version word
// 0xE316. It answers the family's requests from FirmwareState: the parameter block current and
// stored (0x70 restores, 0x71 stores), the status and infrared words that tests set, the scan
// settings, motor, LED and sheet requests it records.
//
// A model of more of the scanner (its scan stream, a sheet) derives from this class or adds
// handlers to it with on_in / on_out; scan starts reach scan_started.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/firmware/command_set1_firmware.h"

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

class Rk220Firmware : public CommandSet1Firmware {
public:
    // The firmware this class models: 0x88 to 0x8C with any minor byte, 0xE2 with any, 0xE3
    // with a minor byte up to 0x16.
    static bool Serves(uint8_t major, uint8_t minor);

    // The settings the scanner leaves its factory with; current and stored start from them.
    static std::array<uint8_t, 16> FactoryBlock();

    explicit Rk220Firmware(uint8_t major, uint8_t minor = 0);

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
};

}  // namespace tolmarix::sim
