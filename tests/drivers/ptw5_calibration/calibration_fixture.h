// A scanner of the PTW5 family opened and switched on with a white calibration sheet in the
// feeder, and what the device received during a calibration.
#pragma once

#include <string>
#include <vector>

#include "sim/scan/calibration_stream.h"
#include "tests/drivers/ptw5/ptw5_fixture.h"

namespace tolmarix::testing {

// The direction that leaves the sheet where it is.
inline constexpr uint32_t kNoDirection = 0xFFFFFFFF;

template <class FamilyTest>
class CalibrationTestOf : public FamilyTest {
public:
    // Faults a failure case arranges: the n-th request of a code fails; every pipe read fails.
    void FailRequest(uint8_t code, bool in, int nth) { this->FailNth(code, in, nth); }
    void FailReads() {
        sim::Fault fault;
        fault.match.op = sim::Op::Read;
        fault.times = 1000;
        this->bus.inject(fault);
    }

protected:
    // Sheet from column 100 to 763 of the 864, present, status ready.
    auto& Ready() {
        auto& fw = this->OpenOn();
        fw.sheet = sim::CalibrationSheet(100, 763);
        fw.state.status = 0;
        this->bus.clear_transcript();
        return fw;
    }
    // The device's current ADC group of a side: gain, offset, bright, contrast.
    std::vector<uint8_t> Group(int side) {
        const auto& adc = this->device().current.adc;
        return {adc.begin() + side * 4, adc.begin() + side * 4 + 4};
    }
    std::vector<uint8_t> StoredGroup(int side) {
        const auto& adc = this->device().stored.adc;
        return {adc.begin() + side * 4, adc.begin() + side * 4 + 4};
    }
    // The factory's group of a side, which the device holds before a calibration.
    static std::vector<uint8_t> Factory(int side) {
        const auto block = sim::Ptw5Scanner::FactoryBlock();
        return {block.begin() + side * 4, block.begin() + side * 4 + 4};
    }
    // Both sides' groups as the factory left them, current and stored, and each side's last
    // write of its group (when there was one) the saved group.
    void ExpectFactoryGroupsBack() {
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(Group(side), Factory(side)) << side;
            EXPECT_EQ(StoredGroup(side), Factory(side)) << side;
            const auto writes = this->RequestsOf(static_cast<uint8_t>(0x60 + side), false);
            if (writes.empty()) continue;
            const auto saved = Factory(side);
            EXPECT_EQ(writes.back().value, saved[0] << 8 | saved[1]) << side;
        }
    }
    // Both thresholds of the device's current parameter block, and the factory's.
    std::vector<uint8_t> Thresholds() {
        const auto& adc = this->device().current.adc;
        return {adc[10], adc[11]};
    }
    static std::vector<uint8_t> FactoryThresholds() {
        const auto block = sim::Ptw5Scanner::FactoryBlock();
        return {block[10], block[11]};
    }
    int Count(uint8_t code, bool in) const {
        return static_cast<int>(this->RequestsOf(code, in).size());
    }
};

using Ptw5CalibrationTest = CalibrationTestOf<Ptw5Test>;

// Arrangements that the failure cases of both models share, for a calibration test and its
// firmware: the fifth write of side 1's group (a trial) fails; the seventh calibration scan
// request fails; the third parameter block read (the motor speed's, side 0's group, then side
// 1's) fails; every pipe read fails; the sheet is taken out before the 30th calibration scan.
template <class Test, class Firmware>
void FailTrialWrite(Test& t, Firmware&) {
    t.FailRequest(0x61, false, 5);
}
template <class Test, class Firmware>
void FailCalibrationScanRequest(Test& t, Firmware&) {
    t.FailRequest(0x85, true, 7);
}
template <class Test, class Firmware>
void FailSavedGroupRead(Test& t, Firmware&) {
    t.FailRequest(0x52, true, 3);
}
template <class Test, class Firmware>
void FailEveryRead(Test& t, Firmware&) {
    t.FailReads();
}
template <class Test, class Firmware>
void TakeSheetMidSearch(Test&, Firmware& fw) {
    fw.before_calibration_scan = [&fw](int n) {
        if (n == 29) fw.state.status = 0x3;
    };
}

}  // namespace tolmarix::testing
