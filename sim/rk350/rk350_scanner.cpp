/*
 * Keeps the family's 20-byte ADC and motor block, answers its requests and feeds scan data to the
 * bulk pipe. An ordinary scan queues its stream at the start, whereas a print scan only sets a
 * flag there and has its stream made by before_read() when the host first reads the pipe. That
 * hook can also move the bus clock on and pad a short queue, to imitate slow or unending
 * transfers.
 */
#include "sim/rk350/rk350_scanner.h"

#include <algorithm>

#include "sim/bus.h"
#include "sim/device.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::sim {

std::array<uint8_t, 20> Rk350Scanner::FactoryBlock() {
    // ADC sets 0, 1, 2: gain, offset, bright, contrast; rlevel, ADC speed, thresholds; motor
    // speed 6, direction 0, LED 255.
    return {0x30, 0x12, 0x80, 0x84, 0x32, 0x14, 0x82, 0x86, 0x34, 0x16, 0x84, 0x88,
            0x40, 0x01, 0x80, 0x90, 0x06, 0x00, 0x00, 0xFF};
}

Rk350Scanner::Rk350Scanner(uint8_t major, uint8_t minor)
    : sheet(TestChart()) {
    add_family_requests();
    state.firmware_major = major;
    state.firmware_minor = minor;
    state.status = kRk350IdleFlags;
    state.line_number = 9999;
    rk350.tri_adc.set_all(FactoryBlock());
    take_sheet_out_on_eject();
}

void Rk350Scanner::add_family_requests() {
    // Handlers hold a reference to the current block, not a copy, so they see the factory bytes
    // that the constructor fills in after registering them, and later writes too.
    auto& block = rk350.tri_adc.current;
    answer(0xF0, [&block](const Request&) { return Bytes(block.begin(), block.end()); });
    const uint8_t group[3] = {0xF0, 0xF1, 0xF2};
    // Group g starts at byte 4 * g, so 0xF2 writes bytes 8 to 11, and 0xF3 below continues at 12.
    for (size_t g = 0; g < 3; ++g)
        accept(group[g], [&block, g](const Request& r) { PutGroup(block, 4 * g, r); });
    accept(0xF3, [&block](const Request& r) { PutGroup(block, 12, r); });
    // The older single-set writes still land in the old block's first two groups.
    accept(0x60, [this](const Request& r) { PutGroup(state.current.adc, 0, r); });
    accept(0x61, [this](const Request& r) { PutGroup(state.current.adc, 4, r); });
    accept(0xF4, [&block](const Request& r) { PutMotorLed(block, 16, r); });
    // OUT 0xF6 is the eject length here (wValue 0 eject, 1 reject; wIndex the length).
    accept(0xF6, [this](const Request& r) { state.ejects.push_back(Record(r)); });
    accept(0xF5, [this](const Request& r) { state.scan_eject_speed_dir = {r.value, r.index}; });
    accept(0xFF, [this](const Request&) { ++rk350.dc_motor_calibrations; });
}

std::array<uint8_t, 4> Rk350Scanner::group(size_t at, bool stored) const {
    const auto& block = stored ? rk350.tri_adc.stored : rk350.tri_adc.current;
    std::array<uint8_t, 4> g{};
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), 4, g.begin());
    return g;
}

uint16_t Rk350Scanner::motor_speed() const {
    const auto& b = rk350.tri_adc.current;
    // The low byte comes first: 0x34 followed by 0x01 reads as 0x0134, or 308.
    return static_cast<uint16_t>(b[rk350_block::kMotorSpeed] |
                                 b[rk350_block::kMotorSpeed + 1] << 8);
}

void Rk350Scanner::set_group(size_t at, std::array<uint8_t, 4> bytes) {
    const auto to = static_cast<std::ptrdiff_t>(at);
    std::copy(bytes.begin(), bytes.end(), rk350.tri_adc.current.begin() + to);
    std::copy(bytes.begin(), bytes.end(), rk350.tri_adc.stored.begin() + to);
}

std::vector<uint8_t> Rk350Scanner::stream(int side) const {
    const SheetFace& face = side == 0 ? sheet->front : sheet->back;
    return MarkerStream(face, side == 0, state.dpi, state.line_number, shape);
}

void Rk350Scanner::scan_started(const ScanStart& start) {
    // Calibration must branch off here, since the check below turns away every calibration start.
    if (start.calibration && start.code == 0xC3) return calibration_scan();
    const bool print_scan = start.code == 0x8A;
    if ((start.code != 0x85 && !print_scan) || start.calibration || device() == nullptr) return;
    const int in = device()->pipe_of(0x82);
    if (!keep_unread) device()->clear_queue(in);
    // Assigned on both paths, so an ordinary scan also cancels a print scan whose stream was not
    // yet read.
    print_scan_pending_ = print_scan;
    if (!print_scan) device()->queue(in, stream(start.value & 1));
}

void Rk350Scanner::before_read(int pipe, uint32_t length, size_t queued) {
    if (device() == nullptr) return;
    if (print_scan_pending_ && pipe == device()->pipe_of(0x82)) {
        // Cleared so that one start yields one stream. It is made from the front with the
        // resolution and line count held at this read, not at the start.
        print_scan_pending_ = false;
        device()->queue(pipe, stream(0));
        // The count passed in predates the new stream; left at 0, it would make an endless pipe
        // add zeros behind data that already suffices.
        queued = device()->queued(pipe);
    }
    if (read_ms != 0) device()->bus().advance(read_ms);
    // Adds one chunk of zeros per read, behind any real data, and only when the queue is shorter
    // than the request.
    if (endless && queued < length) {
        const std::vector<uint8_t> zeros(kMarkerChunkBytes, 0);
        device()->queue(pipe, zeros);
    }
}

}  // namespace tolmarix::sim
