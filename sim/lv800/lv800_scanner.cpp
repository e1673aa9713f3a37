/*
 * Turns the sheet into the bytes an LV800 sends and queues them when a scan starts. scan_started
 * chooses between a calibration band, raw rows and the band stream; the last two are built from
 * line(), which uses the depth and threshold held at that moment, so the host's settings must
 * arrive before the start. The whole stream is built at once, and later changes do not touch it.
 */
#include "sim/lv800/lv800_scanner.h"

#include "sim/bus.h"
#include "sim/device.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::sim {
namespace {

constexpr int kBandLines = 32;
constexpr size_t kThreshold0 = 10;  // Adc_threshold0 in the parameter block

}  // namespace

std::array<uint8_t, 16> Lv800Scanner::FactoryBlock() {
    return {0x30, 0x12, 0x80, 0x84, 0x32, 0x14, 0x82, 0x86,
            0x40, 0x01, 0x80, 0x90, 0x05, 0x00, 0x00, 0xC8};
}

Lv800Scanner::Lv800Scanner(uint8_t major, uint8_t minor) : sheet(TestChart()) {
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kSet2NoSheetBits;
    state.current.adc = state.stored.adc = state.factory.adc = FactoryBlock();
}

int Lv800Scanner::depth() const {
    return state.pixel_size == 1 ? 4 : state.pixel_size == 2 ? 1 : 8;
}

int Lv800Scanner::image_lines(bool two_sided) const {
    ScanSettings s;
    s.line_number = state.line_number;
    s.two_sided = two_sided;
    s.width = kLv800LinePixels;
    // ImageBlocks counts bands, so the result is a multiple of 32 (3 bands give 96 lines) and
    // band_stream can divide it back exactly.
    return ImageBlocks(*sheet, s, shape) * kBandLines;
}

std::vector<uint8_t> Lv800Scanner::line(int side, int line) const {
    // Side 0 takes its threshold from byte 10 of the block and side 1 from byte 11.
    return ScanningLine(*sheet, side, line, kLv800LinePixels, depth(),
                        state.current.adc[kThreshold0 + static_cast<size_t>(side)]);
}

std::vector<uint8_t> Lv800Scanner::band_stream(bool two_sided) const {
    const int transfers = image_lines(two_sided) / kBandLines;
    const int total = transfers + shape.extra_blocks;
    // A line takes 864 bytes at 8 bits, 432 at 4 bits and 108 at 1 bit.
    const size_t line_bytes = static_cast<size_t>(kLv800LinePixels) * depth() / 8;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total) * (2 + kBandLines * line_bytes * (two_sided ? 2 : 1)));
    for (int t = 0; t < total; ++t) {
        for (int side = 0; side < (two_sided ? 2 : 1); ++side)
            for (int i = 0; i < kBandLines; ++i) {
                // Extra transfers lie past the image: they are filled with 0xFF but keep the size
                // of the others.
                if (t >= transfers) {
                    out.insert(out.end(), line_bytes, 0xFF);
                    continue;
                }
                const auto bytes = line(side, t * kBandLines + i);
                out.insert(out.end(), bytes.begin(), bytes.end());
            }
        // The end mark belongs to the last image transfer, not the last one sent: with 3 image
        // transfers and 1 extra, t = 2 carries it and t = 3 has more_value again.
        const bool last = t == transfers - 1 && shape.marks_end;
        out.push_back(last ? shape.end_value : shape.more_value);
        // The counter is one byte, so transfer 256 is numbered 0.
        out.push_back(static_cast<uint8_t>(t));
    }
    return out;
}

std::vector<uint8_t> Lv800Scanner::raw_rows(uint16_t lines, int sides) const {
    std::vector<uint8_t> out;
    for (int i = 0; i < lines; ++i)
        for (int side = 0; side < sides; ++side) {
            const auto bytes = line(side, i);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    return out;
}

void Lv800Scanner::scan_started(const ScanStart& start) {
    if (start.calibration && start.code == 0x85) return calibration_scan();
    // Other starts leave scan_length alone and queue nothing.
    if (start.calibration || (start.code != 0x85 && start.code != 0x86)) return;
    const bool two_sided = (start.value & 1) != 0;
    // Set before the device check, so the length is there even without a device. An announced
    // count also sets how many raw rows are sent, while a band stream still follows the sheet.
    state.scan_length = announced_lines.value_or(static_cast<uint16_t>(image_lines(two_sided)));
    if (device() == nullptr) return;
    if (two_sided ? raw_two_sided : raw_one_sided)
        device()->queue_in(raw_rows(state.scan_length, two_sided ? 2 : 1));
    else
        device()->queue_in(band_stream(two_sided));
}

void Lv800Scanner::before_read(int, uint32_t, size_t) {
    // The clock moves once per read, whatever its pipe or length.
    if (ms_per_read != 0 && device() != nullptr) device()->bus().advance(ms_per_read);
}

}  // namespace tolmarix::sim
