// The steps the LV800 family's calibrations are made of: trials that each send a trial ADC
// group alone (request 0x60, no store, the cache untouched), scan one band and judge it; the
// gain search and the searches of a further value over those trials; and the closing steps.
// Each driver's calibration puts them together in its own order with its own answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "drivers/lv800/lv800_calibration_checks.h"
#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

inline constexpr int kLastGainTrial = 62;
inline constexpr uint8_t kCalibrationContrast = 180;
inline constexpr uint32_t kCalibrationLines = 32;
inline constexpr uint8_t kCalibrationScanMode = 255;

// A check's answer of a band (see lv800_calibration_checks.h).
using BandCheck = std::function<int(const ScanImage&)>;

// One driver's trials.
struct CalibrationTrials {
    Lv800State& s;
    // The answer when the sheet is no longer in the feeder before a trial.
    int sheet_gone = TOLMARIX_DEVICE_ERROR;
    // The trial group alone; 0 when it went out.
    std::function<int(const AdcGroupBytes&)> write;
    // One calibration band into the image; 0 when it arrived.
    std::function<int(ScanImage&)> scan;
    ScanImage image{};
};

// What a search found: `value` is -1 when nothing passed; a non-zero `status` ends the
// calibration (the sheet gone, or the search's failure code for a write or scan that failed).
struct SearchResult {
    int status = TOLMARIX_OK;
    int value = -1;
};

// The gain (trial[0]) from 0 to 62 with the rest of `trial`, until a band passes. A failed
// write or scan answers 13.
SearchResult SearchGain(CalibrationTrials& t, AdcGroupBytes trial, const BandCheck& check);

// The order in which a search takes its 256 trial values: 0 upward, or 255 down to 128 and
// then 0 up to 127.
enum class TrialOrder { Upward, DownThenUp };
uint8_t TrialValue(TrialOrder order, int step);

// trial[field] in `order` with the rest of `trial`, until a band passes or reads dark; a failed
// write or scan answers `failure`.
SearchResult SearchValue(CalibrationTrials& t, AdcGroupBytes trial, size_t field,
                         TrialOrder order, int failure, const BandCheck& check);

// A sheet at the first sensor; a status that cannot be read counts as none.
bool SheetPresent(Lv800State& s);

// The closing steps: the sheet test, `sheet_out` when a sheet is there (its answer not looked
// at), a pause of 500 ms, then `restore`.
void CloseCalibration(Lv800State& s, const std::function<void()>& sheet_out,
                      const std::function<void()>& restore);

// Request 0x60 alone with the trial group; 0, or the variant's failure status.
int LV800_CalibWriteParam0(const AdcGroupBytes& trial, const Lv800State& s);

}  // namespace tolmarix::lv800
