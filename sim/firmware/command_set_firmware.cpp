/*
 * Registers the requests that both command sets share and keeps their effects in one state object.
 * A handler is chosen by direction and code: answer wraps a function that makes reply bytes,
 * accept one that applies a change, and both report success. Settings that can be saved live in
 * the current copy, and the save and restore requests move whole copies between current, stored
 * and factory. Scan starts pass through start_scan, which records them before the follow-up step
 * runs.
 */
#include "sim/firmware/command_set_firmware.h"

#include <algorithm>

namespace tolmarix::sim {

// The handlers capture this, so the object must stay at its address as long as they can run. The
// ADC block is not registered here; a derived class adds it by calling add_adc_block.
CommandSetFirmware::CommandSetFirmware(unsigned count_bits) : count_bits_(count_bits) {
    add_identification_and_settings();
    add_motion_and_scan();
    add_print_head_and_serial();
    add_memory();
}

// IN and OUT handlers are registered apart, so one code can serve both directions, as 0xC4 does
// for reading and setting the density.
void CommandSetFirmware::answer(uint8_t code, std::function<Bytes(const Request&)> make) {
    on_in(code, [make = std::move(make)](const Request& r, std::span<uint8_t> reply,
                                         uint32_t& moved) { return Reply(make(r), reply, moved); });
}

void CommandSetFirmware::accept(uint8_t code, std::function<void(const Request&)> apply) {
    on_out(code, [apply = std::move(apply)](const Request& r) {
        apply(r);
        return true;
    });
}

// The reply is cut to the host's buffer and still succeeds: a 4-byte Le32 value read into 2 bytes
// moves the low two. An empty buffer moves 0.
bool CommandSetFirmware::Reply(std::span<const uint8_t> bytes, std::span<uint8_t> reply,
                               uint32_t& moved) {
    const size_t n = std::min(bytes.size(), reply.size());
    std::copy_n(bytes.begin(), n, reply.begin());
    moved = static_cast<uint32_t>(n);
    return true;
}

CommandSetFirmware::Bytes CommandSetFirmware::Le16(uint16_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

CommandSetFirmware::Bytes CommandSetFirmware::Le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

CommandSetFirmware::Bytes CommandSetFirmware::Le16s(std::span<const uint16_t> values) {
    Bytes b;
    for (uint16_t v : values) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    return b;
}

// High byte first, the reverse of Le16s: 0x1234 becomes 12 34.
CommandSetFirmware::Bytes CommandSetFirmware::Be16s(std::span<const uint16_t> values) {
    Bytes b;
    for (uint16_t v : values) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    }
    return b;
}

// Writes four bytes, each word high byte first: value 0x0102 and index 0x0304 give 01 02 03 04.
// There is no bounds check, so at + 3 must lie inside the block.
void CommandSetFirmware::PutGroup(std::span<uint8_t> block, size_t at, const Request& r) {
    block[at] = static_cast<uint8_t>(r.value >> 8);
    block[at + 1] = static_cast<uint8_t>(r.value);
    block[at + 2] = static_cast<uint8_t>(r.index >> 8);
    block[at + 3] = static_cast<uint8_t>(r.index);
}

// Here the value goes low byte first, and the index splits into its bit 0 and its high byte: value
// 0x0102 and index 0x0301 give 02 01 01 03. Bits 1 to 7 of the index are dropped.
void CommandSetFirmware::PutMotorLed(std::span<uint8_t> block, size_t at, const Request& r) {
    block[at] = static_cast<uint8_t>(r.value);
    block[at + 1] = static_cast<uint8_t>(r.value >> 8);
    block[at + 2] = static_cast<uint8_t>(r.index & 1);
    block[at + 3] = static_cast<uint8_t>(r.index >> 8);
}

// The start is recorded first, so scan_started already finds it at the end of state.scans.
void CommandSetFirmware::start_scan(const ScanStart& start) {
    state.scans.push_back(start);
    scan_started(start);
}

void CommandSetFirmware::add_identification_and_settings() {
    answer(0x51, [this](const Request&) { return Le32(state.status); });
    answer(0x49, [this](const Request&) { return Le32(state.ir_sensor_status); });
    answer(0x53, [this](const Request&) {
        return Bytes{state.firmware_major, state.major_tail[0], state.major_tail[1],
                     state.major_tail[2]};
    });
    answer(0x50, [this](const Request&) { return Bytes{state.firmware_minor}; });
    answer(0x54, [this](const Request&) { return Bytes{state.usb_speed}; });

    accept(0x62, [this](const Request& r) { state.line_number = r.value; });
    answer(0x55, [this](const Request&) { return Le16(state.line_number); });
    // Only the low byte of wValue is kept, because the matching read at 0x56 returns one byte.
    accept(0x63, [this](const Request& r) { state.pixel_size = static_cast<uint8_t>(r.value); });
    answer(0x56, [this](const Request&) { return Bytes{state.pixel_size}; });
    accept(0x74, [this](const Request& r) { state.model = r.value; });
    accept(0xB6, [this](const Request& r) { state.dpi = r.value; });
    accept(0xB5, [this](const Request& r) { state.margin = {r.value, r.index}; });
    accept(0xBD, [this](const Request& r) { state.hdelay = r.value; });
    accept(0xBE, [this](const Request& r) { state.rdelay = r.value; });
    accept(0xBF, [this](const Request& r) { state.tdelay = r.value; });
    accept(0xC0, [this](const Request& r) { state.bdelay = r.value; });
    accept(0xC5, [this](const Request& r) { state.use_option = {r.value, r.index}; });
    accept(0xC2, [this](const Request& r) { state.prepared_paper = r.value; });
    accept(0xC3, [this](const Request&) { ++state.device_checks; });
    accept(0x73, [this](const Request& r) { state.scan_width = r.value; });
    answer(0xA0, [this](const Request&) { return Le16(state.scan_width); });
    answer(0x59, [this](const Request&) { return Le16s(state.buffer_info); });
    accept(0xE0, [this](const Request& r) { state.hv_time = {r.value, r.index}; });

    // Saving copies the whole current set, then lets the family store its own blocks. Later
    // changes touch only current, so a restore through 0x70 undoes everything set since this
    // point.
    accept(0x71, [this](const Request&) {
        state.stored = state.current;
        copy_family_blocks(BlockCopy::Store);
        ++state.saves;
    });
    accept(0x70, [this](const Request&) {
        state.current = state.stored;
        copy_family_blocks(BlockCopy::Restore);
        ++state.restores;
    });
    // The factory set replaces current but not stored, so a following 0x70 still brings back the
    // last saved settings, and 0x71 is needed to keep the factory ones.
    accept(0x75, [this](const Request&) {
        state.current = state.factory;
        copy_family_blocks(BlockCopy::RestoreFactory);
        ++state.factory_restores;
    });
    // Counted only; unlike 0x71, this copies no settings.
    accept(0x76, [this](const Request&) { ++state.calibration_saves; });

    // These codes have no modelled effect; each request is just kept in the order received.
    for (uint8_t code : {0x8E, 0x95, 0x99})
        accept(code, [this](const Request& r) { state.others.push_back(Record(r)); });
}

void CommandSetFirmware::add_motion_and_scan() {
    accept(0x81, [this](const Request&) { state.motor_running = true; });
    accept(0x82, [this](const Request&) { state.motor_running = false; });
    // Each value is appended to a list, and motor_running stays as 0x81 and 0x82 left it.
    accept(0x80, [this](const Request& r) { state.motor_go.push_back(r.value); });
    accept(0x83, [this](const Request& r) { state.led = r.value; });
    accept(0x84, [this](const Request& r) { state.lamp = r.value; });
    accept(0x72, [this](const Request& r) { state.ejects.push_back(Record(r)); });

    // The length is read after start_scan returns, so a value set while the scan starts is the one
    // reported.
    answer(0x85, [this](const Request& r) {
        start_scan({r.request, r.value, r.index});
        return Le16(state.scan_length);
    });
    answer(0x86, [this](const Request& r) {
        start_scan({r.request, r.value, r.index});
        return Le16(state.scan_length);
    });
}

void CommandSetFirmware::add_print_head_and_serial() {
    accept(0x87, [this](const Request& r) { state.head_moves.push_back(r.value); });
    accept(0x88, [this](const Request& r) { state.prints.push_back(Record(r)); });
    accept(0x8B, [this](const Request&) { state.head_down = false; });
    accept(0x8C, [this](const Request&) { state.head_down = true; });
    // Both words are kept as a pair, and 0x5C sends them back in the same order as four bytes.
    accept(0x9B, [this](const Request& r) { state.head_move_speed = {r.value, r.index}; });
    answer(0x5C, [this](const Request&) { return Le16s(state.head_move_speed); });
    accept(0xC4, [this](const Request& r) { state.density = static_cast<uint8_t>(r.value); });
    answer(0xC4, [this](const Request&) { return Bytes{state.density}; });

    // Eight bytes: bytes per line and line count of the ROM image, then the same for the RAM
    // image.
    answer(0x5B, [this](const Request&) {
        const PrintGeometry& g = state.print_geometry;
        const uint16_t v[] = {g.rom_bytes_per_line, g.rom_lines, g.ram_bytes_per_line,
                              g.ram_lines};
        return Le16s(v);
    });
    // Bit 15 of wValue picks the ROM image.
    accept(0x96, [this](const Request& r) {
        PrintGeometry& g = state.print_geometry;
        // The low 15 bits are the bytes per line: wValue 0x8030 with wIndex 100 sets the ROM image
        // to 48 bytes by 100 lines, while 0x0030 sets the RAM image to the same size.
        const uint16_t bytes_per_line = r.value & 0x7FFF;
        if (r.value & 0x8000) {
            g.rom_bytes_per_line = bytes_per_line;
            g.rom_lines = r.index;
        } else {
            g.ram_bytes_per_line = bytes_per_line;
            g.ram_lines = r.index;
        }
    });

    answer(0x45, [this](const Request&) { return Bytes(state.serial.begin(), state.serial.end()); });
    // Codes 0xB7 to 0xBC each write four bytes of the serial, so all 24 take six requests, in any
    // order; 0xB9 is chunk 2 and fills bytes 8 to 11. The chunk is captured by value because the
    // loop variable changes and is gone when the handler runs.
    for (uint8_t chunk = 0; chunk < 6; ++chunk) {
        accept(static_cast<uint8_t>(0xB7 + chunk), [this, chunk](const Request& r) {
            uint8_t* b = &state.serial[4 * chunk];
            b[0] = static_cast<uint8_t>(r.value);
            b[1] = static_cast<uint8_t>(r.value >> 8);
            b[2] = static_cast<uint8_t>(r.index);
            b[3] = static_cast<uint8_t>(r.index >> 8);
        });
    }
    // A reset is only counted; settings and recorded requests stay as they were.
    accept(0x8D, [this](const Request&) { ++state.resets; });
}

// The four writes cover bytes 0 to 15 of the block without overlap, the last group in the motor
// and LED layout. They change the current copy alone, so without a save through 0x71 the next
// restore discards them.
void CommandSetFirmware::add_adc_block() {
    answer(0x52, [this](const Request&) {
        return Bytes(state.current.adc.begin(), state.current.adc.end());
    });
    accept(0x60, [this](const Request& r) { PutGroup(state.current.adc, 0, r); });
    accept(0x61, [this](const Request& r) { PutGroup(state.current.adc, 4, r); });
    accept(0x64, [this](const Request& r) { PutGroup(state.current.adc, 8, r); });
    accept(0x65, [this](const Request& r) { PutMotorLed(state.current.adc, 12, r); });
}

}  // namespace tolmarix::sim
