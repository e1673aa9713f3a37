/*
 * Builds the starting state of a simulated RK220 and decodes its 16-byte parameter block. The
 * constructor gives the current, stored and factory copies the same bytes; the readers pick fields
 * out of the current or stored copy, and set_group writes those two together.
 */
#include "sim/firmware/rk220_firmware.h"

#include <algorithm>

namespace tolmarix::sim {

bool Rk220Firmware::Serves(uint8_t major, uint8_t minor) {
    return (major >= 0x88 && major <= 0x8C) || major == 0xE2 || (major == 0xE3 && minor <= 0x16);
}

std::array<uint8_t, 16> Rk220Firmware::FactoryBlock() {
    // Side 0 and side 1: gain, offset, bright, contrast; rlevel, ADC speed, thresholds; motor
    // speed 3400 (0x0D48), direction 0, LED 255.
    return {0x30, 0x12, 0x80, 0x84, 0x32, 0x14, 0x82, 0x86,
            0x40, 0x00, 0x80, 0x90, 0x48, 0x0D, 0x00, 0xFF};
}

Rk220Firmware::Rk220Firmware(uint8_t major, uint8_t minor)
    : CommandSet1Firmware(Family::Rk220) {
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kRk220IdleFlags;
    state.current.adc = state.stored.adc = state.factory.adc = FactoryBlock();
    // has_minor() reads firmware_major from the state, so the version must be set before this
    // line.
    if (!has_minor()) forget_in(0x50);
}

uint16_t Rk220Firmware::motor_speed() const {
    const auto& b = state.current.adc;
    // The low byte comes first: the factory bytes 0x48 and 0x0D give 0x0D48, which is 3400.
    return static_cast<uint16_t>(b[rk220_block::kMotorSpeed] |
                                 b[rk220_block::kMotorSpeed + 1] << 8);
}

std::array<uint8_t, 4> Rk220Firmware::group(size_t at) const {
    std::array<uint8_t, 4> g{};
    // `at` may be at most 12, or the four bytes would run past the block.
    std::copy_n(state.current.adc.begin() + at, 4, g.begin());
    return g;
}

std::array<uint8_t, 4> Rk220Firmware::stored_group(size_t at) const {
    std::array<uint8_t, 4> g{};
    std::copy_n(state.stored.adc.begin() + at, 4, g.begin());
    return g;
}

void Rk220Firmware::set_group(size_t at, std::array<uint8_t, 4> bytes) {
    std::copy(bytes.begin(), bytes.end(), state.current.adc.begin() + at);
    // With the stored copy changed too, a later restore (0x70) brings back these bytes, not the
    // older ones.
    std::copy(bytes.begin(), bytes.end(), state.stored.adc.begin() + at);
}

}  // namespace tolmarix::sim
