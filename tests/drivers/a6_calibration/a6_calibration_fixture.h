// An A6 opened and switched on with a white calibration sheet in the feeder.
#pragma once

#include <string>
#include <vector>

#include "tests/drivers/a6/a6_fixture.h"
#include "tests/drivers/ptw5_calibration/calibration_fixture.h"

namespace tolmarix::testing {

inline constexpr uint32_t kNoDirection = 0xFFFFFFFF;

class A6CalibrationTest : public CalibrationTestOf<A6Test> {
protected:
    // Both thresholds of the device's current parameter block.
    std::vector<uint8_t> Thresholds() {
        const auto& adc = device().current.adc;
        return {adc[10], adc[11]};
    }
    // The factory's thresholds.
    static std::vector<uint8_t> FactoryThresholds() {
        const auto block = sim::Ptw5Scanner::FactoryBlock();
        return {block[10], block[11]};
    }
};

}  // namespace tolmarix::testing
