#include "drivers/lv800/lv800_calibration.h"

#include <vector>

#include "api/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800/lv800_calibration_checks.h"
#include "drivers/lv800/lv800_entry_steps.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/rk220/rk220_calibration.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kPrepareMs = 100;
constexpr uint32_t kCloseMs = 500;
constexpr int kGainStepUpBelow = 30;
constexpr int kGainTooHighFrom = 35;
constexpr uint32_t kEightBits = 8;
constexpr int32_t kCalibrationDirection = 1;
constexpr uint8_t kEjectDelayCode = 0;
constexpr uint8_t kCalibrationScanMode = 255;

// A failed status read counts as no sheet.
bool SheetPresent(Lv800State& s) {
    uint32_t paper = 0;
    return LV800_ReadPaperPresent(paper, s) == TOLMARIX_OK && paper != 0;
}

enum class TrialResult { Failed, Rejected, Passed };

// One trial: the sheet must still be there; then the group, the scan and the check.
struct Trials {
    Lv800State& s;
    std::vector<uint8_t> storage;
    ScanImage image{};

    template <class Check>
    TrialResult run(const AdcGroupBytes& trial, int& status, int failure, Check check) {
        if (!SheetPresent(s)) {
            status = TOLMARIX_DEVICE_ERROR;
            return TrialResult::Failed;
        }
        if (rk220::RK220_WriteAdcParam0(trial[0], trial[1], trial[2], trial[3]) != TOLMARIX_OK ||
            LV800_CalibrationScan(image, storage, s) != TOLMARIX_OK) {
            status = failure;
            return TrialResult::Failed;
        }
        return check(image) ? TrialResult::Passed : TrialResult::Rejected;
    }
};

// Steps from the saved front values on; the closing steps follow whatever this answers.
int Search(Lv800State& s, const AdcGroupBytes& saved) {
    AdcGroupBytes trial{0, 0, 0, kCalibrationContrast};
    s.calib_edges = {};
    LV800_SetMotorDirection(kCalibrationDirection, s);
    Cmd2_PreparePaper();
    PlatformSleepMs(kPrepareMs);
    const auto fail = [&](int status) {
        LV800_SetAdcParam0(saved, s);
        return status;
    };
    if (!SheetPresent(s)) return fail(TOLMARIX_DEVICE_ERROR);
    AdcGroupBytes config{};
    if (LV800_GetAdcConfig(config, s) == TOLMARIX_OK) LV800_SetAdcConfig(config, s);

    Trials trials{s, std::vector<uint8_t>(static_cast<size_t>(s.scan_width) * s.line_number)};
    int status = TOLMARIX_OK;
    int found_gain = -1;
    for (int g = 0; g <= kLastGainTrial && found_gain < 0; ++g) {
        trial[0] = static_cast<uint8_t>(g);
        const auto r = trials.run(trial, status, TOLMARIX_CALIBRATION_SEARCH,
                                  [&](const ScanImage& im) {
                                      return LV800_CalibCheckGain(im, s.calib_edges) == 1;
                                  });
        if (r == TrialResult::Failed) return fail(status);
        if (r == TrialResult::Passed) found_gain = g;
    }
    if (found_gain < 0 || found_gain >= kGainTooHighFrom)
        return fail(TOLMARIX_CALIBRATION_VALUE);
    trial[0] = KeptGain(found_gain);

    bool white = false;
    for (int o = 0; o <= kLastOffsetTrial && !white; ++o) {
        trial[1] = static_cast<uint8_t>(o);
        const auto r = trials.run(trial, status, TOLMARIX_CALIBRATION_VALUE,
                                  [&](const ScanImage& im) {
                                      return LV800_CalibCheckWhite(im, s.calib_edges) == 1;
                                  });
        if (r == TrialResult::Failed) return fail(status);
        white = r == TrialResult::Passed;
    }
    if (!white) return fail(TOLMARIX_CALIBRATION_VALUE);

    LV800_SetAdcParam0(trial, s);
    Cmd2_SaveCalibration();
    Cmd2_SaveDefaultSetting();
    return TOLMARIX_OK;
}

}  // namespace

uint8_t KeptGain(int g) { return static_cast<uint8_t>(g < kGainStepUpBelow ? g + 2 : g); }

int LV800_CalibrationScan(ScanImage& record, std::span<uint8_t> storage, const Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_DEVICE_ERROR;
    uint16_t scan_length = 0;  // read and not used
    if (Cmd2_StartCalibrationScan(kCalibrationScanMode, scan_length) != 1)
        return TOLMARIX_DEVICE_ERROR;
    const size_t bytes = static_cast<size_t>(s.scan_width) * s.line_number;
    if (storage.size() < bytes) return TOLMARIX_DEVICE_ERROR;
    record = ScanImage{s.scan_width, s.line_number, 0, storage.data()};
    const BandScan scan{0, s.line_number, false};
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
    if (const int st = LV800_SetLineCount(kCalibrationLines, s)) {
        SetPixelDataSizeStep(saved_size, name, s);
        return st;
    }

    AdcGroupBytes saved{};
    const int status = LV800_GetAdcParam0(saved, s) == TOLMARIX_OK ? Search(s, saved)
                                                                  : TOLMARIX_DEVICE_ERROR;
    if (SheetPresent(s) && LV800_SetEjectDelay(kEjectDelayCode, s) == TOLMARIX_OK)
        LV800_EjectRaw(0, s);
    PlatformSleepMs(kCloseMs);
    LV800_SetLineCount(saved_lines, s);
    SetPixelDataSizeStep(saved_size, name, s);
    return status;
}

}  // namespace tolmarix::lv800
