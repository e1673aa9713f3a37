/*
 * Prints on the RK370XE's head, with the A4 print carried out step by step here and the other
 * prints handed to the family's code with this driver's variant and state. The A4 entry corrects
 * and logs the position, then RK370XE_TphPrint prepares the head, checks for a sheet, loads the
 * image, sends the move speeds and starts the print. The move speeds and image geometry live in
 * g_rk370xe, so what the setters and reads store there affects later prints.
 */
#include "drivers/rk370xe/rk370xe_print.h"

#include <charconv>
#include <cstdio>

#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "drivers/rk350/rk350_print.h"
#include "drivers/rk350/rk350_print_image_tools.h"
#include "drivers/rk350/rk350_print_scan.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_status.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {
namespace {

using rk350::RaiseHeadAfter;

// Fixed third argument of the family's print; callers of RK370XE_VQ_TPHPrint cannot choose it.
constexpr uint32_t kForward = 1;
constexpr uint32_t kPrintPauseMs = 200;
constexpr uint32_t kHeadPauseMs = 200;
// Values for request 0xC0: both preparations send 10 for a nonzero argument, but for zero the
// print sends 0 and the scan sends 14.
constexpr uint32_t kPreparedBDelay = 10;
constexpr uint32_t kUnpreparedScanBDelay = 14;
// Reported status bits 0 to 2: the device's flags, inverted.
constexpr uint32_t kReportedHeadSheetBits = 0x7;

// "pos[%f]" with the decimal point whatever the process's locale.
void PrintPosition(double position) {
    // Ample room: 2147483647.000000, the largest int32 position with six decimals, takes 17
    // characters.
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, position,
                                   std::chars_format::fixed, 6);
    // std::to_chars writes no terminating null, so the precision has to limit what printf reads.
    std::printf("pos[%.*s]\n", static_cast<int>(end.ptr - digits), digits);
}

// The first sheet check of the A4 print; a status that cannot be read counts as no sheet.
bool SheetForPrint(uint32_t mode) {
    // Mode 0 relies on the paper sensors; other modes accept any of the three low status bits, so
    // a word of 0x4 passes and 0x8 does not.
    if (mode == 0) return rk350::CheckSheet() == TOLMARIX_OK;
    uint32_t word = 0;
    return rk350::GetStatus(&word, kRk370xeVariant, g_rk370xe) == TOLMARIX_OK &&
           (word & kReportedHeadSheetBits) != 0;
}

}  // namespace

// The delay depends on the whole mode but the direction only on its lowest bit: mode 2 sends delay
// 10 with direction 0, mode 3 sends delay 10 with direction 1.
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

// The position is shortened as the print length of a print and scan is.
int RK370XE_VQ_TPHPrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag) {
    const double corrected = rk350::CorrectedPrintLength(static_cast<int32_t>(position));
    PrintPosition(corrected);
    // The cast drops the fraction, so a corrected position of 99.7 is logged as 99.700000 but sent
    // as 99.
    return RK370XE_TphPrint(image, static_cast<uint32_t>(corrected), mode, flag);
}

// The family's print, with the geometry and head move speeds this driver keeps for its own head.
int RK370XE_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return rk350::A6_KM_TPHPrint(image, length, kForward, g_rk370xe);
}

int RK370XE_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value) {
    return rk350::PrintAndScan(image, printImage, length, value, kRk370xeVariant, g_rk370xe);
}

int RK370XE_ScanWhilePrinting(ScanImage* record, uint8_t field, uint8_t hv, uint32_t image,
                              uint32_t length, uint32_t value) {
    return rk350::RK350_ScanWhilePrinting(record, field, hv, image, length, value,
                                          kRk370xeVariant, g_rk370xe);
}

