// An LV800N switched on and scanning a patterned sheet, and the images its reader makes.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/drivers/lv800n/lv800n_fixture.h"

namespace tolmarix::testing {

class Lv800nScanTest : public Lv800nTest {
protected:
    sim::Lv800nScanner& Ready(int rows = 400, uint32_t lines = 10000, uint16_t word = 0xB300,
                              uint32_t size = 8) {
        sim::Lv800nScanner& device = OpenLv800n(word);
        device.sheet = PatternSheet(rows, sim::kLv800LinePixels);
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetPixelDataSize(size), TOLMARIX_OK);
        bus.clear_transcript();
        return device;
    }
    // The first `rows` lines of the image the reader builds of a side: the device's lines, the
    // first 32 blank but for the last two bytes of line 32 (unless the first band is kept).
    std::vector<uint8_t> Image(int side, int rows, bool first_band_kept = false) const {
        std::vector<uint8_t> out = DeviceLines(side, rows);
        if (first_band_kept || rows == 0) return out;
        const size_t band = out.size() / static_cast<size_t>(rows) * 32;
        const size_t blank = std::min(out.size(), band - 2);
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(blank), 0);
        return out;
    }
};

}  // namespace tolmarix::testing
