#include "sim/firmware/command_set1_firmware.h"


namespace tolmarix::sim {
namespace {

constexpr unsigned kCountBits = 14;

// The colour block's byte offsets.
constexpr size_t kColourSide[2] = {0, 15};
constexpr size_t kColourThreshold[2] = {12, 27};
constexpr size_t kColourMotorSpeed = 30;
constexpr size_t kColourMotorDir = 31;
constexpr size_t kColourLed[2] = {32, 35};

}  // namespace

CommandSet1Firmware::CommandSet1Firmware() : CommandSetFirmware(kCountBits) {
    add_scan_protocol();
    add_tables();
}

CommandSet1Firmware::CommandSet1Firmware(Family family) : CommandSet1Firmware() {
    switch (family) {
        case Family::Rk220: add_rk220_family(); break;
        case Family::Colour: add_colour_model(); break;
    }
}

void CommandSet1Firmware::insert_sheet(bool present) {
    state.status = present ? state.status | kSet1SheetBits : state.status & ~kSet1SheetBits;
}

bool CommandSet1Firmware::sheet_present() const { return (state.status & kSet1SheetBits) != 0; }

void CommandSet1Firmware::take_sheet_out_on_eject() {
    on_out(0x72, [this](const Request& r) {
        state.ejects.push_back(Record(r));
        insert_sheet(false);
        return true;
    });
}

void CommandSet1Firmware::add_scan_protocol() {
    answer(0x4F, [this](const Request&) { return Le32(state.scan_status); });
    answer(0x88, [this](const Request&) { return Bytes{state.scan_end_status}; });
    answer(0x89, [this](const Request&) {
        return Bytes{static_cast<uint8_t>(state.scan_lines >> 8),
                     static_cast<uint8_t>(state.scan_lines)};
    });
    answer(0x87, [this](const Request& r) {
        start_scan({r.request, r.value, r.index});
        return Bytes{0};
    });
    answer(0xC3, [this](const Request& r) {
        start_scan({r.request, r.value, r.index, true});
        return Le16(state.scan_length);
    });
    answer(0x8A, [this](const Request& r) {
        start_scan({r.request, r.value, r.index});
        return Le16(state.scan_length);
    });
    accept(0x8F, [this](const Request& r) { state.others.push_back(Record(r)); });
}

void CommandSet1Firmware::add_tables() {
    answer(0xE0, [this](const Request&) { return Bytes(state.table_e0.begin(), state.table_e0.end()); });
    answer(0xE1, [this](const Request&) { return Bytes(state.table_e1.begin(), state.table_e1.end()); });
    answer(0xE2, [this](const Request&) { return Bytes(state.table_e2.begin(), state.table_e2.end()); });
    answer(0xE3, [this](const Request&) { return Bytes(state.table_e3.begin(), state.table_e3.end()); });
    accept(0xE1, [this](const Request& r) { state.table_select = r.value; });
    // The old firmware's single ADC configuration byte.
    answer(0x58, [this](const Request&) { return Bytes{state.current.adc[8]}; });
}

void CommandSet1Firmware::add_rk220_family() {
    add_adc_block();
    accept(0xC6, [this](const Request& r) { state.use_sensitivity = r.value; });
    accept(0xC7, [this](const Request& r) { state.sensitivity = r.value; });
    accept(0xC8, [this](const Request& r) { state.user_sensitivity.push_back(Record(r)); });
    accept(0xCA, [this](const Request& r) { state.user_sensitivity.push_back(Record(r)); });
    answer(0xC8, [this](const Request& r) {
        const auto it = state.user_sensitivity_tables.find(r.value);
        if (it == state.user_sensitivity_tables.end()) return Bytes(60, 0);
        return Be16s(it->second);
    });
    accept(0xC9, [this](const Request& r) { state.ir_calibrations.push_back(Record(r)); });

    // Grey options: wIndex selects the field pair, wValue carries a << 8 | b.
    on_out(0x10, [this](const Request& r) {
        auto& g = state.current.gray_option;
        if (r.index == 0) {
            g[0] = static_cast<uint8_t>(r.value >> 8);
        } else if (r.index <= 4) {
            g[2 * r.index - 1] = static_cast<uint8_t>(r.value >> 8);
            g[2 * r.index] = static_cast<uint8_t>(r.value);
        } else {
            return false;
        }
        return true;
    });
    answer(0x10, [this](const Request&) {
        return Bytes(state.current.gray_option.begin(), state.current.gray_option.end());
    });
    accept(0x11, [this](const Request& r) { state.gray_calibrations.push_back(Record(r)); });
    answer(0x11, [this](const Request&) {
        return Bytes(state.current.shading_levels.begin(), state.current.shading_levels.end());
    });
    for (uint8_t i = 0; i < 4; ++i) {
        accept(static_cast<uint8_t>(0x12 + i), [this, i](const Request& r) {
            PutGroup(state.current.shading_levels, 4 * i, r);
        });
    }
}

void CommandSet1Firmware::add_colour_model() {
    answer(0xF0, [this](const Request&) {
        return Bytes(state.current.colour.begin(), state.current.colour.end());
    });
    const uint8_t side0[3] = {0xF0, 0xF1, 0xF2};
    const uint8_t side1[3] = {0xF8, 0xF9, 0xFA};
    for (size_t ch = 0; ch < 3; ++ch) {
        accept(side0[ch], [this, ch](const Request& r) {
            PutGroup(state.current.colour, kColourSide[0] + 4 * ch, r);
        });
        accept(side1[ch], [this, ch](const Request& r) {
            PutGroup(state.current.colour, kColourSide[1] + 4 * ch, r);
        });
    }
    on_out(0xF3, [this](const Request& r) {
        const unsigned set = r.value >> 8;
        if (set > 1) return false;
        auto* t = &state.current.colour[kColourThreshold[set]];
        t[0] = static_cast<uint8_t>(r.value);
        t[1] = static_cast<uint8_t>(r.index >> 8);
        t[2] = static_cast<uint8_t>(r.index);
        return true;
    });
    accept(0xF4, [this](const Request& r) {
        state.current.colour[kColourMotorSpeed] = static_cast<uint8_t>(r.value);
        state.current.colour[kColourMotorDir] = static_cast<uint8_t>(r.index & 1);
    });
    const uint8_t led[2] = {0xF6, 0xF7};
    for (size_t side = 0; side < 2; ++side) {
        accept(led[side], [this, side](const Request& r) {
            auto* l = &state.current.colour[kColourLed[side]];
            l[0] = static_cast<uint8_t>(r.value >> 8);
            l[1] = static_cast<uint8_t>(r.value);
            l[2] = static_cast<uint8_t>(r.index);
        });
    }
    accept(0xCA, [this](const Request& r) { state.scan_color = static_cast<uint8_t>(r.value); });
    answer(0xCA, [this](const Request&) { return Bytes{state.scan_color}; });
    accept(0xF5, [this](const Request& r) { state.scan_eject_speed_dir = {r.value, r.index}; });
    accept(0xFB, [this](const Request& r) { state.hold_eject_sleep_time = r.value; });
    accept(0x30, [this](const Request& r) { state.usb_check_option = {r.value, r.index}; });
    accept(0x31, [this](const Request& r) {
        state.usb_check_passed = r.value == kColourUsbCheckValue[0] && r.index == kColourUsbCheckValue[1];
    });
    accept(0x32, [this](const Request&) { ++state.usb_check_ends; });
}

}  // namespace tolmarix::sim
