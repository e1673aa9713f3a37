// The LV800's entries of the status and resolution tables.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_entry_steps.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"

namespace tolmarix::lv800 {

namespace {
constexpr uint32_t kOnlyDpi = 200;
}

int LV800_VQ_GetStatus(uint32_t* status) {
    return GetStatusStep(*status, "LV800_VQ_GetStatus", g_lv800);
}

// The scanner has one resolution; the request still goes out (and needs the scanner on).
int LV800_VQ_SetImageDPI(uint32_t dpi) {
    if (dpi != kOnlyDpi) return TOLMARIX_OUT_OF_RANGE;
    return LV800_KM_SetDPI(kOnlyDpi, g_lv800);
}

}  // namespace tolmarix::lv800
