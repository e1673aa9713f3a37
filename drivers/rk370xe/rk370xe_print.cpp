#include "drivers/rk370xe/rk370xe_print.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "drivers/rk350/rk350_print.h"
#include "drivers/rk350/rk350_print_scan.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_status.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"
#include "drivers/shared/print_buffer_file.h"

namespace tolmarix::rk370xe {
namespace {

using rk350::RaiseHeadAfter;

constexpr uint32_t kPrintPauseMs = 200;
constexpr uint32_t kHeadPauseMs = 200;
constexpr uint32_t kPreparedBDelay = 10;
constexpr uint32_t kUnpreparedScanBDelay = 14;
// Reported status bits 0 to 2: the device's flags, inverted.
constexpr uint32_t kReportedHeadSheetBits = 0x7;

// The first sheet check of the A4 print; a status that cannot be read counts as no sheet.
bool SheetForPrint(uint32_t mode) {
    if (mode == 0) return rk350::CheckSheet() == TOLMARIX_OK;
    uint32_t word = 0;
    return rk350::GetStatus(&word, kRk370xeVariant, g_rk370xe) == TOLMARIX_OK &&
           (word & kReportedHeadSheetBits) != 0;
}

}  // namespace

int RK370XE_PrepareHead(uint8_t mode) {
    PlatformSleepMs(kHeadPauseMs);
    rk350::RK350_Command192(mode != 0 ? kPreparedBDelay : 0);
    return FromCommand(Cmd1_TphMoveDir(mode & 1));
}

int RK370XE_PrepareHeadForScan(uint8_t flag) {
    PlatformSleepMs(kHeadPauseMs);
    rk350::RK350_Command192(flag != 0 ? kPreparedBDelay : kUnpreparedScanBDelay);
    return FromCommand(Cmd1_TphMove());
}

int RK370XE_ScanWhilePrinting(ScanImage* record, uint8_t field, uint8_t hv, uint32_t image,
                              uint32_t length, uint32_t value) {
    return rk350::RK350_ScanWhilePrinting(record, field, hv, image, length, value,
                                          kRk370xeVariant, g_rk370xe);
}

int RK370XE_TphPrint(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag) {
    rk350::Rk350State& s = g_rk370xe;
    PlatformSleepMs(kPrintPauseMs);
    if (RK370XE_PrepareHead(static_cast<uint8_t>(mode)) != TOLMARIX_OK)
        return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    if (!SheetForPrint(mode)) return RaiseHeadAfter(TOLMARIX_NO_SHEET);
    if (rk350::LoadPrintImage(image, s) != TOLMARIX_OK)
        return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    if (rk350::RK350_SendTPHMoveSpeed(static_cast<uint32_t>(s.head_move_speed[0]),
                                      static_cast<uint32_t>(s.head_move_speed[1])) != TOLMARIX_OK)
        return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    // Only mode 0 asks for the sheet at the sensors again; the read itself must work.
    const int sheet = rk350::CheckSheet();
    if (sheet == TOLMARIX_DEVICE_ERROR || (mode == 0 && sheet == TOLMARIX_NO_SHEET))
        return RaiseHeadAfter(sheet);
    return RaiseHeadAfter(FromCommand(Cmd1_TphPrintA4(image, position, mode, flag)));
}

int RK370XE_TPHUp() { return FromCommand(Cmd1_TphUp()); }
int RK370XE_TPHDown() { return FromCommand(Cmd1_TphDown()); }

int RK370XE_ResetHead() {
    rk350::RK350_Command192(0);
    return FromCommand(Cmd1_TphMove());
}

int RK370XE_PreparePrintArea(uint32_t lines) { return rk350::RK350_PreparePrintArea(lines, g_rk370xe); }

int RK370XE_ReadSpeedPair(uint32_t* first) {
    uint32_t second = 0;
    return RK370XE_ReadTPHMoveSpeed(first, &second);
}

int RK370XE_ReadTPHMoveSpeed(uint32_t* first, uint32_t* second) {
    uint32_t a = 0, b = 0;
    if (Cmd1_ReadTphMoveSpeed(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    *first = a;
    *second = b;
    return TOLMARIX_OK;
}

int RK370XE_ReadPrintImageInfo() { return rk350::RK350_ReadPrintImageInfo(g_rk370xe); }

int RK370XE_SetDensity(uint8_t value) {
    if (Cmd1_WriteDensity(value) != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = value;
    return TOLMARIX_OK;
}

int RK370XE_GetDensity(uint8_t* value) {
    uint8_t byte = 0;
    if (Cmd1_ReadDensity(byte) != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = byte;
    *value = byte;
    return TOLMARIX_OK;
}

int RK370XE_SetDensityChecked(uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (value > kMaxDensity) return TOLMARIX_OUT_OF_RANGE;
    return RK370XE_SetDensity(static_cast<uint8_t>(value));
}

int RK370XE_GetDensityChecked(uint8_t* value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return RK370XE_GetDensity(value);
}

int RK370XE_DumpPrintMemory(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRomPrintImage, true);
}

int RK370XE_DumpPrintArea(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRomPrintImage, false);
}

}  // namespace tolmarix::rk370xe
