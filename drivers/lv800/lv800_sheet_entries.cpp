// The LV800's entries for sheet handling, the use-hold setting and the serial number.
#include <span>

#include "core/connection_state.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_entry_steps.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"

namespace tolmarix::lv800 {

namespace {
constexpr uint8_t kEntryDelayCode = 0;
}

int LV800_VQ_Eject(uint32_t value) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_Eject")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (const int status = LV800_SetEjectDelay(kEntryDelayCode, g_lv800)) return status;
    return LV800_EjectRaw(value, g_lv800);
}

// The argument is not used: the sheet goes back with wIndex 0.
int LV800_VQ_Reject(uint32_t) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_Reject")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (const int status = LV800_SetEjectDelay(kEntryDelayCode, g_lv800)) return status;
    return LV800_RejectRaw(0, g_lv800);
}

// A value above 1 (signed) answers 6, as the scanner-off refusal does.
int LV800_VQ_Setg_UseHold_(uint32_t hold) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_Setg_UseHold_")) return refused;
    if (static_cast<int32_t>(hold) > 1) return TOLMARIX_SCANNER_OFF;
    return LV800_SetUseHold(hold, g_lv800);
}

int LV800_VQ_GetSerial(uint8_t* buffer) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_GetTPHDensity")) return refused;
    return LV800_ReadSerial(std::span<uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes),
                            g_lv800);
}

int LV800_VQ_SetSerial(uint8_t* buffer) {
    return SetSerialStep(buffer, "LV800_VQ_GetTPHDensity", g_lv800);
}

}  // namespace tolmarix::lv800
