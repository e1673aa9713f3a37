// The RK220K's entries for its print head.
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_print_head.h"
#include "drivers/rk220k/rk220k_single_requests.h"
#include "drivers/rk220k/rk220k_status.h"

namespace tolmarix::rk220k {

namespace {
constexpr uint32_t kHeadMoveBDelay = 10;
}

// Area 0 stores the ROM image, any other the RAM image (which needs the scanner on and the motor
// still).
int RK220K_VQ_TPHSaveData(const char* path, uint32_t area) {
    return area == 0 ? RK220K_SaveTPHDataROM(path) : RK220K_SaveTPHDataRAMChecked(path);
}

int RK220K_VQ_TPHPrint(uint32_t image, int32_t length) {
    return RK220K_PrintStoredImage(image, static_cast<uint32_t>(PrintLengthToSteps(length)));
}

// No scanner test. 16 without a sheet; a status that cannot be read answers 4; the delay's
// answer does not count.
int RK220K_VQ_TPHMove() {
    PlatformSleepMs(kHeadMovePauseMs);
    uint32_t present = 0;
    if (RK220K_IsPaper(&present) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    if (present == 0) return TOLMARIX_NO_SHEET;
    RK220K_KM_BDelay(kHeadMoveBDelay);
    return FromCommand(Cmd1_TphMove());
}

}  // namespace tolmarix::rk220k
