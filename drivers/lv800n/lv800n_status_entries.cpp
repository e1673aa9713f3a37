// The LV800N's entry of the status table; the status word never carries bit 31 on this model.
#include <cstdio>

#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {

int LV800N_VQ_GetStatus(uint32_t* status) {
    const int result = lv800::GetStatusStep(*status, "VQ_GetStatus", g_lv800n.base);
    if (result == TOLMARIX_DEVICE_ERROR && g_lv800n.base.log_enabled)
        std::printf("LV800N_KM_GetStatus : failure in getting sensor status.\n");
    return result;
}

}  // namespace tolmarix::lv800n
