#include "drivers/rk220/rk220_print.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk220/rk220_print_steps.h"
#include "drivers/rk220/rk220_print_store.h"
#include "drivers/rk220/rk220_resolution.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220/rk220_support.h"

namespace tolmarix::rk220 {
namespace {

inline constexpr uint8_t kFirstPrintingVersion = 0xE0;
inline constexpr uint32_t kPrintPauseMs = 100;
inline constexpr uint32_t kPrintDirection = 1;

}  // namespace

void PreparePrint(uint32_t density, Rk220State& s) {
    RK220_SetDensity(density);
    RK220_SetPrintLength(s.tph_height);
    RK220_SetPrintReadArea(s.tph_height);
    RK220_VQ_SetTPHMoveSpeed(s.tph_move_speed[0], s.tph_move_speed[1], s);
}

int SendPrint(uint32_t image, int32_t length, uint32_t direction) {
    const int32_t steps = RK220_PrintLengthToSteps(length);
    const int printed = Cmd1_TphPrintEx(image, static_cast<uint32_t>(steps), direction);
    RK220_TPHUp();
    return FromCommand(printed);
}

int PrintStoredImage(uint32_t image, int32_t length, Rk220State& s) {
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    // A negative length would go out as a 24-bit step count of nearly 16.8 million steps.
    if (length < 0) return TOLMARIX_OUT_OF_RANGE;
    PreparePrint(g_density, s);
    RK220_MoveHeadAfterDelay();
    PlatformSleepMs(kPrintPauseMs);
    const uint32_t stored = image == 0 ? 0 : 1;
    s.print_flag = kPrintDirection;
    PlatformSleepMs(kPrintPauseMs);
    if (!SheetOnPaperSensors()) return TOLMARIX_DEVICE_ERROR;
    return SendPrint(stored, length, kPrintDirection);
}

int RK220_TPHPrint(uint32_t image, int32_t length, Rk220State& s) {
    if (s.fw_version < kFirstPrintingVersion) return TOLMARIX_NOT_SUPPORTED;
    return PrintStoredImage(image, length, s);
}

int RK220_PrintTPHDataOffset(const char* path, int32_t lines, Rk220State& s) {
    if (const int status = RK220_SaveTPHDataOffset(path, lines, s); status != TOLMARIX_OK)
        return status;
    if (!Cmd1_TphPrintEx(1, static_cast<uint32_t>(lines), 0)) return TOLMARIX_DEVICE_ERROR;
    RK220_TPHUp();
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
