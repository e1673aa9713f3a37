/*
 * Answers the colour model's requests from one 38-byte configuration block and turns scan starts
 * into marker streams. The constructor fills the block and registers the request handlers; host
 * writes then change only the current copy, while the public setters change current and stored
 * together. A scan start builds its stream from the sheet and the settings held at that moment, so
 * the host must send resolution, line count and colour mode first. Calibration scans take their
 * own path through request 0xC3.
 */
#include "sim/rk220k/rk220k_scanner.h"

#include <algorithm>

#include "sim/device.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::sim {
namespace {

// The line count the device keeps until the host sends one.
constexpr uint16_t kFirstLineCount = 6000;

// Made once: every scanner shares it, as they share the grey chart.
std::shared_ptr<const ColourSheet> GreyChart() {
    // A function-local static is initialised once, on the first call, so the chart is converted a
    // single time; sharing it is harmless because the sheet is const.
    static const auto colour = [] {
        const auto chart = TestChart();
        return std::make_shared<const ColourSheet>(
            ColourSheet{ColourFaceOf(chart->front), ColourFaceOf(chart->back)});
    }();
    return colour;
}

}  // namespace

std::array<uint8_t, 38> Rk220kScanner::FactoryBlock() {
    // The order must match the offsets in rk220k_block: 12 front bytes, 3 thresholds, 12 back
    // bytes, 3 thresholds, 2 motor bytes and 6 LED levels make 38.
    return {
        0x20, 0x05, 0x40, 0xF0,  0x21, 0x06, 0x41, 0xF1,  0x22, 0x07, 0x42, 0xF2,  // front
        0x80, 0x81, 0x82,                                                          // thresholds 0
        0x30, 0x08, 0x50, 0xE0,  0x31, 0x09, 0x51, 0xE1,  0x32, 0x0A, 0x52, 0xE2,  // back
        0x90, 0x91, 0x92,                                                          // thresholds 1
        0x06, 0x00,                                           // motor speed code 6, direction 0
        0xC0, 0xC1, 0xC2,  0xD0, 0xD1, 0xD2,                  // LED levels front, back
    };
}

Rk220kScanner::Rk220kScanner(uint8_t major, uint8_t minor)
    : usb_check_value(kColourUsbCheckValue),
      sheet(GreyChart()),
      print_log(AttachRk220PrintHead(*this)) {
    // The version has to be in place before add_family_requests(), which decides from it whether
    // to register 0x30 and 0x31. The default 0xE5, 0x0B gives 0xE50B, the first word that has
    // them; changing the version later does not register them.
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kRk220kIdleFlags;
    state.line_number = kFirstLineCount;
    colour.block.set_all(FactoryBlock());
    add_family_requests();
    answer(0xC3, [this](const Request& r) {
        // scan_started() queues nothing for this request, so the pipe gets its rows from
        // calibration_scan() alone.
        start_scan({r.request, r.value, r.index, true});
        calibration_scan();
        return Le16(state.scan_length);
    });
    answer(0x4F, [this](const Request&) {
        // With 0x40000000 and 0 waiting, the first read answers that the scan still runs, and the
        // second and later reads answer 0.
        if (!scan_end_words.empty()) {
            state.scan_status = scan_end_words.front();
            scan_end_words.pop_front();
        }
        return Le32(state.scan_status);
    });
    take_sheet_out_on_eject();
}

template <size_t N>
std::array<uint8_t, N> Rk220kScanner::field(size_t at, bool stored) const {
    // The caller keeps at + N within the block; the furthest field, the back LED levels, starts at
    // 35 and ends exactly at 38.
    const auto& block = stored ? colour.block.stored : colour.block.current;
    std::array<uint8_t, N> out{};
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), N, out.begin());
    return out;
}

template <size_t N>
void Rk220kScanner::set_field(size_t at, const std::array<uint8_t, N>& bytes) {
    // Writing both copies means that restoring the stored block brings back the same bytes instead
    // of undoing the setting.
    for (auto* block : {&colour.block.current, &colour.block.stored})
        std::copy(bytes.begin(), bytes.end(), block->begin() + static_cast<std::ptrdiff_t>(at));
}

