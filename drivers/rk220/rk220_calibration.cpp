#include "drivers/rk220/rk220_calibration.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk220/calibration_image.h"
#include "drivers/rk220/offset_search.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/shared/calibration_checks.h"

namespace tolmarix::rk220 {
namespace {

constexpr int kGainSteps = 64;          // gains 0 to 63, upward
constexpr uint32_t kEightBits = 0;      // the pixel data size asked for: code 0, 8 bits
constexpr uint32_t kMotorDir = 1;
constexpr uint32_t kPreparePaper = 0;
constexpr uint32_t kPreparePauseMs = 100;
constexpr uint32_t kRestorePauseMs = 500;

// One side's four ADC values, as request 0x60 or 0x61 carries them.
struct AdcValues {
    uint8_t gain = 0;
    uint8_t offset = 0;
    uint8_t bright = 0;
    uint8_t contrast = 255;
};

using AdcGet = int (*)(uint8_t*, uint8_t*, uint8_t*, uint8_t*, Rk220State&);
using AdcSet = int (*)(uint8_t, uint8_t, uint8_t, uint8_t, Rk220State&);
using AdcWrite = int (*)(uint8_t, uint8_t, uint8_t, uint8_t);

// By side: 0 front, 1 back.
constexpr std::array<AdcGet, 2> kGetSide{GetAdcParam0, GetAdcParam1};
constexpr std::array<AdcSet, 2> kSetSide{SetAdcParam0, SetAdcParam1};
constexpr std::array<AdcWrite, 2> kTrialSide{RK220_WriteAdcParam0, RK220_WriteAdcParam1};

// 0 with a sheet in, 16 without one, 4 when the status cannot be read.
int PaperTest() {
    uint32_t paper = 0;
    if (RK220_ReadPaperSensors(&paper) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    return paper != 0 ? TOLMARIX_OK : TOLMARIX_NO_SHEET;
}

// The working values of one calibration and what it puts back at the end.
struct Calibration {
    Rk220State& s;
    const Variant& v;
    uint32_t mode;  // kCalibrateFront, kCalibrateBack or kCalibrateBoth

    std::array<AdcValues, 2> working{};
    std::array<AdcValues, 2> saved{};  // both sides as the device held them at the start
    std::array<bool, 2> gain_found{};
    std::array<bool, 2> offset_found{};
    std::optional<uint32_t> saved_bits;
    std::optional<int> saved_dpi;
    std::optional<uint32_t> saved_lines;

    bool calibrates(int side) const {
        return mode == kCalibrateBoth || mode == static_cast<uint32_t>(side);
    }
    bool searching(int side, const std::array<bool, 2>& found) const {
        return calibrates(side) && !found[side];
    }
    bool all_found(const std::array<bool, 2>& found) const {
        return !searching(0, found) && !searching(1, found);
    }

    // Saves the settings it changes, sets them for the calibration scans and reads both sides'
    // ADC values; 4 when a setting it must put back cannot be read.
    int prepare() {
        uint32_t bits = 0;
        if (GetPixelDataSize(&bits, s) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
        saved_bits = bits;
        SetPixelDataSize(kEightBits, s);
        saved_dpi = g_imageDpi;
        v.set_image_dpi(g_imageDpi);
        uint32_t lines = 0;
        if (Cmd1_ReadLineNumber(lines) != 1) return TOLMARIX_DEVICE_ERROR;
        saved_lines = lines;
        SetLineNumber(kCalibrationLines, s);
        for (int side = 0; side < 2; ++side) {
            AdcValues& a = saved[side];
            if (kGetSide[side](&a.gain, &a.offset, &a.bright, &a.contrast, s) != TOLMARIX_OK)
                return TOLMARIX_DEVICE_ERROR;
        }
        s.sheet_edges = {};
        SetMotorDir(kMotorDir, s);
        Cmd1_PreparePaper(kPreparePaper);
        PlatformSleepMs(kPreparePauseMs);
        return TOLMARIX_OK;
    }

    // The ADC configuration the device holds, written back unchanged.
    void rewrite_configuration() {
        uint8_t rlevel = 0, speed = 0, threshold0 = 0, threshold1 = 0;
        if (GetAdcConfig(&rlevel, &speed, &threshold0, &threshold1, s) == TOLMARIX_OK)
            SetAdcConfig(rlevel, speed, threshold0, threshold1, s);
        if (v.correction_off != nullptr) v.correction_off();
    }

    // One trial: the paper test, the working values of each side still searching written (front
    // first), a calibration scan, and `check` on each such side's image, which answers whether
    // the side found its value. 0, the paper test's answer, or `failure` when a write or the
    // scan failed. The scan's storage is released before it returns.
    template <class Check>
    int trial(std::array<bool, 2>& found, int failure, Check check) {
        if (const int r = PaperTest(); r != TOLMARIX_OK) return r;
        for (int side = 0; side < 2; ++side) {
            const AdcValues& a = working[side];
            if (searching(side, found) &&
                kTrialSide[side](a.gain, a.offset, a.bright, a.contrast) != TOLMARIX_OK)
                return failure;
        }
        CalibrationImages images;
        if (RK220_ScanCalibrationImage(images, mode) != TOLMARIX_OK) return failure;
        for (int side = 0; side < 2; ++side)
            if (searching(side, found) && check(side, side == 0 ? images.front : images.back))
                found[side] = true;
        return TOLMARIX_OK;
    }

    int gain_search() {
        for (int g = 0; g < kGainSteps; ++g) {
            for (int side = 0; side < 2; ++side)
                if (searching(side, gain_found)) working[side].gain = static_cast<uint8_t>(g);
            const int r = trial(gain_found, TOLMARIX_CALIBRATION_SEARCH,
                                [&](int side, const ScanImage& image) {
                                    return shared::RK220_CheckGainSaturation(
                                               image, s.sheet_edges.side[side]) == 1;
                                });
            if (r != TOLMARIX_OK) return r;
            if (all_found(gain_found)) return TOLMARIX_OK;
        }
        return TOLMARIX_CALIBRATION_VALUE;
    }

    int offset_search() {
        const OffsetSearch search = OffsetSearchFor(s);
        const std::array<OffsetPhase, 2> phases = OffsetPhases(search);
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < phases[p].count; ++i) {
                const uint8_t offset = phases[p].value(i);
                for (int side = 0; side < 2; ++side)
                    if (searching(side, offset_found)) working[side].offset = offset;
                const int r = trial(offset_found, TOLMARIX_CALIBRATION_VALUE,
                                    [&](int side, const ScanImage& image) {
                                        if (shared::RK220_CheckWhiteLevel(image, s.sheet_edges.side[side]) != 1)
                                            return false;
                                        AdjustFound(search, p, working[side].gain,
                                                    working[side].offset);
                                        return true;
                                    });
                if (r != TOLMARIX_OK) return r;
                if (all_found(offset_found)) return TOLMARIX_OK;
            }
        return TOLMARIX_CALIBRATION_VALUE;
    }

    // The values found, taken as the device's settings and stored; 4 when a request failed, as
    // the device then does not hold what the calibration found.
    int store() {
        for (int side = 0; side < 2; ++side) {
            const AdcValues& a = working[side];
            if (calibrates(side) &&
                kSetSide[side](a.gain, a.offset, a.bright, a.contrast, s) != TOLMARIX_OK)
                return TOLMARIX_DEVICE_ERROR;
        }
        const bool calibration_saved = Cmd1_SaveCalibration() == 1;
        const bool settings_saved = Cmd1_SaveDefaultSetting() == 1;
        return calibration_saved && settings_saved ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
    }

    // The back first: the front's setter ends with the store request, which then stores both
    // sides as they were rather than the back's last trial values.
    void restore_saved_values() {
        for (const int side : {1, 0}) {
            const AdcValues& a = saved[side];
            kSetSide[side](a.gain, a.offset, a.bright, a.contrast, s);
        }
    }

    int run() {
        if (const int r = prepare(); r != TOLMARIX_OK) return r;
        int r = PaperTest();
        if (r == TOLMARIX_OK) {
            rewrite_configuration();
            r = gain_search();
        }
        if (r == TOLMARIX_OK) r = offset_search();
        if (r == TOLMARIX_OK) r = store();
        if (r != TOLMARIX_OK) restore_saved_values();
        return r;
    }

    // The sheet out, and every setting that was saved put back.
    void end() {
        uint32_t paper = 0;
        if (RK220_ReadPaperSensors(&paper) == TOLMARIX_OK && paper != 0) v.eject(0);
        PlatformSleepMs(kRestorePauseMs);
        if (saved_lines) SetLineNumber(*saved_lines, s);
        if (saved_bits) SetPixelDataSize(*saved_bits, s);
        if (saved_dpi) v.set_image_dpi(*saved_dpi);
    }
};

}  // namespace

int RK220_WriteAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return FromCommand(Cmd1_WriteAdcParam0(gain, offset, bright, contrast));
}

int RK220_WriteAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return FromCommand(Cmd1_WriteAdcParam1(gain, offset, bright, contrast));
}

