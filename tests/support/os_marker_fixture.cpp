/*
 * Takes the simulated bus's platform table, swaps in the operating system's two marker functions,
 * installs the result and then attaches one scanner.
 */
#include "support/os_marker_fixture.h"

#include "device/platform_table.h"
#include "platform/os_platform.h"

namespace tolmarix::testing {

SimTestWithOsMarker::SimTestWithOsMarker() {
    table = bus.platform();
    const tolmarix_platform os = OsPlatform();
    table.marker_create = os.marker_create;
    table.marker_close = os.marker_close;
    EXPECT_EQ(tolmarix_set_platform(&table), 1);
    bus.add_device().set_model(std::make_shared<sim::FirmwareModel>());
}

}  // namespace tolmarix::testing
