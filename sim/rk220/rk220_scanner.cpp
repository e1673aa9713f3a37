/*
 * Models the RK220's requests on top of the command set 1 firmware. The constructor registers
 * handlers that read and write the shared state, and a scan start either streams the sheet at once
 * or marks it as held. While it is held, requests 0x87 to 0x89 send a side, answer polls and
 * report the size. Held images are not stored: each is made from the sheet and settings present
 * when it is asked for.
 */
#include "sim/rk220/rk220_scanner.h"

#include <algorithm>

#include "sim/device.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::sim {
namespace {

constexpr uint16_t kReadScanBit = 0x8000;

}  // namespace

bool Rk220Scanner::Serves(uint8_t major, uint8_t minor) {
    return (major >= 0x88 && major <= 0x8C) || major == 0xE2 || (major == 0xE3 && minor <= 0x16);
}

std::array<uint8_t, 16> Rk220Scanner::FactoryBlock() {
    // Side 0 and side 1: gain, offset, bright, contrast; rlevel, ADC speed, thresholds; motor
    // speed 3400 (0x0D48), direction 0, LED 255.
    return {0x30, 0x12, 0x80, 0x84, 0x32, 0x14, 0x82, 0x86,
            0x40, 0x00, 0x80, 0x90, 0x48, 0x0D, 0x00, 0xFF};
}

Rk220Scanner::Rk220Scanner(uint8_t major, uint8_t minor)
    : sheet(TestChart()) {
    add_family_requests();
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kRk220IdleFlags;
    state.current.adc = state.stored.adc = state.factory.adc = FactoryBlock();
    // has_minor() reads firmware_major, so this must follow its assignment above.
    if (!has_minor()) forget_in(0x50);
    add_read_scan();
}

void Rk220Scanner::add_family_requests() {
    add_adc_block();
    accept(0xC6, [this](const Request& r) { state.use_sensitivity = r.value; });
    accept(0xC7, [this](const Request& r) { state.sensitivity = r.value; });
    accept(0xC8, [this](const Request& r) { state.user_sensitivity.push_back(Record(r)); });
    accept(0xCA, [this](const Request& r) { state.user_sensitivity.push_back(Record(r)); });
    answer(0xC8, [this](const Request& r) {
        const auto it = rk220.user_sensitivity_tables.find(r.value);
        // An index without a table gets 60 zero bytes, the size of 30 16-bit values.
        if (it == rk220.user_sensitivity_tables.end()) return Bytes(60, 0);
        return Be16s(it->second);
    });
    accept(0xC9, [this](const Request& r) { state.ir_calibrations.push_back(Record(r)); });

    // Grey options: wIndex selects the field pair, wValue carries a << 8 | b.
    on_out(0x10, [this](const Request& r) {
        auto& g = rk220.gray_option.current;
        if (r.index == 0) {
            // Index 0 uses the high byte alone; the low byte is ignored.
            g[0] = static_cast<uint8_t>(r.value >> 8);
        } else if (r.index <= 4) {
            // Index 1 fills bytes 1 and 2, index 4 bytes 7 and 8, which completes the nine-byte
            // block. A higher index changes nothing and returns false.
            g[2 * r.index - 1] = static_cast<uint8_t>(r.value >> 8);
            g[2 * r.index] = static_cast<uint8_t>(r.value);
        } else {
            return false;
        }
        return true;
    });
    answer(0x10, [this](const Request&) {
        return Bytes(rk220.gray_option.current.begin(), rk220.gray_option.current.end());
    });
    accept(0x11, [this](const Request& r) { rk220.gray_calibrations.push_back(Record(r)); });
    answer(0x11, [this](const Request&) {
        return Bytes(rk220.shading_levels.current.begin(), rk220.shading_levels.current.end());
    });
    for (uint8_t i = 0; i < 4; ++i) {
        accept(static_cast<uint8_t>(0x12 + i), [this, i](const Request& r) {
            // Each request has its own group: 0x12 starts at byte 0, 0x15 at byte 12.
            PutGroup(rk220.shading_levels.current, 4 * i, r);
        });
    }
}

uint16_t Rk220Scanner::motor_speed() const {
    const auto& b = state.current.adc;
    // Low byte first: the factory bytes 0x48, 0x0D give 0x0D48, or 3400.
    return static_cast<uint16_t>(b[rk220_block::kMotorSpeed] |
                                 b[rk220_block::kMotorSpeed + 1] << 8);
}

