/*
 * Sets up the starting state of an RK350 and gives access to its 20-byte parameter block. All
 * three copies of the block begin alike; afterwards group reads the current or stored one,
 * motor_speed the current one, and set_group changes both but not the factory copy.
 */
#include "sim/firmware/rk350_firmware.h"

#include <algorithm>

namespace tolmarix::sim {

std::array<uint8_t, 20> Rk350Firmware::FactoryBlock() {
    // ADC sets 0, 1, 2: gain, offset, bright, contrast; rlevel, ADC speed, thresholds; motor
    // speed 6, direction 0, LED 255.
    return {0x30, 0x12, 0x80, 0x84, 0x32, 0x14, 0x82, 0x86, 0x34, 0x16, 0x84, 0x88,
            0x40, 0x01, 0x80, 0x90, 0x06, 0x00, 0x00, 0xFF};
}

Rk350Firmware::Rk350Firmware(uint8_t major, uint8_t minor) : CommandSet1Firmware(Family::Rk350) {
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kRk350IdleFlags;
    state.line_number = 9999;
    state.current.tri_adc = state.stored.tri_adc = state.factory.tri_adc = FactoryBlock();
    take_sheet_out_on_eject();
}

std::array<uint8_t, 4> Rk350Firmware::group(size_t at, bool stored) const {
    const auto& block = stored ? state.stored.tri_adc : state.current.tri_adc;
    std::array<uint8_t, 4> g{};
    // ADC set 2 starts at 8 and covers bytes 8 to 11. `at` may be at most 16, where the last four
    // bytes begin.
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), 4, g.begin());
    return g;
}

uint16_t Rk350Firmware::motor_speed() const {
    const auto& b = state.current.tri_adc;
    // Bytes 16 and 17 are joined low byte first, so the factory's 0x06, 0x00 read as 6.
    return static_cast<uint16_t>(b[rk350_block::kMotorSpeed] |
                                 b[rk350_block::kMotorSpeed + 1] << 8);
}

void Rk350Firmware::set_group(size_t at, std::array<uint8_t, 4> bytes) {
    const auto to = static_cast<std::ptrdiff_t>(at);
    std::copy(bytes.begin(), bytes.end(), state.current.tri_adc.begin() + to);
    std::copy(bytes.begin(), bytes.end(), state.stored.tri_adc.begin() + to);
}

}  // namespace tolmarix::sim
