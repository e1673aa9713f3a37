#include "support/sim_fixture.h"

#include "device/platform_table.h"
#include "device/usb_link.h"

namespace tolmarix::testing {

void ResetLibrary() {
    Usb_ResetForTests();
    ResetPlatformForTests();
}

SimTest::SimTest() { EXPECT_TRUE(bus.install()); }

SimTest::~SimTest() { ResetLibrary(); }

}  // namespace tolmarix::testing
