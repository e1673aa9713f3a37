// An RK220 with a white calibration sheet in its feeder on the simulated bus, opened and switched
// on, and sensors shaped to the gain and offset a test wants the calibration to find.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/scan/calibration_stream.h"
#include "tests/drivers/rk220_scan/scan_fixture.h"

namespace tolmarix::testing {

using Adc4 = std::array<uint8_t, 4>;  // gain, offset, bright, contrast

// A sensor on which white paper first saturates at `gain` (offset 0), reading `level` there
// before clipping (255 or more): darkening offsets of magnitude up to level - 250 keep it white.
inline sim::SensorResponse SaturatingAt(int gain, int level = 255) {
    const int per_gain = level - 254;
    return {level - per_gain * gain, per_gain, 1};
}

// A sensor on which white paper reads `level` before the offset, whatever the gain.
inline sim::SensorResponse Flat(int level) { return {level, 0, 1}; }

inline constexpr uint32_t kSheetIn = 0x10;
inline constexpr int kSheetFirst = 14;  // the calibration sheet's columns, the same mirrored
inline constexpr int kSheetLast = 1713;

class CalibrationTest : public Rk220ScanTest {
protected:
    // What the device holds for each side before the calibration.
    static constexpr Adc4 kFront{0x30, 0x12, 0x80, 0x84};
    static constexpr Adc4 kBack{0x32, 0x14, 0x82, 0x86};

    sim::Rk220Scanner& OpenWithSheet(uint8_t major = 0xE2, uint8_t minor = 0x10) {
        auto& s = OpenScanner(major, minor);
        s.sheet = sim::CalibrationSheet(kSheetFirst, kSheetLast);
        s.state.status |= kSheetIn;
        s.set_group(sim::rk220_block::kSide0, kFront);
        s.set_group(sim::rk220_block::kSide1, kBack);
        bus.clear_transcript();
        return s;
    }
    // From calibration scan `scan` on (0 the first), `side`'s sensor answers as `sensor`.
    void SensorFromScan(int scan, int side, sim::SensorResponse sensor) {
        Before(scan, [this, side, sensor] { scanner().sensors[side] = sensor; });
    }
    // The sheet leaves the feeder just before calibration scan `scan`.
    void SheetGoneAtScan(int scan) {
        Before(scan, [this] { scanner().state.status &= ~0x1F0u; });
    }
    // The four values of each request 0x60 or 0x61 the device received.
    std::vector<Adc4> Writes(uint8_t code) const {
        std::vector<Adc4> out;
        for (const auto& r : RequestsOf(code, false))
            out.push_back({static_cast<uint8_t>(r.value >> 8), static_cast<uint8_t>(r.value),
                           static_cast<uint8_t>(r.index >> 8), static_cast<uint8_t>(r.index)});
        return out;
    }
    size_t Scans() const { return RequestsOf(0xC3, true).size(); }
    size_t Ejects() const { return RequestsOf(0x72, false).size(); }
    Adc4 Front() { return scanner().group(sim::rk220_block::kSide0); }
    Adc4 Back() { return scanner().group(sim::rk220_block::kSide1); }
    Adc4 StoredFront() { return scanner().stored_group(sim::rk220_block::kSide0); }
    Adc4 StoredBack() { return scanner().stored_group(sim::rk220_block::kSide1); }

    // The values a side ends with, current and stored.
    void ExpectFront(Adc4 values) {
        EXPECT_EQ(Front(), values);
        EXPECT_EQ(StoredFront(), values);
    }
    void ExpectBack(Adc4 values) {
        EXPECT_EQ(Back(), values);
        EXPECT_EQ(StoredBack(), values);
    }
    // Both sides as they were before the calibration.
    void ExpectSavedValues() {
        ExpectFront(kFront);
        ExpectBack(kBack);
    }

    // The requests a call sends by itself, the transcript kept as it was.
    std::vector<std::string> SentBy(const std::function<void()>& call) {
        const size_t before = bus.requests().size();
        call();
        const std::vector<std::string> all = Sent();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

private:
    void Before(int scan, std::function<void()> change) {
        auto earlier = scanner().before_calibration_scan;
        scanner().before_calibration_scan = [earlier, scan, change](int n) {
            if (earlier) earlier(n);
            if (n == scan) change();
        };
    }
};

}  // namespace tolmarix::testing
