// An RK350-family scanner opened and switched on with a white calibration sheet in the feeder,
// its three sensor segments as a test shapes them, and what the device holds and received
// during a calibration.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim/scan/calibration_stream.h"
#include "tests/drivers/rk350_scan/rk350_scan_fixture.h"

namespace tolmarix::testing {

using Set = std::array<uint8_t, 4>;  // gain, offset, bright, contrast

// A set the calibration writes: brightness 64 and contrast 150.
inline Set Found(uint8_t gain, uint8_t offset) { return {gain, offset, 64, 150}; }

// The sheet of every case: white from column 60 to 1667 of the 1728 (at 200 DPI), which the
// segments see from column 90 to 2501 at 300 DPI, 60 to 1667 at 200 and 30 to 833 at 100.
inline std::shared_ptr<sim::Sheet> WhiteSheet() { return sim::CalibrationSheet(60, 1667); }

class Rk350CalibrationTest : public Rk350ScanTest {
protected:
    // A scanner of this version word and resolution, ready to calibrate.
    sim::Rk350Scanner& Ready(uint16_t word = 0xF113, uint32_t dpi = 300) {
        auto& s = OpenAndSwitchOn(word);
        s.sheet = WhiteSheet();
        s.insert_sheet();
        EXPECT_EQ(VQ_SetImageDPI(dpi), TOLMARIX_OK);
        bus.clear_transcript();
        return s;
    }
    // The device's ADC set, current or stored.
    Set DeviceSet(int set, bool stored = false) {
        return scanner().group(sim::rk350_block::kSet0 + 4 * static_cast<size_t>(set), stored);
    }
    static Set FactorySet(int set) {
        const auto block = sim::Rk350Scanner::FactoryBlock();
        return {block[4 * set], block[4 * set + 1], block[4 * set + 2], block[4 * set + 3]};
    }
    // The device's three sets, current and stored, are those it held before the calibration.
    void ExpectSetsAsBefore() {
        for (int set = 0; set < 3; ++set) {
            EXPECT_EQ(DeviceSet(set), FactorySet(set)) << "set " << set;
            EXPECT_EQ(DeviceSet(set, true), FactorySet(set)) << "stored set " << set;
        }
    }
    uint8_t AdcSpeed() { return scanner().rk350.tri_adc.current[sim::rk350_block::kConfig + 1]; }
    int Count(uint8_t code, bool in) const { return static_cast<int>(RequestsOf(code, in).size()); }
    // Sensor segment k. By default its white reads 155 + 5 × gain: it saturates from gain 20 and
    // reads white at once from there.
    sim::SensorSegment& Segment(int k) { return scanner().segments[static_cast<size_t>(k)]; }
    // Every 16th column of the segment dark unless the offset lies in [from, to].
    void WeakFrom(int k, int from, int to = 126) {
        Segment(k).weak_every = 16;
        Segment(k).weak_lit = {from, to};
    }
};

}  // namespace tolmarix::testing
