/*
 * Runs the trial loops that the calibrations are built from. A search changes one byte of its own
 * copy of the ADC group, and RunTrial tests the sheet, writes the group, scans a band and has the
 * check judge it. Device trouble comes back as a status, whereas a search that finds nothing comes
 * back as success with value -1, so callers must test both.
 */
#include "drivers/lv800/lv800_calibration_search.h"

#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kCloseMs = 500;
constexpr int kTrialValues = 256;
constexpr int kDownwardValues = 128;

// One trial: the sheet, the group, the band and the check's answer; a status that ends the
// calibration instead when the sheet is gone or the write or the scan failed.
struct Trial {
    int status = TOLMARIX_OK;
    int check = kCheckRefused;
};

Trial RunTrial(CalibrationTrials& t, const AdcGroupBytes& trial, int failure,
               const BandCheck& check) {
    // Tested before each trial, so a sheet that has left ends the search before anything is
    // written or scanned.
    if (!SheetPresent(t.s)) return {t.sheet_gone};
    // The scan is skipped when the write failed, as the band would belong to the previous values.
    if (t.write(trial) != TOLMARIX_OK || t.scan(t.image) != TOLMARIX_OK) return {failure};
    return {TOLMARIX_OK, check(t.image)};
}

}  // namespace

SearchResult SearchGain(CalibrationTrials& t, AdcGroupBytes trial, const BandCheck& check) {
    for (int g = 0; g <= kLastGainTrial; ++g) {
        trial[0] = static_cast<uint8_t>(g);
        const Trial r = RunTrial(t, trial, TOLMARIX_CALIBRATION_SEARCH, check);
        if (r.status != TOLMARIX_OK) return {r.status};
        // Trials go upward and stop at the first pass, so this is the lowest gain that passes.
        if (r.check == kCheckPassed) return {TOLMARIX_OK, g};
    }
    return {};
}

uint8_t TrialValue(TrialOrder order, int step) {
    if (order == TrialOrder::Upward) return static_cast<uint8_t>(step);
    // Downward, steps 0 to 127 give 255 to 128 and steps 128 to 255 give 0 to 127, so each value
    // comes up once.
    return static_cast<uint8_t>(step < kDownwardValues ? 255 - step : step - kDownwardValues);
}

SearchResult SearchValue(CalibrationTrials& t, AdcGroupBytes trial, size_t field,
                         TrialOrder order, int failure, const BandCheck& check) {
    for (int step = 0; step < kTrialValues; ++step) {
        trial[field] = TrialValue(order, step);
        const Trial r = RunTrial(t, trial, failure, check);
        if (r.status != TOLMARIX_OK) return {r.status};
        if (r.check == kCheckPassed) return {TOLMARIX_OK, trial[field]};
        // A dark column ends the search like an exhausted one: status OK, value -1.
        if (r.check == kCheckDark) return {};
    }
    return {};
}

bool SheetPresent(Lv800State& s) {
    uint32_t paper = 0;
    return LV800_ReadPaperPresent(paper, s) == TOLMARIX_OK && paper != 0;
}

void CloseCalibration(Lv800State& s, const std::function<void()>& sheet_out,
                      const std::function<void()>& restore) {
    if (SheetPresent(s)) sheet_out();
    // The pause comes before the settings are restored, whether or not a sheet was there.
    PlatformSleepMs(kCloseMs);
    restore();
}

int LV800_CalibWriteParam0(const AdcGroupBytes& trial, const Lv800State& s) {
    // The bytes go out in group order; the calibration uses the first as gain, the second as
    // offset and the last as contrast.
    return StatusOf(s, Cmd2_WriteAdcParam0(trial[0], trial[1], trial[2], trial[3]));
}

}  // namespace tolmarix::lv800
