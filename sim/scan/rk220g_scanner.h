// The simulated RK220G: an RK220 of version byte 0xE3 with a sub-version byte of 0x17 or more,
// scanning a sheet as the RK220 does (8-bit lines, half width at 100 DPI), with the grey options
// and shading levels of its family's firmware and the shading table in its flash.
//
// Its front sensor can be given a column response: an amount added to every pixel the sensor
// reads in that column (limited to 0-255), as a sensor that is not uniform answers a uniform
// grey. The back sensor reads the sheet as it is.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/scan/rk220_scanner.h"

namespace tolmarix::sim {

inline constexpr uint32_t kShadingTableAddress = 0x60000;
inline constexpr uint32_t kShadingTableBytes = 16 * 1728;

class Rk220gScanner : public Rk220Scanner {
public:
    static bool Serves(uint8_t major, uint8_t minor) { return major == 0xE3 && minor >= 0x17; }

    explicit Rk220gScanner(uint8_t minor = 0x17);

    // What the front sensor adds to the sheet in each column (1728 entries; none to begin with).
    std::vector<int> column_response;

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
};

}  // namespace tolmarix::sim