bool ServesCalibration(uint8_t version_byte) {
    return IsEarlyFirmware(version_byte) || version_byte >= 224;
}

int CalibrateAdc(uint32_t side, Rk220State& s, const Variant& v) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (!ServesCalibration(s.fw_version)) return TOLMARIX_NOT_SUPPORTED;
    if (side < 1 || side > 3) return v.calibration_bad_side;
    uint32_t paper = 0;
    if (RK220_ReadPaperSensors(&paper) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    if (paper == 0) return v.calibration_no_sheet;
    Calibration c{.s = s, .v = v, .mode = side - 1};
    const int result = c.run();
    c.end();
    if (v.correction_off != nullptr) v.correction_off();
    return result;
}

int RK220_VQ_Calibration(uint32_t side) { return CalibrateAdc(side, g_rk220, kRk220Variant); }

// ---- infrared sensitivity ----

namespace {

constexpr uint8_t LowByte(uint32_t value) { return static_cast<uint8_t>(value & 0xFF); }

}  // namespace

int UseSensitivity(uint32_t value) {
    Cmd1_WriteUseSensitivity(LowByte(value));  // the second request decides
    return FromCommand(Cmd1_WriteSensitivity(LowByte(value)));
}

int SetSensitivity(uint32_t value) { return FromCommand(Cmd1_WriteSensitivity(LowByte(value))); }

int SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return FromCommand(side == 0 ? Cmd1_WriteUserSensitivity0(a, b, c, d)
                                 : Cmd1_WriteUserSensitivity1(a, b, c, d));
}

int GetUserSensitivity(uint32_t index, uint32_t* words) {
    std::array<uint32_t, kUserSensitivityEntries> table{};
    if (Cmd1_ReadUserSensitivity(index, table) != 1) return TOLMARIX_DEVICE_ERROR;
    std::copy(table.begin(), table.end(), words);
    return TOLMARIX_OK;
}

int IrSensorCalibration(uint32_t value, uint32_t prepare) {
    if (prepare != 0) {
        // The sheet is drawn to the sensors; only what they then see counts.
        VQ_SetMotorDir(1);
        Cmd1_PreparePaper(kIrPreparePaper);
        PlatformSleepMs(kIrPrepareSettleMs);
        uint32_t sensors = 0;  // a failed read counts as no sheet
        RK220_ReadSensorBits(&sensors);
        if (sensors == 0) return TOLMARIX_DEVICE_ERROR;
    }
    Cmd1_IrSensorCalibration(value, prepare);
    return UseSensitivity(value);
}

int RK220_VQ_UseSensitivity(uint32_t value) { return UseSensitivity(value); }
int RK220_VQ_SetSensitivity(uint32_t value) { return SetSensitivity(value); }
int RK220_VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side) {
    return SetUserSensitivity(a, b, c, d, side);
}
int RK220_VQ_GetUserSensitivity(uint32_t index, uint32_t* words) {
    return GetUserSensitivity(index, words);
}
int RK220_VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    return IrSensorCalibration(value, prepare);
}

}  // namespace tolmarix::rk220
