/*
 * Builds the colour model's starting state and registers the requests that depend on its version.
 * A calibration start (IN 0xC3) is recorded, then scanned, then answered with the scan length. The
 * accessors for channels, thresholds, LEDs and motor turn their arguments into a block offset and
 * go through field and set_field, which do the copying.
 */
#include "sim/firmware/rk220k_firmware.h"

#include <algorithm>

namespace tolmarix::sim {

std::array<uint8_t, 38> Rk220kFirmware::FactoryBlock() {
    return {
        0x20, 0x05, 0x40, 0xF0,  0x21, 0x06, 0x41, 0xF1,  0x22, 0x07, 0x42, 0xF2,  // front
        0x80, 0x81, 0x82,                                                          // thresholds 0
        0x30, 0x08, 0x50, 0xE0,  0x31, 0x09, 0x51, 0xE1,  0x32, 0x0A, 0x52, 0xE2,  // back
        0x90, 0x91, 0x92,                                                          // thresholds 1
        0x06, 0x00,                                           // motor speed code 6, direction 0
        0xC0, 0xC1, 0xC2,  0xD0, 0xD1, 0xD2,                  // LED levels front, back
    };
}

Rk220kFirmware::Rk220kFirmware(uint8_t major, uint8_t minor)
    : CommandSet1Firmware(Family::Colour), usb_check_value(kColourUsbCheckValue) {
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kRk220kIdleFlags;
    state.current.colour = state.stored.colour = state.factory.colour = FactoryBlock();
    answer(0xC3, [this](const Request& r) {
        start_scan({r.request, r.value, r.index, true});
        calibration_scan();
        // Read last, so that the reply carries the length as the two calls above left it.
        return Le16(state.scan_length);
    });
    // The check compares the whole version word, so both version bytes must be in the state by
    // now. 0xE4 with any minor byte, and 0xE5 with one below 0x0B, take the second branch and lose
    // both handlers.
    if (takes_usb_check()) {
        accept(0x31, [this](const Request& r) {
            // Both words must match, and a wrong pair also clears an earlier pass.
            state.usb_check_passed =
                r.value == usb_check_value[0] && r.index == usb_check_value[1];
        });
    } else {
        forget_out(0x30);
        forget_out(0x31);
    }
}

template <size_t N>
std::array<uint8_t, N> Rk220kFirmware::field(size_t at, bool stored) const {
    const auto& block = stored ? state.stored.colour : state.current.colour;
    std::array<uint8_t, N> out{};
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), N, out.begin());
    return out;
}

template <size_t N>
void Rk220kFirmware::set_field(size_t at, const std::array<uint8_t, N>& bytes) {
    // Current and stored change together, so a restore (0x70) keeps the new bytes; the factory
    // copy stays as built.
    for (auto* block : {&state.current.colour, &state.stored.colour})
        std::copy(bytes.begin(), bytes.end(), block->begin() + static_cast<std::ptrdiff_t>(at));
}

std::array<uint8_t, 4> Rk220kFirmware::channel(int side, int ch, bool stored) const {
    // Side 1, channel 2 starts at 15 + 8 = 23 and ends at 26, just before that side's thresholds
    // at 27. Neither argument is checked.
    return field<4>(rk220k_block::Channel(side, ch), stored);
}
std::array<uint8_t, 3> Rk220kFirmware::threshold(int set) const {
    return field<3>(rk220k_block::Threshold(set), false);
}
std::array<uint8_t, 3> Rk220kFirmware::led(int side, bool stored) const {
    return field<3>(rk220k_block::Led(side), stored);
}
void Rk220kFirmware::set_channel(int side, int ch, std::array<uint8_t, 4> group) {
    set_field(rk220k_block::Channel(side, ch), group);
}
void Rk220kFirmware::set_threshold(int set, std::array<uint8_t, 3> values) {
    set_field(rk220k_block::Threshold(set), values);
}
void Rk220kFirmware::set_led(int side, std::array<uint8_t, 3> levels) {
    set_field(rk220k_block::Led(side), levels);
}
void Rk220kFirmware::set_motor(uint8_t speed, uint8_t dir) {
    // One two-byte write covers both fields because the direction (31) directly follows the speed
    // (30).
    set_field(rk220k_block::kMotorSpeed, std::array<uint8_t, 2>{speed, dir});
}

}  // namespace tolmarix::sim
