// A PTW5 opened and switched on with a white calibration sheet in the feeder, and what the
// device received during a calibration.
#pragma once

#include <string>
#include <vector>

#include "sim/scan/calibration_stream.h"
#include "tests/drivers/ptw5/ptw5_fixture.h"

namespace tolmarix::testing {

class Ptw5CalibrationTest : public Ptw5Test {
public:
    // Faults a failure case arranges: the n-th request of a code fails; every pipe read fails.
    void FailRequest(uint8_t code, bool in, int nth) { FailNth(code, in, nth); }
    void FailReads() {
        sim::Fault fault;
        fault.match.op = sim::Op::Read;
        fault.times = 1000;
        bus.inject(fault);
    }

protected:
    // Sheet from column 100 to 763 of the 864, present, status ready.
    sim::Ptw5Firmware& Ready(uint16_t word = 0xBA00) {
        auto& fw = OpenOn(word);
        fw.sheet = sim::CalibrationSheet(100, 763);
        fw.state.status = 0;
        bus.clear_transcript();
        return fw;
    }
    // The device's current ADC group of a side: gain, offset, bright, contrast.
    std::vector<uint8_t> Group(int side) {
        const auto& adc = device().current.adc;
        return {adc.begin() + side * 4, adc.begin() + side * 4 + 4};
    }
    std::vector<uint8_t> StoredGroup(int side) {
        const auto& adc = device().stored.adc;
        return {adc.begin() + side * 4, adc.begin() + side * 4 + 4};
    }
    // The factory's group of a side, which the device holds before a calibration.
    static std::vector<uint8_t> Factory(int side) {
        const auto block = sim::Ptw5Firmware::FactoryBlock();
        return {block.begin() + side * 4, block.begin() + side * 4 + 4};
    }
    int Count(uint8_t code, bool in) const { return static_cast<int>(RequestsOf(code, in).size()); }
};

}  // namespace tolmarix::testing
