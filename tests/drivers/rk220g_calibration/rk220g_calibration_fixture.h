// An RK220G with a white calibration sheet in its feeder, at the scan position, opened and
// switched on, with grey options, shading levels and a shading table of its own before the
// calibration.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/rk220g/rk220g_shading.h"
#include "sim/rk220/rk220g_scanner.h"
#include "tests/drivers/rk220_calibration/calibration_fixture.h"

namespace tolmarix::testing {

using Gray9 = std::array<uint8_t, 9>;  // switch, front gain/offset/bright/contrast, back's

inline constexpr uint32_t kScanPosition = 0x08;

class Rk220gCalibrationTest : public CalibrationTest {
protected:
    static constexpr Gray9 kGray{1, 0x21, 0x41, 0x61, 0x81, 0x22, 0x42, 0x62, 0x82};
    static constexpr std::array<uint8_t, 16> kLevels{10, 20, 30, 40, 50, 60, 70, 80,
                                                     90, 100, 110, 120, 130, 140, 150, 160};

    sim::Rk220gScanner& OpenGrey() {
        OpenWithSheet(0xE3, 0x17);
        auto& g = grey();
        g.state.status |= kScanPosition;
        g.set_gray_options(kGray);
        g.set_shading_levels(kLevels);
        g.store_shading_table(std::vector<uint8_t>(2 * rk220g::kShadingTableBytes, 0x02));
        bus.clear_transcript();
        return g;
    }
    sim::Rk220gScanner& grey() { return static_cast<sim::Rk220gScanner&>(scanner()); }
    const Gray9& GrayOptions() { return grey().rk220.gray_option.current; }
    // What requests 0x10 carried, as (selector, value).
    std::vector<std::pair<uint16_t, uint16_t>> GrayWrites() const {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const auto& r : RequestsOf(0x10, false)) out.emplace_back(r.index, r.value);
        return out;
    }
    Adc4 Config() { return scanner().group(sim::rk220_block::kConfig); }
};

}  // namespace tolmarix::testing
