// The simulated RK220G: an RK220 of version byte 0xE3 with a sub-version byte of 0x17 or more,
// scanning a sheet as the RK220 does (8-bit lines, half width at 100 DPI), with the grey options
// and shading levels of its family's firmware and the shading table in its flash.
//
// Its front sensor can be given a column response: an amount added to every pixel the sensor
// reads in that column (limited to 0-255), as a sensor that is not uniform answers a uniform
// grey. The back sensor reads the sheet as it is.
//
// In a grey-option calibration (from request 0x11 with value 17 on) the calibration scans follow
// the grey options' gain and offset instead of the ADC's; once the first shading level has been
// asked for (request 0x11 with the flag and a value other than 1), they show the sheet at that
// level's grey, plus the front's column response, whatever the gain and offset.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/rk220/rk220_scanner.h"

namespace tolmarix::sim {

inline constexpr uint32_t kShadingTableAddress = 0x60000;
inline constexpr uint32_t kShadingTableBytes = 16 * 1728;

// The sheet as a front sensor with this column response reads it.
std::shared_ptr<Sheet> SeenThrough(const Sheet& sheet, const std::vector<int>& response);

class Rk220gScanner : public Rk220Scanner {
public:
    static bool Serves(uint8_t major, uint8_t minor) { return major == 0xE3 && minor >= 0x17; }

    explicit Rk220gScanner(uint8_t minor = 0x17);

    // What the front sensor adds to the sheet in each column (1728 entries; none to begin with).
    std::vector<int> column_response;

    // The grey a white sheet reads as at each shading level; a sheet pixel p reads p × grey / 255.
    std::array<int, 16> level_greys{22, 34, 46, 57, 69, 81, 93, 103,
                                    115, 127, 139, 151, 163, 174, 186, 199};

    // The grey-option block, current and stored alike (the open restores the stored settings).
    void set_gray_options(const std::array<uint8_t, 9>& block);
    // The level block, current and stored alike.
    void set_shading_levels(const std::array<uint8_t, 16>& levels);
    // `bytes` into flash at the shading table's address.
    void store_shading_table(const std::vector<uint8_t>& bytes);
    // `count` bytes of flash from the shading table's address.
    std::vector<uint8_t> stored_shading_table(uint32_t count = kShadingTableBytes) const;

protected:
    void scan_started(const ScanStart& start) override;
    std::vector<uint8_t> calibration_stream(uint16_t mode) const override;
};

}  // namespace tolmarix::sim
