/*
 * Finds the front's gain, offset and brightness by repeated trial scans of a sheet and stores them
 * in the device. LV800N_Calibrate checks the scanner, motor and sheet, switches to the calibration
 * settings, runs Search and then closes up whatever Search answered. Search feeds each trial
 * through LV800N_CalibrationScan and the matching check, and each search builds on the values
 * found before it. The line number must be set before the buffers are allocated, because their
 * size comes from it. The sheet edges in the shared state link the gain search to the two later
 * ones.
 */
#include "drivers/lv800n/lv800n_calibration.h"

#include <algorithm>
#include <optional>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_calibration_search.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800n/lv800n_calibration_checks.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "drivers/lv800n/lv800n_sheet.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::lv800n {
namespace {

using lv800::AdcGroupBytes;
using lv800::SearchResult;
using lv800::TrialOrder;

constexpr uint32_t kPrepareMs = 30;
constexpr uint8_t kTrialBright = 255;
// The last gain the search tries counts as a refusal even if it passes, so the gain kept lies
// below it.
constexpr int kGainRefusedFrom = lv800::kLastGainTrial;
constexpr int kBrightKeptFrom = 138;
constexpr uint32_t kEightBits = 8;
// Places in the group of four, which runs gain, offset, brightness, contrast.
constexpr size_t kOffsetField = 1;
constexpr size_t kBrightField = 2;

// The pixel data size and line number in force before the calibration; a size that could not
// be read is not put back.
struct SavedSettings {
    std::optional<uint32_t> pixel_size;
    uint32_t lines = 0;
};

// Each setting is read before it is overwritten; reading afterwards would save the calibration's
// own values.
SavedSettings SetCalibrationSettings() {
    SavedSettings saved;
    uint32_t size = 0;
    if (LV800N_VQ_GetPixelDataSize(&size) == TOLMARIX_OK) saved.pixel_size = size;
    LV800N_VQ_PixelDataSize(kEightBits);
    LV800N_VQ_GetLineNumber(&saved.lines);
    LV800N_VQ_SetLineNumber(lv800::kCalibrationLines);
    return saved;
}

void RestoreSettings(const SavedSettings& saved) {
    LV800N_VQ_SetLineNumber(saved.lines);
    if (saved.pixel_size) LV800N_VQ_PixelDataSize(*saved.pixel_size);
}

// Steps from the saved front values on; the closing steps follow whatever this answers.
int Search(Lv800nState& s, const AdcGroupBytes& saved) {
    AdcGroupBytes trial{0, 0, kTrialBright, lv800::kCalibrationContrast};
    // Edges of an earlier sheet must not carry over. The gain test is handed them to change, the
    // offset and brightness tests only read them.
    s.base.calib_edges = {};
    LV800N_ApplySpeedSettings(s.base.motor_speed, s);
    uint8_t config[4]{};
    // Sent back only when the read succeeded; otherwise the zeros of the empty array would become
    // the configuration.
    if (LV800N_KM_GetAdcConfig(&config[0], &config[1], &config[2], &config[3]) == TOLMARIX_OK)
        LV800N_KM_SetAdcConfig(config[0], config[1], config[2], config[3]);
    // The trials overwrite the front values, so a failed search puts the saved ones back before
    // its status is passed on.
    const auto fail = [&](int status) {
        LV800N_KM_SetAdcParam0(saved[0], saved[1], saved[2], saved[3]);
        return status;
    };

    // One set of buffers serves all the trial scans, so each scan overwrites the image of the one
    // before. The trial lambdas hold references to it and must not outlive this function.
    CalibrationBuffers buffers = AllocateCalibrationBuffers(s);
    lv800::CalibrationTrials trials{
        .s = s.base,
        .sheet_gone = TOLMARIX_NO_SHEET,
        .write = [&](const AdcGroupBytes& g) { return LV800N_VQ_TryAdcParam0(g[0], g[1], g[2], g[3], s); },
        .scan = [&](ScanImage& image) {
            return LV800N_CalibrationScan(image, buffers, lv800::kCalibrationScanMode, s);
        },
    };
    lv800::CalibrationEdges& edges = s.base.calib_edges;
    const SearchResult gain = lv800::SearchGain(trials, trial, [&](const ScanImage& image) {
        return LV800N_CalibCheckGain(image, edges);
    });
    if (gain.status != TOLMARIX_OK) return fail(gain.status);
    if (gain.value < 0 || gain.value >= kGainRefusedFrom) return fail(TOLMARIX_CALIBRATION_VALUE);
    // Kept apart because trial[0] is lowered for the next searches: a pass at 20 searches offset
    // and brightness at 19, and 20 is what is written at the end.
    const auto top_gain = static_cast<uint8_t>(gain.value);
    // One step below the gain that passed; a pass at gain 0 searches at 0.
    trial[0] = static_cast<uint8_t>(std::max(gain.value - 1, 0));

    const SearchResult offset = lv800::SearchValue(
        trials, trial, kOffsetField, TrialOrder::DownThenUp, TOLMARIX_CALIBRATION_VALUE,
        [&](const ScanImage& image) { return LV800N_CalibCheckOffset(image, edges); });
    if (offset.status != TOLMARIX_OK) return fail(offset.status);
    if (offset.value < 0) return fail(TOLMARIX_CALIBRATION_VALUE);
    // The offset found stays in the trial, so the brightness search runs with it.
    trial[kOffsetField] = static_cast<uint8_t>(offset.value);

    const SearchResult bright = lv800::SearchValue(
        trials, trial, kBrightField, TrialOrder::DownThenUp, TOLMARIX_CALIBRATION_VALUE,
        [&](const ScanImage& image) { return LV800N_CalibCheckBright(image, edges); });
    if (bright.status != TOLMARIX_OK) return fail(bright.status);
    if (bright.value < 0) return fail(TOLMARIX_CALIBRATION_VALUE);

    // The setter comes before the two store requests, so that they follow the final values and not
    // those of the last trial.
    LV800N_KM_SetAdcParam0(top_gain, trial[kOffsetField], KeptBright(bright.value),
                           lv800::kCalibrationContrast);
    Cmd2_SaveCalibration();
    return Cmd2_SaveDefaultSetting() == 1 ? TOLMARIX_OK : kFailure;
}

}  // namespace

