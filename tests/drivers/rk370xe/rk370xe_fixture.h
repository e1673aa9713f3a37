// An RK370XE (an RK350-family scanner of version word 0xF200 to 0xF3FF, model code 3) on the
// simulated bus, opened through VQ_DeviceOpen.
#pragma once

#include "drivers/rk370xe/rk370xe_state.h"
#include "tests/drivers/rk350_scan/rk350_scan_fixture.h"

namespace tolmarix::testing {

class Rk370xeTest : public Rk350ScanTest {
protected:
    static constexpr uint16_t kWord = 0xF200;

    rk350::Rk350State& rk370() { return rk370xe::g_rk370xe; }
};

}  // namespace tolmarix::testing
