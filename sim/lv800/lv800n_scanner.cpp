/*
 * Reorders the LV800's two-sided band data into transfers that lead with their status bytes, and
 * queues them when a scan starts. The start code and bit 0 of its value choose the faces;
 * pass_stream then cuts them out of the base class's stream.
 */
#include "sim/lv800/lv800n_scanner.h"

#include "sim/device.h"

namespace tolmarix::sim {
namespace {

constexpr size_t kBandLines = 32;
constexpr size_t kStatusBytes = 2;

}  // namespace

Lv800nScanner::Lv800nScanner(uint8_t major, uint8_t minor) : Lv800Scanner(major, minor) {
    status_first_ = true;
}

// Both sides are requested even for a one-sided pass, so the back is at hand for a reverse one.
// With reverse set, two_sided has no effect.
std::vector<uint8_t> Lv800nScanner::pass_stream(bool two_sided, bool reverse) const {
    // The LV800's two-sided transfers, [front][back][status], rearranged.
    const std::vector<uint8_t> both = band_stream(true);
    const size_t band = kBandLines * kLv800LinePixels * static_cast<size_t>(depth()) / 8;
    const size_t transfer = 2 * band + kStatusBytes;
    std::vector<uint8_t> out;
    out.reserve(both.size());
    // Copies whole transfers only; a shorter tail is dropped.
    for (size_t at = 0; at + transfer <= both.size(); at += transfer) {
        const auto t = both.begin() + static_cast<std::ptrdiff_t>(at);
        const auto front = t, back = t + static_cast<std::ptrdiff_t>(band);
        const auto status = t + static_cast<std::ptrdiff_t>(2 * band);
        out.insert(out.end(), status, status + kStatusBytes);
        if (reverse) {
            out.insert(out.end(), back, back + static_cast<std::ptrdiff_t>(band));
            continue;
        }
        out.insert(out.end(), front, front + static_cast<std::ptrdiff_t>(band));
        if (two_sided) out.insert(out.end(), back, back + static_cast<std::ptrdiff_t>(band));
    }
    return out;
}

void Lv800nScanner::scan_started(const ScanStart& start) {
    if (start.calibration && start.code == 0x85) return calibration_scan();
    if (start.calibration || (start.code != 0x85 && start.code != 0x86)) return;
    const bool two_sided = (start.value & 1) != 0;
    // Set before the device check, so the length is updated even when detached.
    state.scan_length = announced_lines.value_or(static_cast<uint16_t>(image_lines(two_sided)));
    if (device() != nullptr) device()->queue_in(pass_stream(two_sided, start.code == 0x86));
}

}  // namespace tolmarix::sim
