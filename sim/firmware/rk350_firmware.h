// The firmware of the RK350 family (major bytes 0xF0 to 0xF3): the three-segment parameter
// block current and stored (0x70 restores, 0x71 stores, 0x75 the factory's), the scan settings
// and delays it records, the status word with its idle flags and paper sensors, and the sheet,
// which an eject or reject (OUT 0x72) takes out of the feeder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/firmware/command_set1_firmware.h"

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

class Rk350Firmware : public CommandSet1Firmware {
public:
    static bool Serves(uint8_t major) { return major >= 0xF0 && major <= 0xF3; }

    // The settings the scanner leaves its factory with; current and stored start from them.
    static std::array<uint8_t, 20> FactoryBlock();

    explicit Rk350Firmware(uint8_t major, uint8_t minor = 0);

    uint16_t version_word() const {
        return static_cast<uint16_t>(state.firmware_major << 8 | state.firmware_minor);
    }

    // The block's fields, current (or stored).
    std::array<uint8_t, 4> group(size_t at, bool stored = false) const;
    uint16_t motor_speed() const;
    uint8_t motor_dir() const { return state.current.tri_adc[rk350_block::kMotorDir]; }
    uint8_t led_bright() const { return state.current.tri_adc[rk350_block::kLed]; }
    // Current and stored get these bytes at `at`.
    void set_group(size_t at, std::array<uint8_t, 4> bytes);
};

}  // namespace tolmarix::sim
