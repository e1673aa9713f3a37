#include "api/test_reset.h"

#include "api/connection_state.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_state.h"
#include "drivers/ptw5/ptw5_state.h"
#include "drivers/rk220/rk220_state.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/shading_measurement.h"
#include "drivers/rk350/rk350_state.h"

namespace tolmarix {

void ResetLibraryForTests() {
    Usb_ResetForTests();  // closes through the platform, so before the platform goes back
    ResetPlatformForTests();
    ResetConnectionState();
    rk220::ResetDriverState();
    lv800::ResetDriverState();
    ptw5::ResetDriverState();
    rk220k::ResetDriverState();
    rk220g::ResetDriverState();
    rk220g::ClearShadingMeasurement();
    rk350::ResetDriverState();
}

}  // namespace tolmarix
