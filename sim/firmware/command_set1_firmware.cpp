#include "sim/firmware/command_set1_firmware.h"


namespace tolmarix::sim {
namespace {

constexpr unsigned kCountBits = 14;

}  // namespace

CommandSet1Firmware::CommandSet1Firmware() : CommandSetFirmware(kCountBits) {
    add_scan_protocol();
    add_tables();
}

CommandSet1Firmware::CommandSet1Firmware(Family family) : CommandSet1Firmware() {
    switch (family) {
        case Family::Rk220: add_rk220_family(); break;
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

}  // namespace tolmarix::sim
