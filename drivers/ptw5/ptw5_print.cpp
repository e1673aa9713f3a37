// Printing a stored image on the PTW5 family's print head.
#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/ptw5/ptw5_print_head.h"
#include "drivers/ptw5/ptw5_print_requests.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_status.h"

namespace tolmarix::ptw5 {
namespace {

constexpr uint32_t kHeadStepPauseMs = 500;
constexpr uint32_t kDelayAfterPrint = 50;

}  // namespace

int PrintStoredImage(Ptw5State& s, const PrintHeadVariant& v, uint32_t image, uint32_t length,
                     std::optional<uint32_t> mode) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    const bool rom_image = image == 0;
    v.prepare_print(s, rom_image);
    if (mode) s.print_mode = *mode;

    const bool head_prepared = s.print_mode == 1;
    if (head_prepared) {
        for (int i = 0; i < v.head_bdelays; ++i) PTW5_KM_BDelay(0);
        PTW5_TPHMoveRaw();
        PlatformSleepMs(kHeadStepPauseMs);
    }
    if (v.pause_before_print_ms != 0) PlatformSleepMs(v.pause_before_print_ms);
    if (head_prepared && (!mode || v.direction_checks_sheet)) {
        uint32_t sheet = 0;
        if (ReadPaperPresent(sheet) != TOLMARIX_OK || sheet == 0) return TOLMARIX_NO_SHEET;
    }

    // Image 0 or 1 alone: another value would reach into the mode bit.
    const int printed = Cmd2_TphPrintEx(rom_image ? 0 : 1, length, s.print_mode);
    PTW5_TPHUp();
    if (v.delays_after_print) {
        PTW5_KM_HDelay(kDelayAfterPrint, s);
        PTW5_KM_BDelay(kDelayAfterPrint);
    }
    return StatusOf(printed);
}

}  // namespace tolmarix::ptw5
