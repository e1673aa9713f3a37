// The simulated LV800N (firmware major bytes 0xB2 and 0xB3): the LV800's firmware with the
// LV800N's stream layout.
//
// Each transfer carries its two status bytes first, then the band of 32 lines (two-sided: the
// front band, then the back band). A forward start (IN 0x85) reads the sheet's front; a
// reverse pass (IN 0x86), which the sheet makes on its way back, reads its back face into the
// transfer's one band. Depth, line number, lines and status values as the LV800's
// (lv800_scanner.h). A calibration start sends the LV800's calibration band with
// its status bytes first; the front sensor answers the brightness too.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/lv800/lv800_scanner.h"

namespace tolmarix::sim {

class Lv800nScanner : public Lv800Scanner {
public:
    static bool Serves(uint8_t major) { return major == 0xB2 || major == 0xB3; }

    explicit Lv800nScanner(uint8_t major, uint8_t minor = 0);

    // The stream a start would queue now.
    std::vector<uint8_t> pass_stream(bool two_sided, bool reverse) const;

protected:
    void scan_started(const ScanStart& start) override;
};

}  // namespace tolmarix::sim
