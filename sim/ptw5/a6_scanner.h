// The simulated A6: the PTW5 family's firmware with the A6's image streams. A scan start
// (IN 0x85) queues the sheet's band stream (one side, or both when bit 0 of wValue is set), or,
// with `whole_image`, the image as bare rows, and answers the lines it sends. A calibration scan
// sends the front alone unless a test sets `calibration_sides` to 2, as the PTW5's does.
#pragma once

#include <cstdint>

#include "sim/ptw5/ptw5_scanner.h"

namespace tolmarix::sim {

class A6Scanner : public Ptw5Scanner {
public:
    // Firmware major bytes of the A6.
    static bool Serves(uint8_t major);

    explicit A6Scanner(uint8_t major, uint8_t minor = 0);

    // Send the image as bare rows, as for a host that set the scanner up without its version.
    bool whole_image = false;

protected:
    void scan_started(const ScanStart& start) override;
};

}  // namespace tolmarix::sim
