// The link over the simulated bus with one scanner, but with the operating system's real
// in-use marker: for the tests that hold the marker from another process.
#pragma once

#include "support/sim_fixture.h"

namespace tolmarix::testing {

class SimTestWithOsMarker : public SimTest {
protected:
    SimTestWithOsMarker();

    tolmarix_platform table{};
};

}  // namespace tolmarix::testing
