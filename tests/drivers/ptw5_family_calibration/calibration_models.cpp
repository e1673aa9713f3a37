// The rows: the PTW5 calibrated through VQ_CalibrationNew by its side bits, the A6 through its
// own calibration by mode (mode 2 reads both sides, any other the front alone).
#include <memory>

#include "drivers/a6/a6_calibration.h"
#include "sim/ptw5/a6_scanner.h"
#include "tests/drivers/ptw5_family_calibration/calibration_models_fixture.h"

namespace tolmarix::testing {

template <class Firmware>
std::shared_ptr<sim::Ptw5Scanner> Make(uint16_t word) {
    return std::make_shared<Firmware>(static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word));
}

const CalibrationModel kPtw5Calibration = {
    "Ptw5",
    0xBA00,
    Make<sim::Ptw5Scanner>,
    [](uint32_t sides, uint32_t direction, uint32_t eject) {
        return VQ_CalibrationNew(sides, direction, eject);
    },
};

const CalibrationModel kA6Calibration = {
    "A6",
    0xD105,
    Make<sim::A6Scanner>,
    [](uint32_t mode, uint32_t direction, uint32_t eject) {
        return a6::A6_Calibrate(mode, direction, eject);
    },
    [](uint32_t mode) { return mode == 2 ? 2 : 1; },
    4,
    1,
};

}  // namespace tolmarix::testing
