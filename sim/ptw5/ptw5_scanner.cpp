/*
 * Models the PTW5's state and its replies to scan starts and status reads. The constructor loads
 * the factory block and status; settings() later gathers the current values, so each start uses
 * what the host has set by then. Ordinary scans go through BandStream, calibration scans through
 * their own routine.
 */
#include "sim/ptw5/ptw5_scanner.h"

#include "sim/bus.h"
#include "sim/device.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::sim {
namespace {

constexpr size_t kThresholds = 10;  // Adc_threshold0, then Adc_threshold1

// The test chart at half size, 864 pixels wide.
std::shared_ptr<const Sheet> HalfChart() {
    // Built on first use and then shared by the scanners; it is const, so a test that wants
    // another sheet replaces the pointer.
    static const std::shared_ptr<const Sheet> half = [] {
        const auto chart = TestChart();
        auto halve = [](const SheetFace& f) {
            SheetFace h(f.width / 2, f.height / 2);
            for (int y = 0; y < h.height; ++y)
                for (int x = 0; x < h.width; ++x) h.at(x, y) = f.at(2 * x, 2 * y);
            return h;
        };
        return std::make_shared<const Sheet>(Sheet{halve(chart->front), halve(chart->back)});
    }();
    return half;
}

}  // namespace

bool Ptw5Scanner::Serves(uint8_t major) {
    return major == 0xB4 || major == 0xB5 || major == 0xBA || major == 0xBB;
}

std::array<uint8_t, 16> Ptw5Scanner::FactoryBlock() {
    // Side 0 and side 1: gain, offset, bright, contrast; rlevel, ADC speed, thresholds; motor
    // speed step 6, direction 0, LED 180.
    return {0x30, 0x12, 0x80, 0x84, 0x32, 0x14, 0x82, 0x86,
            0x40, 0x01, 0x80, 0x90, 0x06, 0x00, 0x00, 0xB4};
}

Ptw5Scanner::Ptw5Scanner(uint8_t major, uint8_t minor) : sheet(HalfChart()) {
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kSet2NoSheetBits;
    state.line_number = 6000;
    state.current.adc = state.stored.adc = state.factory.adc = FactoryBlock();
    answer(0x51, [this](const Request&) {
        // The hook runs before the status is read, so a change it makes to the status shows in
        // this same answer. It sees 0 on the first read.
        if (before_status_read) before_status_read(status_reads);
        ++status_reads;
        return Le32(state.status);
    });
}

BandSettings Ptw5Scanner::settings(bool two_sided) const {
    BandSettings s;
    s.pixel_size = state.pixel_size;
    s.line_number = state.line_number;
    s.two_sided = two_sided;
    s.threshold[0] = state.current.adc[kThresholds];
    s.threshold[1] = state.current.adc[kThresholds + 1];
    return s;
}

// Reads with an empty queue leave the virtual clock alone.
void Ptw5Scanner::before_read(int, uint32_t, size_t queued) {
    if (transfer_ms != 0 && queued != 0 && device() != nullptr) device()->bus().advance(transfer_ms);
}

void Ptw5Scanner::scan_started(const ScanStart& start) {
    if (start.calibration) {
        // A calibration start with another code is ignored.
        if (start.code == 0x85) calibration_scan();
        return;
    }
    if (start.code != 0x85 && start.code != 0x86) return;
    const bool forward = start.code == 0x85;
    // Bit 0 counts only in a forward start.
    const BandSettings s = settings(forward && (start.value & 1) != 0);
    // The count is at most the 16-bit line number, so the cast loses nothing.
    state.scan_length = static_cast<uint16_t>(BandImageLines(*sheet, s));
    if (device() != nullptr)
        device()->queue_in(
            BandStream(*sheet, s, shape, forward ? BandPass::Forward : BandPass::Reverse));
}

}  // namespace tolmarix::sim
