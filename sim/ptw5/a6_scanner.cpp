/*
 * Answers A6 scan starts with either framed bands or bare rows, leaving calibration to the PTW5
 * base class. The length is recorded before the device check, so a detached scanner still updates
 * it.
 */
#include "sim/ptw5/a6_scanner.h"

#include "sim/device.h"
#include "sim/ptw5/a6_band_stream.h"

namespace tolmarix::sim {

bool A6Scanner::Serves(uint8_t major) { return major >= 0xD0 && major <= 0xD7; }

A6Scanner::A6Scanner(uint8_t major, uint8_t minor) : Ptw5Scanner(major, minor) {
    calibration_sides = 1;
}

void A6Scanner::scan_started(const ScanStart& start) {
    if (start.calibration) return Ptw5Scanner::scan_started(start);
    // Reverse starts (0x86) end here, with nothing queued.
    if (start.code != 0x85) return;
    const BandSettings s = settings((start.value & 1) != 0);
    state.scan_length = static_cast<uint16_t>(BandImageLines(*sheet, s));
    if (device() == nullptr) return;
    device()->queue_in(whole_image ? A6WholeImage(*sheet, s) : A6BandStream(*sheet, s, shape));
}

}  // namespace tolmarix::sim
