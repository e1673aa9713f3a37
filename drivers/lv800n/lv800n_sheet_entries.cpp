// The LV800N's entries for sheet handling, its own hold flag and the serial number.
#include <algorithm>
#include <array>

#include "device/param_records.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_settings.h"

namespace tolmarix::lv800n {

// The front end sends these without any check: no scanner-on or motor test and no delay.
int LV800N_EjectRaw(uint32_t value) { return lv800::LV800_EjectRaw(value, g_lv800n.base); }

int LV800N_RejectRaw(uint32_t value) { return lv800::LV800_RejectRaw(value, g_lv800n.base); }

// A value above 1 (signed) is out of range.
int LV800N_VQ_Setg_UseHold_(uint32_t hold) {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_Setg_UseHold_"))
        return refused;
    if (static_cast<int32_t>(hold) > 1) return TOLMARIX_OUT_OF_RANGE;
    return LV800N_SetUseHold(hold, g_lv800n);
}

int LV800N_GetUseHold(uint32_t* hold) {
    *hold = g_lv800n.hold;
    return TOLMARIX_OK;
}

// Read into a buffer of the driver's own: the caller's bytes change only on success.
int LV800N_VQ_GetSerial(uint8_t* buffer) {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_GetSerial")) return refused;
    std::array<uint8_t, kSerialNumberBytes> serial{};
    const int status = lv800::LV800_ReadSerial(serial, g_lv800n.base);
    if (status == TOLMARIX_OK) std::copy(serial.begin(), serial.end(), buffer);
    return status;
}

int LV800N_VQ_SetSerial(uint8_t* buffer) {
    return lv800::SetSerialStep(buffer, "VQ_SetSerial", g_lv800n.base);
}

}  // namespace tolmarix::lv800n
