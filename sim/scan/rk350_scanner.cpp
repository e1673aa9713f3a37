/*
 * Turns scan starts into marker streams: a 0x85 start queues its stream at once, while 0x8A only
 * sets a pending flag. before_read then builds the front's stream at the first read of that pipe.
 * The same hook advances the virtual clock and tops up an endless stream.
 */
#include "sim/scan/rk350_scanner.h"

#include "sim/bus.h"
#include "sim/device.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::sim {

Rk350Scanner::Rk350Scanner(uint8_t major, uint8_t minor)
    : Rk350Firmware(major, minor), sheet(TestChart()) {}

std::vector<uint8_t> Rk350Scanner::stream(int side) const {
    const SheetFace& face = side == 0 ? sheet->front : sheet->back;
    return MarkerStream(face, side == 0, state.dpi, state.line_number, shape);
}

void Rk350Scanner::scan_started(const ScanStart& start) {
    if (start.calibration && start.code == 0xC3) return calibration_scan();
    const bool print_scan = start.code == 0x8A;
    if ((start.code != 0x85 && !print_scan) || start.calibration || device() == nullptr) return;
    const int in = device()->pipe_of(0x82);
    if (!keep_unread) device()->clear_queue(in);
    // An ordinary scan start also cancels a print scan whose stream was not yet read.
    print_scan_pending_ = print_scan;
    if (!print_scan) device()->queue(in, stream(start.value & 1));
}

void Rk350Scanner::before_read(int pipe, uint32_t length, size_t queued) {
    if (device() == nullptr) return;
    if (print_scan_pending_ && pipe == device()->pipe_of(0x82)) {
        print_scan_pending_ = false;
        device()->queue(pipe, stream(0));
        // The new stream must be counted, or the endless check below would judge by the old
        // amount.
        queued = device()->queued(pipe);
    }
    if (read_ms != 0) device()->bus().advance(read_ms);
    if (endless && queued < length) {
        const std::vector<uint8_t> zeros(kMarkerChunkBytes, 0);
        device()->queue(pipe, zeros);
    }
}

}  // namespace tolmarix::sim
