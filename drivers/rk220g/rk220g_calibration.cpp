#include "drivers/rk220g/rk220g_calibration.h"

#include <array>
#include <optional>

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk220/offset_search.h"
#include "drivers/rk220/rk220_calibration.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220g/gray_calibration_checks.h"
#include "drivers/rk220g/gray_calibration_image.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_gray_options.h"
#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/rk220g_status.h"
#include "drivers/rk220g/rk220g_variant.h"
#include "drivers/rk220g/shading_measurement.h"
#include "tolmarix.h"

namespace tolmarix::rk220g {
namespace {

using rk220::CalibrationImages;
using rk220::kCalibrateBoth;
using rk220::kCalibrateFront;

constexpr int kGainSteps = 64;  // gains 0 to 63, upward
constexpr uint32_t kEightBits = 0;
constexpr uint32_t kCalibrationLines = 32;
constexpr uint8_t kThreshold = 170;  // both ADC thresholds, during the calibration and after
constexpr uint8_t kLedBright = 255;
constexpr uint8_t kGrayMode = 1;     // the mode of every request 0x11
constexpr uint32_t kStartValue = 17;
constexpr uint32_t kPassValue = 1;
// The value of the request 0x11 that moves the device to each shading level.
constexpr std::array<uint32_t, kShadingLevels> kLevelValues{22, 12, 12, 11, 12, 12, 12, 10,
                                                            12, 12, 12, 12, 12, 11, 12, 13};
constexpr int kRefinements = 128;
constexpr int32_t kBrightLevel0 = 20;  // a level 0 from here on raises the gain by 3, else by 6
constexpr uint8_t kSmallGainRaise = 3;
constexpr uint8_t kLargeGainRaise = 6;
constexpr uint8_t kContrastRaise = 20;  // front-only calibrations
constexpr uint32_t kSettlePauseMs = 100;
constexpr uint32_t kRestorePauseMs = 500;

// One side's grey options as requests 0x10 write them.
struct GrayValues {
    uint8_t gain = 0;
    uint8_t offset = 0;
    uint8_t bright = 127;
    uint8_t contrast = 128;
};

int WriteSide(int side, const GrayValues& g) {
    const auto s = static_cast<uint8_t>(side);
    const int first = WriteGrayOption1(s, g.gain, g.offset);
    const int second = WriteGrayOption2(s, g.bright, g.contrast);
    return first == TOLMARIX_OK ? second : first;
}

// 0 with the sheet in (and, with `position`, at the scan position sensor); 16 without; 4 when
// the status cannot be read.
int SheetTest(bool position) {
    uint32_t paper = 0;
    if (VQ_IsPaper(&paper) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    if (paper == 0) return TOLMARIX_NO_SHEET;
    if (!position) return TOLMARIX_OK;
    int flag = 0;
    if (RK220G_ReadScanPositionSensor(&flag) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    return flag != 0 ? TOLMARIX_OK : TOLMARIX_NO_SHEET;
}

// How a run searches: the calibration's own form, or the older form that only finds the gain and
// offset of the front (and, for both sides, of the back) and stores nothing.
struct SearchForm {
    GrayValues start;    // the working values of each calibrated side at the start
    bool position_test;  // each trial also asks the scan position sensor
    int (*scan)(CalibrationImages& images, uint32_t mode);
};

int CalibrationScan(CalibrationImages& images, uint32_t mode) {
    return RK220G_ScanCalibrationImage2(images, mode, kNoCorrection);
}

constexpr SearchForm kCalibration{.start = {}, .position_test = true, .scan = CalibrationScan};
constexpr uint8_t kOldStartLevel = 96;  // the older form's working bright and contrast
constexpr SearchForm kOldForm{.start = {.bright = kOldStartLevel, .contrast = kOldStartLevel},
                              .position_test = false,
                              .scan = RK220G_ScanThroughScanReader};

struct GrayCalibrationRun {
    uint32_t mode;  // kCalibrateFront or kCalibrateBoth
    const SearchForm& form = kCalibration;
    std::array<GrayValues, 2> working{};
    std::array<GrayValues, 2> saved{};
    std::array<bool, 2> gain_found{};
    std::array<bool, 2> offset_found{};
    std::optional<uint32_t> saved_bits;
    std::optional<uint32_t> saved_lines;

    bool calibrates(int side) const { return side == 0 || mode == kCalibrateBoth; }
    bool searching(int side, const std::array<bool, 2>& found) const {
        return calibrates(side) && !found[side];
    }
    bool all_found(const std::array<bool, 2>& found) const {
        return !searching(0, found) && !searching(1, found);
    }
    shared::SheetEdges::Side& edges(int side) { return g_rk220g.sheet_edges.side[side]; }

    // Through the public interface, as an application would.
    void save_settings() {
        uint32_t bits = 0;
        if (VQ_GetPixelDataSize(&bits) == TOLMARIX_OK) saved_bits = bits;
        VQ_SetPixelDataSize(kEightBits);
        uint32_t lines = 0;
        if (VQ_GetLineNumber(&lines) == TOLMARIX_OK) saved_lines = lines;
        VQ_SetLineNumber(kCalibrationLines);
    }

    int read_saved() {
        for (int side = 0; side < 2; ++side) {
            GrayValues& g = saved[side];
            if (calibrates(side) &&
                RK220G_ReadGrayOptionSide(static_cast<uint8_t>(side), &g.gain, &g.offset,
                                          &g.bright, &g.contrast) != TOLMARIX_OK)
                return TOLMARIX_DEVICE_ERROR;
        }
        return TOLMARIX_OK;
    }

    void start_values() {
        for (int side = 0; side < 2; ++side)
            if (calibrates(side)) working[side] = form.start;
    }

    static void set_thresholds() {
        uint8_t rlevel = 0, speed = 0, threshold0 = 0, threshold1 = 0;
        if (VQ_GetAdcConfig(&rlevel, &speed, &threshold0, &threshold1) == TOLMARIX_OK)
            VQ_SetAdcConfig(rlevel, speed, kThreshold, kThreshold);
    }

    void prepare() {
        start_values();
        g_rk220g.sheet_edges = {};
        set_thresholds();
        WriteGrayOption0(1);
        Cmd1_StartGrayCalibration(1, kGrayMode, kStartValue);
        PlatformSleepMs(kSettlePauseMs);
    }

    // One search trial: the sheet tests, the working values of each side still searching
    // written (front first), a calibration scan without correction, and `check` on each such
    // side's image, which answers whether the side found its value.
    template <class Check>
    int trial(std::array<bool, 2>& found, Check check) {
        if (const int r = SheetTest(form.position_test); r != TOLMARIX_OK) return r;
        for (int side = 0; side < 2; ++side)
            if (searching(side, found) && WriteSide(side, working[side]) != TOLMARIX_OK)
                return TOLMARIX_DEVICE_ERROR;
        CalibrationImages images;
        if (form.scan(images, mode) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
        for (int side = 0; side < 2; ++side)
            if (searching(side, found) && check(side, side == 0 ? images.front : images.back))
                found[side] = true;
        return TOLMARIX_OK;
    }

    int gain_search() {
        for (int g = 0; g < kGainSteps; ++g) {
            for (int side = 0; side < 2; ++side)
                if (searching(side, gain_found)) working[side].gain = static_cast<uint8_t>(g);
            const int r = trial(gain_found, [&](int side, const ScanImage& image) {
                return RK220G_CheckGainSaturation2(image, edges(side)) == 1;
            });
            if (r != TOLMARIX_OK) return r;
            if (all_found(gain_found)) return TOLMARIX_OK;
        }
        return TOLMARIX_CALIBRATION_SEARCH;
    }

    int offset_search() {
        for (const rk220::OffsetPhase& phase : rk220::OffsetPhases(rk220::OffsetSearch::Fine))
            for (int i = 0; i < phase.count; ++i) {
                for (int side = 0; side < 2; ++side)
                    if (searching(side, offset_found)) working[side].offset = phase.value(i);
                const int r = trial(offset_found, [&](int side, const ScanImage& image) {
                    return RK220G_CheckWhiteLevel2(image, edges(side)) == 1;
                });
                if (r != TOLMARIX_OK) return r;
                if (all_found(offset_found)) return TOLMARIX_OK;
            }
        return TOLMARIX_CALIBRATION_VALUE;
    }

    // A scan of the front with the working values, corrected at `level`.
    int front_scan(uint8_t level, CalibrationImages& images) {
        WriteSide(0, working[0]);  // a failed write shows in the measurement
        return RK220G_ScanCalibrationImage2(images, mode, level);
    }

    int refine(int level) {
        for (int i = 0; i < kRefinements; ++i) {
            if (const int r = SheetTest(true); r != TOLMARIX_OK) return r;
            CalibrationImages images;
            if (front_scan(static_cast<uint8_t>(level + 1), images) != TOLMARIX_OK)
                return TOLMARIX_DEVICE_ERROR;
            if (RK220G_RefineShadingLevel(images.front, level) == 1) return TOLMARIX_OK;
        }
        return TOLMARIX_DEVICE_ERROR;
    }

    int measure_shading() {
        VQ_SetLedBright(kLedBright);
        ClearShading();
        ClearShadingMeasurement();
        for (int level = 0; level < static_cast<int>(kShadingLevels); ++level) {
            Cmd1_StartGrayCalibration(1, kGrayMode, kLevelValues[static_cast<size_t>(level)]);
            PlatformSleepMs(kSettlePauseMs);
            for (int pass = 0; pass < kShadingPasses; ++pass) {
                if (const int r = SheetTest(false); r != TOLMARIX_OK) return r;
                CalibrationImages images;
                if (front_scan(0, images) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
                const int measured = RK220G_AccumulateShadingPass(images.front, pass, level);
                Cmd1_StartGrayCalibration(static_cast<uint8_t>(pass % 2), kGrayMode, kPassValue);
                if (measured == 1)
                    if (const int r = refine(level); r != TOLMARIX_OK) return r;
            }
        }
        return TOLMARIX_OK;
    }

    // The options found, the shading table and the levels into the device; 4 when the device
    // did not take them, as it then does not hold what was measured.
    int store() {
        VQ_SetLedBright(kLedBright);
        WriteGrayOption0(1);
        const uint8_t raise =
            g_rk220g_shading.model.levels[0] >= kBrightLevel0 ? kSmallGainRaise : kLargeGainRaise;
        bool written = true;
        for (int side = 0; side < 2; ++side) {
            if (!calibrates(side)) continue;
            GrayValues g = working[side];
            g.gain = static_cast<uint8_t>(g.gain + raise);
            if (mode == kCalibrateFront) g.contrast = static_cast<uint8_t>(g.contrast + kContrastRaise);
            written = WriteSide(side, g) == TOLMARIX_OK && written;
        }
        written = RK220G_SaveCorrectionTable(mode == kCalibrateBoth ? 1 : 0) == TOLMARIX_OK &&
                  written;
        written = RK220G_SaveLevelTable(g_rk220g_shading.model.levels) == TOLMARIX_OK && written;
        written = Cmd1_SaveCalibration() == 1 && written;
        written = Cmd1_SaveDefaultSetting() == 1 && written;
        return written ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
    }

    void restore_saved() {
        for (int side = 0; side < 2; ++side)
            if (calibrates(side)) WriteSide(side, saved[side]);
    }

    void end() {
        VQ_SetLedBright(kLedBright);
        RK220G_LoadCorrectionTable(mode == kCalibrateBoth ? 1 : 0);
        RK220G_LoadLevelTable();
        uint32_t paper = 0;
        if (VQ_IsPaper(&paper) == TOLMARIX_OK && paper != 0) RK220G_VQ_Eject(rk220::kEjectSheet);
        PlatformSleepMs(kRestorePauseMs);
        if (saved_lines) VQ_SetLineNumber(*saved_lines);
        if (saved_bits) VQ_SetPixelDataSize(*saved_bits);
    }

    int run() {
        save_settings();
        if (read_saved() != TOLMARIX_OK) {
            end();
            return TOLMARIX_DEVICE_ERROR;
        }
        prepare();
        int r = gain_search();
        if (r == TOLMARIX_OK) r = offset_search();
        if (r == TOLMARIX_OK) r = measure_shading();
        if (r == TOLMARIX_OK) r = store();
        if (r != TOLMARIX_OK) restore_saved();
        end();
        return r;
    }

    // The older form: the searches alone, nothing stored and nothing put back but the grey
    // options after a failure. The front's gain and offset go to the caller once the offset
    // search has run to its end.
    int run_old(uint8_t& gain, uint8_t& offset) {
        save_settings();
        if (read_saved() != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
        start_values();
        set_thresholds();
        int r = gain_search();
        if (r == TOLMARIX_OK) r = offset_search();
        if (r != TOLMARIX_OK) restore_saved();
        if (r == TOLMARIX_OK || r == TOLMARIX_CALIBRATION_VALUE) {
            gain = working[0].gain;
            offset = working[0].offset;
        }
        return r;
    }
};

// The preconditions both forms share: 6 scanner off, 8 a side code other than 0, 1 and 3, 4 no
// sheet (or no status). 0 with the side mode in `mode`.
int Preconditions(uint32_t side, uint32_t& mode) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    switch (side) {
        case 0:
        case 1: mode = kCalibrateFront; break;
        case 3: mode = kCalibrateBoth; break;
        default: return TOLMARIX_OUT_OF_RANGE;
    }
    if (SheetTest(false) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

}  // namespace

int RK220G_VQ_Calibration(uint32_t side) {
    return rk220::CalibrateAdc(side, g_rk220g, kRk220gVariant);
}

int RK220G_VQ_Calibration2(uint32_t side) {
    uint32_t mode = 0;
    if (const int refused = Preconditions(side, mode)) return refused;
    GrayCalibrationRun run{.mode = mode};
    return run.run();
}

int RK220G_GrayCalibrationOld(uint8_t* gain, uint8_t* offset, uint32_t side) {
    if (gain == nullptr || offset == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint32_t mode = 0;
    if (const int refused = Preconditions(side, mode)) return refused;
    GrayCalibrationRun run{.mode = mode, .form = kOldForm};
    return run.run_old(*gain, *offset);
}

int RK220G_VQ_UseSensitivity(uint32_t value) { return rk220::UseSensitivity(value); }
int RK220G_VQ_SetSensitivity(uint32_t value) { return rk220::SetSensitivity(value); }
int RK220G_VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return rk220::SetUserSensitivity(a, b, c, d, side);
}
int RK220G_VQ_GetUserSensitivity(uint32_t index, uint32_t* words) {
    return rk220::GetUserSensitivity(index, words);
}
int RK220G_VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    return rk220::IrSensorCalibration(value, prepare);
}

}  // namespace tolmarix::rk220g
