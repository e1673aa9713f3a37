#include "sim/firmware/command_set2_firmware.h"

#include "sim/device.h"

namespace tolmarix::sim {
namespace {

constexpr unsigned kCountBits = 13;

}  // namespace

CommandSet2Firmware::CommandSet2Firmware() : CommandSetFirmware(kCountBits) {
    add_adc_block();

    // A scan start carrying the marker pair is a calibration scan.
    answer(0x85, [this](const Request& r) {
        const bool calibration =
            r.value == kCalibrationScanMarkValue && r.index == kCalibrationScanMarkIndex;
        start_scan({r.request, r.value, r.index, calibration});
        return Le16(state.scan_length);
    });

    // A print that answers with a status byte: wValue flag << 8 | image, wIndex length.
    answer(0x88, [this](const Request& r) {
        state.prints.push_back({r.request, r.value, r.index});
        return Bytes{state.print_status};
    });
    accept(0x8A, [this](const Request& r) { state.head_options.push_back(Record(r)); });

    accept(0xD0, [this](const Request& r) { state.use_sensitivity = r.value; });
    accept(0xD1, [this](const Request& r) { state.sensitivity = r.value; });
    answer(0xD2, [this](const Request& r) {
        const auto it = state.user_sensitivity8_tables.find(r.value);
        if (it == state.user_sensitivity8_tables.end()) return Bytes(16, 0);
        return Be16s(it->second);
    });
    accept(0xD3, [this](const Request& r) { state.ir_calibrations.push_back(Record(r)); });
    accept(0xD7, [this](const Request& r) { state.user_sensitivity.push_back(Record(r)); });
    accept(0xD8, [this](const Request& r) { state.user_sensitivity.push_back(Record(r)); });

    accept(0xC6, [this](const Request& r) { state.options.push_back(Record(r)); });
    accept(0xC7, [this](const Request& r) { state.options.push_back(Record(r)); });
    answer(0xC6, [this](const Request&) {
        return Bytes(state.option_c6.begin(), state.option_c6.end());
    });
    accept(0x78, [this](const Request& r) { state.ejects.push_back(Record(r)); });

    // The device answers OUT 0x8F with one sensor line on the bulk-in pipe.
    accept(0x8F, [this](const Request& r) {
        state.others.push_back(Record(r));
        device()->queue_in(state.sensor_line);
    });
}

}  // namespace tolmarix::sim
