/*
 * Returns the library to its starting state between tests by calling the reset of each part in
 * turn: link, platform, connection, operation tables, then drivers and their shared storage.
 */
#include "api/test_reset.h"

#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/a6/a6_state.h"
#include "drivers/lv800/lv800_state.h"
#include "drivers/lv800n/lv800n_state.h"
#include "drivers/ptw5/ptw5_state.h"
#include "drivers/rk220/rk220_state.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/shading_measurement.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/stored_deskew_image.h"
#include "drivers/rk350/rk350_state.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix {

void ResetLibraryForTests() {
    Usb_ResetForTests();  // closes through the platform, so before the platform goes back
    ResetPlatformForTests();
    ResetConnectionState();
    // Drops tables a test installed, so the next test reaches the real drivers again.
    ResetOperationsForTests();
    rk220::ResetDriverState();
    shared::LimitWorkingStorageForTests(0);
    lv800::ResetDriverState();
    lv800n::ResetDriverState();
    ptw5::ResetDriverState();
    a6::ResetDriverState();
    rk220k::ResetDriverState();
    // The stored deskew image has a reset of its own beside the driver's state, as the rk220g
    // shading measurement does below.
    rk220k::ResetStoredDeskewImage();
    rk220g::ResetDriverState();
    rk220g::ClearShadingMeasurement();
    rk350::ResetDriverState();
    rk370xe::ResetDriverState();
}

}  // namespace tolmarix