void Rk220kScanner::add_family_requests() {
    answer(0xF0, [this](const Request&) {
        return Bytes(colour.block.current.begin(), colour.block.current.end());
    });
    const uint8_t side0[3] = {0xF0, 0xF1, 0xF2};
    const uint8_t side1[3] = {0xF8, 0xF9, 0xFA};
    // Requests 0xF0 to 0xF2 write the groups at offsets 0, 4 and 8, and 0xF8 to 0xFA those at 15,
    // 19 and 23. The handlers capture ch by value because they run after the loop has ended.
    for (size_t ch = 0; ch < 3; ++ch) {
        accept(side0[ch], [this, ch](const Request& r) {
            PutGroup(colour.block.current, rk220k_block::Channel(0, static_cast<int>(ch)), r);
        });
        accept(side1[ch], [this, ch](const Request& r) {
            PutGroup(colour.block.current, rk220k_block::Channel(1, static_cast<int>(ch)), r);
        });
    }
    on_out(0xF3, [this](const Request& r) {
        const unsigned set = r.value >> 8;
        // A set other than 0 or 1 is refused before anything is written. Value 0x0180 with index
        // 0x9192 selects set 1 and puts 0x80, 0x91, 0x92 at offsets 27 to 29.
        if (set > 1) return false;
        auto* t = &colour.block.current[rk220k_block::Threshold(static_cast<int>(set))];
        t[0] = static_cast<uint8_t>(r.value);
        t[1] = static_cast<uint8_t>(r.index >> 8);
        t[2] = static_cast<uint8_t>(r.index);
        return true;
    });
    accept(0xF4, [this](const Request& r) {
        colour.block.current[rk220k_block::kMotorSpeed] = static_cast<uint8_t>(r.value);
        // Only bit 0 of the index reaches the block, so the direction a host sends is stored as 0
        // or 1.
        colour.block.current[rk220k_block::kMotorDir] = static_cast<uint8_t>(r.index & 1);
    });
    const uint8_t led[2] = {0xF6, 0xF7};
    for (size_t side = 0; side < 2; ++side) {
        accept(led[side], [this, side](const Request& r) {
            auto* l = &colour.block.current[rk220k_block::Led(static_cast<int>(side))];
            // Value 0xC0C1 with index 0x00C2 stores 0xC0, 0xC1, 0xC2; the index's high byte is
            // dropped.
            l[0] = static_cast<uint8_t>(r.value >> 8);
            l[1] = static_cast<uint8_t>(r.value);
            l[2] = static_cast<uint8_t>(r.index);
        });
    }
    accept(0xCA, [this](const Request& r) { colour.scan_color = static_cast<uint8_t>(r.value); });
    answer(0xCA, [this](const Request&) { return Bytes{colour.scan_color}; });
    accept(0xF5, [this](const Request& r) { state.scan_eject_speed_dir = {r.value, r.index}; });
    accept(0xFB, [this](const Request& r) { colour.hold_eject_sleep_time = r.value; });
    // Below word 0xE50B the firmware has no USB check: 0x30 and 0x31 stall.
    if (takes_usb_check()) {
        accept(0x30, [this](const Request& r) { colour.usb_check_option = {r.value, r.index}; });
        accept(0x31, [this](const Request& r) {
            // Both words must match. A mismatch is still accepted as a request and recorded as
            // false, which differs from the empty value held before any check.
            colour.usb_check_passed = r.value == usb_check_value[0] && r.index == usb_check_value[1];
        });
    }
    accept(0x32, [this](const Request&) { ++colour.usb_check_ends; });
}

std::array<uint8_t, 4> Rk220kScanner::channel(int side, int ch, bool stored) const {
    return field<4>(rk220k_block::Channel(side, ch), stored);
}
std::array<uint8_t, 3> Rk220kScanner::threshold(int set) const {
    return field<3>(rk220k_block::Threshold(set), false);
}
std::array<uint8_t, 3> Rk220kScanner::led(int side, bool stored) const {
    return field<3>(rk220k_block::Led(side), stored);
}
void Rk220kScanner::set_channel(int side, int ch, std::array<uint8_t, 4> group) {
    set_field(rk220k_block::Channel(side, ch), group);
}
void Rk220kScanner::set_threshold(int set, std::array<uint8_t, 3> values) {
    set_field(rk220k_block::Threshold(set), values);
}
void Rk220kScanner::set_led(int side, std::array<uint8_t, 3> levels) {
    set_field(rk220k_block::Led(side), levels);
}
void Rk220kScanner::set_motor(uint8_t speed, uint8_t dir) {
    set_field(rk220k_block::kMotorSpeed, std::array<uint8_t, 2>{speed, dir});
}

ColourFace ColourFaceAt(const ColourFace& face, int dpi) {
    if (dpi != 100) return face;
    ColourFace half;
    for (size_t c = 0; c < face.channel.size(); ++c) {
        const SheetFace& from = face.channel[c];
        SheetFace& to = half.channel[c];
        // Rounding up keeps the last even column and row of an odd size: a width of 5 gives 3
        // columns, read from 0, 2 and 4, so 2 * x stays inside the source.
        to = SheetFace((from.width + 1) / 2, (from.height + 1) / 2);
        for (int y = 0; y < to.height; ++y)
            for (int x = 0; x < to.width; ++x) to.at(x, y) = from.at(2 * x, 2 * y);
    }
    return half;
}

int Rk220kScanner::row_width() const { return state.dpi == 100 ? 864 : 1728; }

// Reads the held settings on every call and changes nothing, so it can also be called to get the
// expected bytes of a scan. The sheet must not be null.
std::vector<uint8_t> Rk220kScanner::stream(int side) const {
    const ColourFace& face = side == 0 ? sheet->front : sheet->back;
    ColourStreamSettings settings;
    settings.scan_color = colour.scan_color;
    settings.width = row_width();
    settings.lines = state.line_number;
    return ColourMarkerStream(ColourFaceAt(face, state.dpi), settings, shape);
}

void Rk220kScanner::scan_started(const ScanStart& start) {
    // Calibration starts are left to the 0xC3 handler, and without an attached device there is no
    // pipe to fill.
    if (start.code != 0x85 || start.calibration || device() == nullptr) return;
    const int in = device()->pipe_of(0x82);
    // Clearing has to come before queueing, or the new stream would be dropped too. With
    // keep_unread, the host reads the old remainder first.
    if (!keep_unread) device()->clear_queue(in);
    device()->queue(in, stream(start.value & 1));
}

}  // namespace tolmarix::sim
