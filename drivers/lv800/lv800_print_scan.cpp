/*
 * Starts a print of a stored image and reads the front of the same sheet into a buffer the caller
 * supplies. The record is tested before the sheet is placed, the image loaded, the print with scan
 * requested, the head raised and the bands read. The scan's pixel format and line number come from
 * the state, so they must be set beforehand.
 */
#include "drivers/lv800/lv800_print_scan.h"

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800/lv800_open.h"
#include "drivers/lv800/lv800_print.h"
#include "drivers/lv800/lv800_requests.h"

namespace tolmarix::lv800 {
namespace {

constexpr int kFlagShift = 500;
constexpr MarginPair kPrintScanMargins{416, 0};
constexpr uint32_t kPauseMs = 200;
constexpr uint32_t kReadPauseMs = 500;
constexpr uint32_t kPrintScanHDelay = 6;
constexpr int kRead = 1;

}  // namespace

int LV800_TPHPrintAndScanAdjustLength(ScanImage* record, int image, int length, int flag,
                                      Lv800State& s) {
    int sent = AdjustPrintLength(length);
    // An adjusted length of 500 goes out as 0, one of 499 as 999.
    if (flag == 0) sent += sent >= kFlagShift ? -kFlagShift : kFlagShift;
    LV800_KM_SetMargine(kPrintScanMargins.first, kPrintScanMargins.second, s);
    return LV800_TPHPrintAndScan(record, image, sent, flag, s);
}

int LV800_TPHPrintAndScan(ScanImage* record, int image, int length, int flag, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHPrint")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // Room for the scan is checked now because a print cannot be taken back once the head has made
    // it.
    if (BandCapacity(*record) < 1) return TOLMARIX_OUT_OF_RANGE;
    PlatformSleepMs(kPauseMs);
    if (flag) {
        LV800_TPHMove(s);
        PlatformSleepMs(kPauseMs);
        if (const int status = NeedPaper(s, "LV800_KM_TPHPrint : No Paper.\n")) return status;
    }
    if (const int status = LoadPrintImage(image, s)) return status;
    if (flag) {
        if (const int status = NeedPaper(s, "LV800_VQ_TPHPrint : No Paper.\n")) return status;
    }
    LV800_KM_HDelay(kPrintScanHDelay, s);
    const uint32_t chosen = image == 0 ? 0 : 1;
    // The length goes out in 16 bits, so it must lie in 0 to 65535 to arrive unchanged.
    Cmd2_WriteTphOption(static_cast<uint16_t>(chosen), static_cast<uint16_t>(length),
                        static_cast<uint16_t>(flag != 0));
    if (const int status = LV800_TPHUp(s)) return status;
    const BandScan scan{s.pixel_format, s.line_number, false};
    const BandReadResult read = LV800_ReadScanBands(*record, scan, ReadBandTransfer);
    PlatformSleepMs(kReadPauseMs);
    // Success answers 1 here, not 0.
    return read == BandReadResult::Complete ? kRead : TOLMARIX_FAILURE;
}

}  // namespace tolmarix::lv800