CalibrationBuffers AllocateCalibrationBuffers(const Lv800nState& s) {
    CalibrationBuffers buffers;
    // One byte per pixel, as the calibration scans at 8 bits: 32 lines of 864 pixels need 27648
    // bytes.
    buffers.data_bytes = static_cast<size_t>(lv800::kLinePixels) * s.line_number;
    buffers.data = shared::AllocateWorkingStorage(buffers.data_bytes);
    buffers.bands = AllocateBandStorage(BandScanOf(0, s.line_number, false));
    return buffers;
}

int LV800N_CalibrationScan(ScanImage& record, CalibrationBuffers& buffers, uint8_t mode,
                           Lv800nState& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (mode != lv800::kCalibrationScanMode) return TOLMARIX_OK;
    uint16_t scan_length = 0;  // read and not used
    if (Cmd2_StartCalibrationScan(mode, scan_length) != 1) return kFailure;
    // Measured again from the present line number, since buffers allocated for fewer lines would
    // be overrun by the copy into the record.
    const size_t bytes = static_cast<size_t>(lv800::kLinePixels) * s.line_number;
    if (!buffers.data || !buffers.bands || buffers.data_bytes < bytes) return kFailure;
    // The record borrows the buffer and does not own it, so its pixels last only until the next
    // scan or the end of `buffers`. The bits are left 0 here and filled in by the reader.
    record = ScanImage{static_cast<int32_t>(lv800::kLinePixels),
                       static_cast<int32_t>(s.line_number), 0, buffers.data.get()};
    const lv800::BandScan scan = BandScanOf(0, s.line_number, false);
    // Calibration mode is on so that the first band is kept; without it that band would stay blank
    // and spoil the column means.
    return LV800N_ReadScanBands(record, scan, true, *buffers.bands, ReadWholeTransfer) ==
                   lv800::BandReadResult::Complete
               ? TOLMARIX_OK
               : kFailure;
}

uint8_t KeptBright(int bright) {
    // Integer division drops the fraction: 138 gives 138 - 6 = 132 and 255 gives 255 - 12 = 243,
    // while 137 stays 137. The result therefore falls back at the threshold instead of rising
    // steadily.
    return static_cast<uint8_t>(bright >= kBrightKeptFrom ? bright - bright / 20 : bright);
}

int LV800N_Calibrate(int direction, int eject, Lv800nState& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return kFailure;
    LV800N_VQ_SetMotorDir(static_cast<uint8_t>(direction));
    lv800::LV800_KM_HDelay(0, s.base);
    Cmd2_PreparePaper();
    PlatformSleepMs(kPrepareMs);
    // Up to here no setting has been changed, so these early answers need no closing steps.
    if (!lv800::SheetPresent(s.base)) return TOLMARIX_NO_SHEET;

    s.calibration_mode = 1;
    const SavedSettings settings = SetCalibrationSettings();
    uint8_t saved[4]{};
    // Without the saved values a failed search would have nothing to put back, so it is not
    // started at all.
    const int status =
        LV800N_KM_GetAdcParam0(&saved[0], &saved[1], &saved[2], &saved[3]) == TOLMARIX_OK
            ? Search(s, {saved[0], saved[1], saved[2], saved[3]})
            : kFailure;
    // The status is already fixed, so nothing in the closing steps can change the answer.
    lv800::CloseCalibration(
        s.base,
        [&] {
            if (eject != 0) LV800N_VQ_Eject(s);
            else LV800N_VQ_Reject(s);
        },
        [&] { RestoreSettings(settings); });
    s.calibration_mode = 0;
    return status;
}

int LV800N_VQ_Calibration() { return LV800N_Calibrate(1, 1, g_lv800n); }

}  // namespace tolmarix::lv800n
