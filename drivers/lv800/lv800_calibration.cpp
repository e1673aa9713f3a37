/*
 * Calibrates the front on a sheet in the feeder and leaves the scan settings as they were.
 * LV800_Calibrate saves the pixel size and line number, sets those the trials need, and calls
 * Search between saving the ADC group and closing. Search finds the gain first, because the offset
 * trials run with the gain it keeps. Both searches scan through LV800_CalibrationScan into one
 * shared buffer and share the sheet edges held in the state. Once the settings are in place,
 * CloseCalibration runs whatever the outcome, and the status is fixed before it.
 */
#include "drivers/lv800/lv800_calibration.h"

#include <vector>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800/lv800_calibration_checks.h"
#include "drivers/lv800/lv800_calibration_search.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kPrepareMs = 100;
constexpr int kGainStepUpBelow = 30;
// The search itself tries gains up to 62; a first pass at 35 or above is refused afterwards.
constexpr int kGainTooHighFrom = 35;
constexpr uint32_t kEightBits = 8;
constexpr int32_t kCalibrationDirection = 1;
constexpr uint8_t kEjectDelayCode = 0;

// Steps from the saved front values on; the closing steps follow whatever this answers.
int Search(Lv800State& s, const AdcGroupBytes& saved) {
    AdcGroupBytes trial{0, 0, 0, kCalibrationContrast};
    // Cleared so that the gain check looks for this sheet's edges; the white check then reuses
    // them.
    s.calib_edges = {};
    LV800_SetMotorDirection(kCalibrationDirection, s);
    Cmd2_PreparePaper();
    PlatformSleepMs(kPrepareMs);
    // Trials overwrite the front's values, so each failure exit goes through here to write the
    // saved group back.
    const auto fail = [&](int status) {
        LV800_SetAdcParam0(saved, s);
        return status;
    };
    if (!SheetPresent(s)) return fail(TOLMARIX_DEVICE_ERROR);
    AdcGroupBytes config{};
    if (LV800_GetAdcConfig(config, s) == TOLMARIX_OK) LV800_SetAdcConfig(config, s);

    // Sized by the same product that LV800_CalibrationScan requires, after the caller has set the
    // line number to the calibration's 32.
    std::vector<uint8_t> storage(static_cast<size_t>(s.scan_width) * s.line_number);
    CalibrationTrials trials{
        .s = s,
        .sheet_gone = TOLMARIX_DEVICE_ERROR,
        .write = [&](const AdcGroupBytes& group) { return LV800_CalibWriteParam0(group, s); },
        .scan = [&](ScanImage& image) {
            return LV800_CalibrationScan(image, storage, kCalibrationScanMode, s);
        },
    };
    // The search works on its own copy of the group, so trial[0] stays 0 here until the kept gain
    // is stored below.
    const SearchResult gain = SearchGain(trials, trial, [&](const ScanImage& image) {
        return LV800_CalibCheckGain(image, s.calib_edges);
    });
    if (gain.status != TOLMARIX_OK) return fail(gain.status);
    // A value of -1 means that no gain passed, which is not an error status and so needs its own
    // test.
    if (gain.value < 0 || gain.value >= kGainTooHighFrom) return fail(TOLMARIX_CALIBRATION_VALUE);
    trial[0] = KeptGain(gain.value);

    // Field 1 is the offset. A failed write or scan gets the same answer here as finding no white
    // offset, unlike in the gain search.
    const SearchResult offset =
        SearchValue(trials, trial, 1, TrialOrder::Upward, TOLMARIX_CALIBRATION_VALUE,
                    [&](const ScanImage& image) {
                        return LV800_CalibCheckWhite(image, s.calib_edges);
                    });
    if (offset.status != TOLMARIX_OK) return fail(offset.status);
    if (offset.value < 0) return fail(TOLMARIX_CALIBRATION_VALUE);
    trial[1] = static_cast<uint8_t>(offset.value);

    // The last trial already sent these four bytes, but as a bare request that leaves the driver's
    // cache untouched; the setter is used before the two saves.
    LV800_SetAdcParam0(trial, s);
    Cmd2_SaveCalibration();
    Cmd2_SaveDefaultSetting();
    return TOLMARIX_OK;
}

}  // namespace

// A gain of 20 is kept as 22 and 29 as 31, while 30 and above stay as found.
uint8_t KeptGain(int g) { return static_cast<uint8_t>(g < kGainStepUpBelow ? g + 2 : g); }

int LV800_CalibrationScan(ScanImage& record, std::span<uint8_t> storage, uint8_t mode,
                          const Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_DEVICE_ERROR;
    if (mode != kCalibrationScanMode) return TOLMARIX_OK;
    uint16_t scan_length = 0;  // read and not used
    if (Cmd2_StartCalibrationScan(mode, scan_length) != 1) return TOLMARIX_DEVICE_ERROR;
    const size_t bytes = static_cast<size_t>(s.scan_width) * s.line_number;
    if (storage.size() < bytes) return TOLMARIX_DEVICE_ERROR;
    // Width and height tell the band reader how much the storage holds; it fills in the bits,
    // without which the checks would read no pixels.
    record = ScanImage{s.scan_width, s.line_number, 0, storage.data()};
    const BandScan scan{0, s.line_number, false};
    // A read that falls short also ends as Complete, so its missing lines reach the checks as
    // zeros rather than as an error.
    return LV800_ReadScanBands(record, scan, ReadBandTransfer) == BandReadResult::Complete
               ? TOLMARIX_OK
               : TOLMARIX_DEVICE_ERROR;
}

int LV800_Calibrate(Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (!SheetPresent(s)) return TOLMARIX_DEVICE_ERROR;

    const char* name = "LV800_Calibrate";
    uint32_t saved_size = 0;
    if (const int st = GetPixelDataSizeStep(saved_size, name, s)) return st;
    if (const int st = SetPixelDataSizeStep(kEightBits, name, s)) return st;
    const uint32_t saved_lines = s.line_number;
    // Should this fail, only the pixel size has been changed, so only that is put back.
    if (const int st = LV800_SetLineCount(kCalibrationLines, s)) {
        SetPixelDataSizeStep(saved_size, name, s);
        return st;
    }

    AdcGroupBytes saved{};
    // If the present values cannot be read there is nothing to return to, so no trial is sent, but
    // the closing steps still run.
    const int status = LV800_GetAdcParam0(saved, s) == TOLMARIX_OK ? Search(s, saved)
                                                                  : TOLMARIX_DEVICE_ERROR;
    CloseCalibration(
        s,
        [&] {
            // The sheet is ejected only once the eject delay has been accepted.
            if (LV800_SetEjectDelay(kEjectDelayCode, s) == TOLMARIX_OK) LV800_EjectRaw(0, s);
        },
        [&] {
            LV800_SetLineCount(saved_lines, s);
            SetPixelDataSizeStep(saved_size, name, s);
        });
    return status;
}

int LV800_VQ_Calibration() { return LV800_Calibrate(g_lv800); }

}  // namespace tolmarix::lv800
