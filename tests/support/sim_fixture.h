// A test that talks to the library through a simulated bus installed as its platform.
#pragma once

#include <gtest/gtest.h>

#include "sim/bus.h"

namespace tolmarix::testing {

class SimTest : public ::testing::Test {
protected:
    SimTest();
    ~SimTest() override;

    sim::Bus bus;
};

// Puts every process-wide state of the library back to its load-time values.
void ResetLibrary();

}  // namespace tolmarix::testing