std::array<uint8_t, 4> Rk220Scanner::group(size_t at) const {
    std::array<uint8_t, 4> g{};
    std::copy_n(state.current.adc.begin() + at, 4, g.begin());
    return g;
}

std::array<uint8_t, 4> Rk220Scanner::stored_group(size_t at) const {
    std::array<uint8_t, 4> g{};
    std::copy_n(state.stored.adc.begin() + at, 4, g.begin());
    return g;
}

// `at` must be at most 12, since four bytes are written. Writing the stored copy as well means a
// later restore keeps these values.
void Rk220Scanner::set_group(size_t at, std::array<uint8_t, 4> bytes) {
    std::copy(bytes.begin(), bytes.end(), state.current.adc.begin() + at);
    std::copy(bytes.begin(), bytes.end(), state.stored.adc.begin() + at);
}

ScanSettings Rk220Scanner::settings(bool two_sided) const {
    ScanSettings s;
    s.version_byte = state.firmware_major;
    // Any resolution other than 158 or 100 counts as 200.
    s.dpi = state.dpi == 158 || state.dpi == 100 ? state.dpi : 200;
    s.pixel_size = state.pixel_size;
    s.line_number = state.line_number;
    s.two_sided = two_sided;
    s.threshold[0] = state.current.adc[rk220_block::kConfig + 2];
    s.threshold[1] = state.current.adc[rk220_block::kConfig + 3];
    return s;
}

void Rk220Scanner::answer_end_status(std::vector<uint8_t> answers) {
    end_status_ = std::move(answers);
    // Restarts the sequence, so the next poll of a held scan gets the first new answer.
    polls_ = 0;
}

void Rk220Scanner::send(const std::vector<uint8_t>& bytes) {
    if (device() != nullptr) device()->queue_in(bytes);
}

void Rk220Scanner::scan_started(const ScanStart& start) {
    if (start.code == 0xC3 && start.calibration) {
        calibration_scan(start.value);
        return;
    }
    if (start.code != 0x85 || start.calibration) return;
    const bool two_sided = (start.value & 1) != 0;
    if ((start.value & kReadScanBit) == 0) {
        // An ordinary scan ends any hold, which returns 0x88 and 0x89 to the plain state values.
        holding_ = false;
        send(BlockStream(*sheet, settings(two_sided), shape));
        return;
    }
    holding_ = true;
    holding_back_ = two_sided;
    polls_ = 0;
    // Bits 12 to 14 select the side to send now. 0x9001 gives 1, the front, and 0xA001 gives 2,
    // the back; 0xA000 also gives 2 but sends nothing, because bit 0 says one side was scanned.
    const unsigned select = (start.value >> 12) & 7;
    if (select == 1) send(HeldImageStream(*sheet, 0, settings(two_sided), shape));
    if (select == 2 && two_sided) send(HeldImageStream(*sheet, 1, settings(two_sided), shape));
}

void Rk220Scanner::add_read_scan() {
    answer(0x88, [this](const Request&) {
        if (!holding_) return Bytes{state.scan_end_status};
        // With answers {0, 0, 1}, the third poll and all later ones get 1. An empty list answers
        // 0.
        const uint8_t status =
            end_status_.empty() ? 0 : end_status_[std::min(polls_, end_status_.size() - 1)];
        ++polls_;
        return Bytes{status};
    });
    answer(0x89, [this](const Request&) {
        // The computed count is written to the state, so it remains the answer after the hold ends
        // until something else sets it.
        if (holding_)
            state.scan_lines = announced_blocks.value_or(
                static_cast<uint16_t>(ImageBlocks(*sheet, settings(holding_back_), shape)));
        // High byte first, unlike the motor speed.
        return Bytes{static_cast<uint8_t>(state.scan_lines >> 8),
                     static_cast<uint8_t>(state.scan_lines)};
    });
    answer(0x87, [this](const Request& r) {
        start_scan({r.request, r.value, r.index});
        // scan_started ignores code 0x87, so the side is queued here. Value 0 is the front and 1
        // the back, if both were scanned; other requests queue nothing yet still get the zero
        // byte.
        if (holding_ && (r.value == 0 || (r.value == 1 && holding_back_)))
            send(HeldImageStream(*sheet, r.value, settings(holding_back_), shape));
        return Bytes{0};
    });
}

}  // namespace tolmarix::sim
