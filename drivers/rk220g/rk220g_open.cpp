// The RK220G's open sequence, the entry of the open table for model code 5.
#include <array>

#include "drivers/rk220/rk220_open.h"
#include "drivers/rk220/rk220_single_requests.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_gray_options.h"
#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/rk220g_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk220g {

// The RK220's open with a device check that must answer, the sub-version byte always asked for
// and ADC speed 1 on every firmware (the variant); then the grey options and the shading model
// the device stores. The scanner is off again at the end. Nothing after the device check is
// looked at.
int RK220G_VQ_DeviceOpen() {
    if (rk220::RK220_CheckDevice(g_rk220g) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    rk220::RK220_SetScannerOn();
    rk220::OpenSettings(g_rk220g, kRk220gVariant);
    std::array<uint8_t, kGrayOptionBlockBytes> gray_options{};
    ReadGrayOptions(gray_options.data());
    VQ_SetLedBright(255);
    ClearShading();
    RK220G_LoadCorrectionTable(0);
    RK220G_LoadLevelTable();
    rk220::RK220_ScannerOff();
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220g
