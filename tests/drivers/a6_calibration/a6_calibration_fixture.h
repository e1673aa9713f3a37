// An A6 opened and switched on with a white calibration sheet in the feeder.
#pragma once

#include "tests/drivers/a6/a6_fixture.h"
#include "tests/drivers/ptw5_calibration/calibration_fixture.h"

namespace tolmarix::testing {

using A6CalibrationTest = CalibrationTestOf<A6Test>;

}  // namespace tolmarix::testing
