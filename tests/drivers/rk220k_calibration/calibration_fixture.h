// An RK220K opened (the scanner is then on) with a white sheet at its paper sensors, 8 bits and
// 200 lines set, whose sensor line answers the calibration's ADC values and LED levels as
// sim/scan/colour_calibration_sensor.h says.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "drivers/rk220k/rk220k_fixture.h"

namespace tolmarix::testing {

inline constexpr uint32_t kPaperAtSensors = 0x1F0;  // status bits 4 to 8
inline constexpr uint32_t kDeviceBit3 = 1u << 3;     // clear: the calibration stops

// A side-0 ADC group as the device holds it: gain, offset, bright, contrast.
using Group = std::array<uint8_t, 4>;

// Cases of a table print as their names.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class Rk220kCalibrationTest : public Rk220kTest {
protected:
    static constexpr uint8_t kEarlyMinor = 0x0B;  // word 0xE50B: the early calibration values
    static constexpr uint8_t kTunedMinor = 0x80;  // word 0xE580: the LED-tuned values

    sim::Rk220kScanner& Ready(uint8_t minor = kEarlyMinor, uint32_t dpi = 200) {
        auto& fw = OpenRk220k(0xE5, minor);
        EXPECT_EQ(VQ_SetImageDPI(dpi), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetPixelDataSize(8), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetLineNumber(200), TOLMARIX_OK);
        fw.state.status |= kPaperAtSensors;
        bus.clear_transcript();
        return fw;
    }
    void RemoveSheet() { device().state.status &= ~kPaperAtSensors; }
    // Runs `change` on the device just before calibration scan `scan` (0 the first).
    template <class Change>
    void BeforeScan(int scan, Change change) {
        device().before_calibration_scan = [scan, change](int n) {
            if (n == scan) change();
        };
    }

    Group Current(int ch) { return device().channel(0, ch); }
    Group Stored(int ch) { return device().channel(0, ch, true); }
    std::array<Group, 3> CurrentGroups() { return {Current(0), Current(1), Current(2)}; }
    std::array<Group, 3> StoredGroups() { return {Stored(0), Stored(1), Stored(2)}; }
    static std::array<Group, 3> FactoryGroups() {
        const auto block = sim::Rk220kScanner::FactoryBlock();
        std::array<Group, 3> out{};
        for (size_t ch = 0; ch < 3; ++ch) std::copy_n(block.begin() + 4 * ch, 4, out[ch].begin());
        return out;
    }
    bool Ejected() const { return Contains(Out(0x72, 0, 0)); }
    bool Contains(const std::string& request) const {
        const auto sent = Sent();
        return std::find(sent.begin(), sent.end(), request) != sent.end();
    }
    int Count(const std::string& request) const {
        const auto sent = Sent();
        return static_cast<int>(std::count(sent.begin(), sent.end(), request));
    }
};

}  // namespace tolmarix::testing
