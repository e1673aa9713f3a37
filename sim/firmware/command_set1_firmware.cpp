/*
 * Adds command set 1's own requests to the shared core: scan status and scan starts, four readable
 * tables and a one-byte ADC reply. The handlers answer from the shared state and record into it,
 * so a test can set up replies and inspect what the library asked for. The sheet sensors are
 * nothing more than bits of the raw status word, so inserting or ejecting a sheet shows in the
 * next status reply.
 */
#include "sim/firmware/command_set1_firmware.h"


namespace tolmarix::sim {
namespace {

constexpr unsigned kCountBits = 14;

}  // namespace

CommandSet1Firmware::CommandSet1Firmware() : CommandSetFirmware(kCountBits) {
    add_scan_protocol();
    add_tables();
}

void CommandSet1Firmware::insert_sheet(bool present) {
    // Only the sheet bits change: status 0x001 becomes 0x1F1 with a sheet and 0x001 again without
    // it.
    state.status = present ? state.status | kSet1SheetBits : state.status & ~kSet1SheetBits;
}

// One set bit out of the five is enough to count as a sheet.
bool CommandSet1Firmware::sheet_present() const { return (state.status & kSet1SheetBits) != 0; }

void CommandSet1Firmware::take_sheet_out_on_eject() {
    // The eject is still recorded as in the shared handler; clearing the sheet bits is the added
    // effect.
    on_out(0x72, [this](const Request& r) {
        state.ejects.push_back(Record(r));
        insert_sheet(false);
        return true;
    });
}

void CommandSet1Firmware::add_scan_protocol() {
    answer(0x4F, [this](const Request&) { return Le32(state.scan_status); });
    answer(0x88, [this](const Request&) { return Bytes{state.scan_end_status}; });
    // The line count goes out high byte first, unlike the Le16 replies: 0x0102 is sent as 01 02.
    answer(0x89, [this](const Request&) {
        return Bytes{static_cast<uint8_t>(state.scan_lines >> 8),
                     static_cast<uint8_t>(state.scan_lines)};
    });
    // This start answers with a single zero byte, not with the scan length.
    answer(0x87, [this](const Request& r) {
        start_scan({r.request, r.value, r.index});
        return Bytes{0};
    });
    // The fourth field marks the recorded start as a calibration scan.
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
    // OUT 0xE1 shares its code with the table read above but is a separate request; it only stores
    // the selector.
    accept(0xE1, [this](const Request& r) { state.table_select = r.value; });
    // The old firmware's single ADC configuration byte.
    answer(0x58, [this](const Request&) { return Bytes{state.current.adc[8]}; });
}

}  // namespace tolmarix::sim