int RK370XE_TphPrint(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag) {
    rk350::Rk350State& s = g_rk370xe;
    PlatformSleepMs(kPrintPauseMs);
    // From here on every exit goes through RaiseHeadAfter, because the head may already have
    // moved; a new early return must do the same or the head could stay down.
    if (RK370XE_PrepareHead(static_cast<uint8_t>(mode)) != TOLMARIX_OK)
        return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    // Tested before the load, so a missing sheet ends the print without any image being fetched.
    if (!SheetForPrint(mode)) return RaiseHeadAfter(TOLMARIX_NO_SHEET);
    if (rk350::LoadPrintImage(image, s) != TOLMARIX_OK)
        return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    // The speeds are sent from the state for each print, so a value kept by
    // RK370XE_SetTPHMoveSpeed takes effect here.
    if (rk350::RK350_SendTPHMoveSpeed(static_cast<uint32_t>(s.head_move_speed[0]),
                                      static_cast<uint32_t>(s.head_move_speed[1])) != TOLMARIX_OK)
        return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    // Only mode 0 asks for the sheet at the sensors again; the read itself must work.
    const int sheet = rk350::CheckSheet();
    // In mode 1 a missing sheet falls through to the print, since SheetForPrint has already
    // accepted the status bits, whereas a failed sensor read stops every mode.
    if (sheet == TOLMARIX_DEVICE_ERROR || (mode == 0 && sheet == TOLMARIX_NO_SHEET))
        return RaiseHeadAfter(sheet);
    // With image 1, mode 1 and flag 1 the request's wValue is 1 | 128 | 64 = 193.
    return RaiseHeadAfter(FromCommand(Cmd1_TphPrintA4(image, position, mode, flag)));
}

int RK370XE_TPHUp() { return rk350::RK350_TPHUp(); }
int RK370XE_TPHDown() { return rk350::RK350_TPHDown(); }
int RK370XE_ResetHead() { return rk350::RK350_ResetHead(); }
int RK370XE_Command192(uint32_t value) { return rk350::RK350_Command192(value); }
int RK370XE_SendTPHMoveSpeed(uint32_t first, uint32_t second) {
    return rk350::RK350_SendTPHMoveSpeed(first, second);
}
int RK370XE_SetTPHMoveSpeed(uint32_t first) {
    return rk350::RK350_SetTPHMoveSpeed(
        first, static_cast<uint32_t>(g_rk370xe.head_move_speed[1]), g_rk370xe);
}
int RK370XE_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines) {
    return rk350::RK350_SetPrintImageInfo(area, bytes_per_line, lines);
}
// The size is worked out from the geometry in g_rk370xe, which must therefore describe the print
// area before this is called.
int RK370XE_PreparePrintArea(uint32_t lines) {
    return rk350::RK350_PreparePrintArea(lines, g_rk370xe);
}

// The second speed is read and dropped, as the device answers with both in one request.
int RK370XE_ReadSpeedPair(uint32_t* first) {
    uint32_t second = 0;
    return RK370XE_ReadTPHMoveSpeed(first, &second);
}

// Both values are handed over together after success, so the caller never holds a mixed pair. The
// speeds kept in g_rk370xe are not refreshed by this read.
int RK370XE_ReadTPHMoveSpeed(uint32_t* first, uint32_t* second) {
    uint32_t a = 0, b = 0;
    if (Cmd1_ReadTphMoveSpeed(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    *first = a;
    *second = b;
    return TOLMARIX_OK;
}

int RK370XE_ReadPrintImageInfo() { return rk350::RK350_ReadPrintImageInfo(g_rk370xe); }

int RK370XE_SetDensity(uint8_t value) { return rk350::RK350_SetDensity(value); }
int RK370XE_GetDensity(uint8_t* value) { return rk350::RK350_GetDensity(value); }
int RK370XE_SetDensityChecked(uint32_t value) { return rk350::RK350_VQ_SetDensity(value); }
int RK370XE_GetDensityChecked(uint8_t* value) { return rk350::RK350_VQ_GetDensity(value); }

// Both dumps take the variant but not the state, so they do not depend on the geometry kept in
// g_rk370xe.
int RK370XE_DumpPrintMemory(const char* path, int32_t lines) {
    return rk350::RK350_DumpPrintMemory(path, lines, kRk370xeVariant);
}
int RK370XE_DumpPrintArea(const char* path, int32_t lines) {
    return rk350::RK350_DumpPrintArea(path, lines, kRk370xeVariant);
}

}  // namespace tolmarix::rk370xe
