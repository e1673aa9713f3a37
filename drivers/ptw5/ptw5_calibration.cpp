/*
 * Finds ADC gain and offset values for the selected sides by writing trial values, scanning a few
 * lines and testing the images, and also adjusts the infrared sensor's sensitivity. Calibrate
 * saves the settings, lets Search run a gain stage and then an offset stage through Trial, and
 * puts back the ADC groups if the search fails. A CalibrationVariant supplies the steps that
 * differ between scanners, so the same flow can serve several of them. The Ptw5State passed in
 * carries the scan width, line count, found edges and calibrating flag between these steps.
 */
#include "drivers/ptw5/ptw5_calibration.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_scan.h"
#include "drivers/ptw5/ptw5_scan_modes.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_sheet.h"
#include "drivers/rk220/offset_search.h"
#include "drivers/rk220/rk220_calibration.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::ptw5 {
namespace {

// One transfer of the band reader holds 32 lines, so a trial scan is a single band long.
constexpr uint32_t kCalibrationLines = 32;
constexpr int32_t kCalibrationBits = 8;
constexpr uint8_t kGainTrials = 64;
constexpr uint8_t kWorkingContrast = 120;
constexpr uint32_t kStatusReady = 1;  // reported status bit 0
// Negative to stay apart from TOLMARIX_OK and the failure codes; the search loops go on only while
// a trial returns it.
constexpr int kNextTrial = -1;        // a trial that found not every selected side yet
constexpr uint32_t kTwoSidedScan = 1;
constexpr uint32_t kFrontScan = 255;

// Gain and offset are what the search varies; brightness stays 0 and contrast 120 in every trial
// and in the stored result.
struct AdcGroup {
    uint8_t gain = 0;
    uint8_t offset = 0;
    uint8_t bright = 0;
    uint8_t contrast = kWorkingContrast;
};

enum class Stage { Gain, Offset };

// One calibration run: its selection, working values, found flags and scan images.
struct Run {
    Ptw5State& s;
    const CalibrationVariant& v;
    uint32_t sides;
    std::array<AdcGroup, 2> working{};
    std::array<std::array<bool, 2>, 2> found{};  // [stage][side]
    SheetTest sheet;
    CalibrationImages images;

    // Bit 0 of `sides` selects side 0 and bit 1 side 1, so 1 is the first side, 2 the second and 3
    // both.
    bool selected(int side) const { return (sides >> side & 1) != 0; }
    bool tested() const { return sides >= 1 && sides <= 3; }
    bool& found_at(Stage stage, int side) { return found[stage == Stage::Gain ? 0 : 1][side]; }
};

// A failed status read counts as bit 0 clear.
bool StatusReady(const Ptw5State& s) {
    uint32_t word = 0;
    return GetStatus(s, word) == 0 && (word & kStatusReady) != 0;
}

// A transfer buffer for 8-bit lines of the state's scan width, one or two sides, zeroed.
bool AllocateEightBit(TransferBuffer& buffer, const Ptw5State& s, int sides) {
    // Pixel code 0 gives the 8-bit geometry whatever depth the state holds, matching the depth of
    // the calibration images.
    buffer.geometry = BandGeometryOf(s.scan_width, 0);
    buffer.bytes = TransferBytes(buffer.geometry, sides);
    buffer.data = shared::AllocateWorkingStorage(buffer.bytes);
    if (buffer.data) std::memset(buffer.data.get(), 0, buffer.bytes);
    return buffer.data != nullptr;
}

// Trial groups go straight out as requests; SetAdcParam is used for the groups that are to stay,
// both the found and the restored ones.
int WriteTrial(int side, const AdcGroup& g) {
    return side == 0 ? rk220::RK220_WriteAdcParam0(g.gain, g.offset, g.bright, g.contrast)
                     : rk220::RK220_WriteAdcParam1(g.gain, g.offset, g.bright, g.contrast);
}

// One trial of a stage at `value`: 0 when every selected side has passed the stage's test,
// kNextTrial when not, or the failure code.
int Trial(Run& run, Stage stage, uint8_t value) {
    // Repeated before each trial, because the sheet may leave during a long search and a scan
    // without it would say nothing about the values.
    if (!run.sheet()) return kNoSheet;
    for (int side = 0; side < 2; ++side) {
        // A side that has passed keeps its value and is not written again. If side 0 passes at
        // gain 5 and side 1 at gain 9, the working gains end as 5 and 9.
        if (!run.selected(side) || run.found_at(stage, side)) continue;
        (stage == Stage::Gain ? run.working[side].gain : run.working[side].offset) = value;
        if (WriteTrial(side, run.working[side]) != 0) return TOLMARIX_DEVICE_ERROR;
    }
    if (run.v.scan(run.s, run.images, run.sides) != 0) return TOLMARIX_DEVICE_ERROR;
    if (!run.tested()) return kNextTrial;
    bool all = true;
    for (int side = 0; side < 2; ++side) {
        if (!run.selected(side) || run.found_at(stage, side)) continue;
        auto& edges = run.s.calibration_edges.side[static_cast<size_t>(side)];
        const ScanImage& image = run.images.side[static_cast<size_t>(side)];
        const int pass = stage == Stage::Gain ? CalibCheckGain(image, edges, run.v.checks)
                                              : CalibCheckWhite(image, edges, run.v.checks);
        run.found_at(stage, side) = pass != 0;
        // Sides found earlier were skipped above, so `all` stays true exactly when none of the
        // selected sides is still open.
        all = all && pass != 0;
    }
    return all ? TOLMARIX_OK : kNextTrial;
}

// The search proper, from the variant's steps before it to the values written (steps that may
// fail after the saved groups were read).
int Search(Run& run) {
    // Runs after the saved groups were read, so a failure here still makes Calibrate write them
    // back.
    if (const int failed = run.v.before_search(run.s, run.sheet)) return failed;

    int outcome = kNextTrial;
    // Gains 0 to 63 are tried upwards, so a side gets the lowest gain that passes. A failure code
    // ends the loop as well as success does.
    for (int g = 0; g < kGainTrials && outcome == kNextTrial; ++g)
        outcome = Trial(run, Stage::Gain, static_cast<uint8_t>(g));
    if (outcome == kNextTrial) return kNoGain;
    if (outcome != TOLMARIX_OK) return outcome;
    for (int side = 0; side < 2; ++side)
        if (run.selected(side)) run.working[side].gain += run.v.gain_raise;

    auto phases = rk220::OffsetPhases(rk220::OffsetSearch::Fine);
    // The second phase's length belongs to the variant, 128 trials for the PTW5; the other phases
    // keep the counts of the fine search.
    phases[1].count = run.v.lower_offsets;
    outcome = kNextTrial;
    // The outcome is shared by the phases: once a trial settles it, the inner loops of the
    // remaining phases do not run.
    for (const rk220::OffsetPhase& phase : phases)
        for (int i = 0; i < phase.count && outcome == kNextTrial; ++i)
            outcome = Trial(run, Stage::Offset, phase.value(i));
    if (outcome == kNextTrial) return kNoOffset;
    if (outcome != TOLMARIX_OK) return outcome;

    // The last test before the values are stored; a status that cannot be read also ends the
    // search here, and the old groups come back.
    if (run.v.status_before_store && !StatusReady(run.s)) return kNoSheet;
    for (int side = 0; side < 2; ++side) {
        if (!run.selected(side)) continue;
        const AdcGroup& g = run.working[static_cast<size_t>(side)];
        SetAdcParam(run.s, side, g.gain, g.offset, g.bright, g.contrast);
    }
    if (run.v.saves_calibration) {
        Cmd2_SaveCalibration();
        Cmd2_SaveDefaultSetting();
    }
    if (run.v.store_pause_ms != 0) PlatformSleepMs(run.v.store_pause_ms);
    return TOLMARIX_OK;
}

// The closing steps: a sheet still there is moved out for a given direction.
void Close(Run& run, uint32_t direction, uint32_t eject) {
    // The sheet is tested anew, since it may have left during the search. A non-zero `eject`
    // becomes argument 0 of EjectSheet, and zero becomes 1.
    if (run.sheet() && direction != kNoDirection) EjectSheet(eject != 0 ? 0 : 1);
    if (run.v.close_pause_ms != 0) PlatformSleepMs(run.v.close_pause_ms);
}

// The choice of sides plays no part for the PTW5; a state without firmware class 2 or 3 is refused
// before anything is sent.
bool ServesItsClasses(const Ptw5State& s, uint32_t) {
    return s.firmware_class == 2 || s.firmware_class == 3;
}

void SpeedAndHold(Ptw5State& s) {
    PTW5_SetMotorSpeed(static_cast<uint16_t>(s.default_motor_speed), s);
    SetUseHold(s, g_useHold);
}

int ModeTableAndStatus(Ptw5State& s, SheetTest&) {
    constexpr uint32_t kModePauseMs = 100;
    ApplyScanModeTable(s, Ptw5ScanModes(), 0);
    // The mode table is given time to take effect before the status is read.
    PlatformSleepMs(kModePauseMs);
    return StatusReady(s) ? TOLMARIX_OK : kNoSheet;
}

int TwoSidedScan(Ptw5State& s, CalibrationImages& images, uint32_t) {
    // Both sides are scanned whatever was selected, so both images are filled and Trial looks at
    // the ones it needs.
    return PTW5_CalibrationScan(s, images, kTwoSidedScan);
}

// The sensitivity adjustment's pause, its sheet mode and the bits it reads.
constexpr uint32_t kSettlePauseMs = 200;
constexpr uint32_t kSheetMode = 1;
constexpr uint32_t kReportedSheet = 0x1;  // reported bit 0: device status bit 1 clear
constexpr uint32_t kSensorBits = 0x3;

int AdjustAndCheck(uint32_t value, uint32_t& word) {
    // A non-zero sensor word means the adjustment has not settled; a failed read gives the same
    // answer.
    if (PTW5_ReadIrSensorStatus(word) != TOLMARIX_OK || word != 0) return kSensitivityUnsettled;
    const auto v = static_cast<uint8_t>(value);
    // These requests report success as 1, not 0. The second is not sent when the first fails.
    if (Cmd2_WriteSensitivity(v) != 1 || Cmd2_WriteUseSensitivity(v) != 1)
        return TOLMARIX_DEVICE_ERROR;
    std::array<uint32_t, 8> table{};
    // The table's contents are dropped; the read serves for its status, which becomes the result.
    return PTW5_ReadSensitivity(0, table);
}

}  // namespace

const CalibrationVariant kPtw5Calibration{
    .serves = ServesItsClasses,
    .refusal = TOLMARIX_NOT_SUPPORTED,
    .prepare_pause_ms = 30,
    .before_sheet_test = SpeedAndHold,
    .closes_without_sheet = false,
    .flags_calibration = true,
    .resends_motor_speed = false,
    .before_search = ModeTableAndStatus,
    .scan = TwoSidedScan,
    .checks = kPtw5CalibrationChecks,
    .gain_raise = 0,
    .lower_offsets = 128,
    .status_before_store = true,
    .saves_calibration = false,
    .store_pause_ms = 300,
    .close_pause_ms = 0,
};

bool CalibrationImages::prepare(int32_t width, int32_t lines) {
    const size_t side_bytes = static_cast<size_t>(std::max(width, 0)) * std::max(lines, 0);
    // The storage is kept between trials and replaced only when it is missing or too small, so a
    // search of many scans allocates once while the size stays the same.
    if (capacity_ < 2 * side_bytes || !pixels_) {
        // At least one byte is asked for, so that an empty image still gets storage and a null
        // pointer means a failed allocation.
        pixels_ = shared::AllocateWorkingStorage(std::max<size_t>(2 * side_bytes, 1));
        capacity_ = pixels_ ? 2 * side_bytes : 0;
        if (!pixels_) return false;
    }
    // Cleared for each scan, so rows that do not arrive are zero and not left over from the trial
    // before.
    std::memset(pixels_.get(), 0, 2 * side_bytes);
    for (size_t i = 0; i < 2; ++i)
        side[i] = {width, lines, kCalibrationBits, pixels_.get() + i * side_bytes};
    return true;
}

bool SheetTest::operator()() {
    uint32_t word = 0;
    // A failed read leaves the previous answer standing, so one lost reply during a search does
    // not count as the sheet having gone.
    if (ReadPaperPresent(word) == 0) present = word != 0;
    return present;
}

int Calibrate(Ptw5State& s, const CalibrationVariant& v, uint32_t sides, uint32_t direction,
              uint32_t eject) {
    // The three refusals come before any request or change of state, so a refused call leaves
    // nothing to undo.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning == 1) return TOLMARIX_MOTOR_RUNNING;
    if (!v.serves(s, sides)) return v.refusal;

    if (direction != kNoDirection) {
        SetMotorDir(s, direction);
        Cmd2_PreparePaper();
        PlatformSleepMs(v.prepare_pause_ms);
    }
    // Runs before the sheet test, which for the PTW5 means that motor speed and hold are already
    // set when the first test is made.
    if (v.before_sheet_test != nullptr) v.before_sheet_test(s);

    Run run{s, v, sides};
    // A sheet test that cannot be read counts as no sheet.
    if (!run.sheet()) {
        // A variant may want the closing pause even without a sheet. None of the settings has been
        // changed yet, so there is nothing to restore.
        if (v.closes_without_sheet) Close(run, direction, eject);
        return kNoSheet;
    }

    // Set before the first scan because PTW5_CalibrationScan picks the row order of a one-sided
    // scan by it.
    if (v.flags_calibration) s.calibrating = true;
    int32_t kept_bits = kCalibrationBits;
    // Whether the read worked is remembered apart from the value, so that the default in
    // `kept_bits` is not written back as if it were the user's setting.
    const bool bits_read = GetPixelDataSize(s, kept_bits) == 0;
    SetPixelDataSize(s, kCalibrationBits);
    uint32_t kept_lines = 0;
    const bool lines_read = GetLineNumber(kept_lines) == 0;
    SetLineNumber(s, kCalibrationLines);
    if (v.resends_motor_speed) PTW5_SetMotorSpeed(s.motor_speed, s);

    std::array<AdcGroup, 2> saved{};
    int status = TOLMARIX_OK;
    for (int side = 0; side < 2 && status == TOLMARIX_OK; ++side) {
        // Side 0 is read even when only side 1 is selected, so its failure stops the calibration
        // in that case too.
        if (side == 1 && !run.selected(1)) break;
        AdcGroup& g = saved[static_cast<size_t>(side)];
        if (GetAdcParam(s, side, g.gain, g.offset, g.bright, g.contrast) != 0)
            status = TOLMARIX_DEVICE_ERROR;
    }
    // If a saved group could not be read the search is not started, so no trial values exist that
    // would need undoing.
    if (status == TOLMARIX_OK) {
        // Edges from an earlier calibration must not enter the checks of this one; within the
        // search they are kept from trial to trial.
        s.calibration_edges = {};
        status = Search(run);
        // After a success the new values stay in place; otherwise the selected sides get back the
        // groups read above.
        if (status != TOLMARIX_OK)
            for (int side = 0; side < 2; ++side) {
                if (!run.selected(side)) continue;
                const AdcGroup& g = saved[static_cast<size_t>(side)];
                SetAdcParam(s, side, g.gain, g.offset, g.bright, g.contrast);
            }
    }

    Close(run, direction, eject);
    // Only what was read is put back.
    if (lines_read) SetLineNumber(s, kept_lines);
    if (bits_read) SetPixelDataSize(s, kept_bits);
    // Cleared on success and failure alike; the returns further up happen before the flag is set.
    s.calibrating = false;
    return status;
}

int PTW5_CalibrationScan(Ptw5State& s, CalibrationImages& images, uint32_t kind) {
    if (g_scannerOn != 1) return TOLMARIX_DEVICE_ERROR;
    // Any other kind succeeds with nothing sent and the images left untouched.
    if (kind != kTwoSidedScan && kind != kFrontScan) return TOLMARIX_OK;
    // The storage first, so that a scan the host cannot take in is never begun.
    const int32_t lines = s.line_number;
    TransferBuffer buffer;
    if (!images.prepare(s.scan_width, lines) ||
        !AllocateEightBit(buffer, s, kind == kTwoSidedScan ? 2 : 1))
        return TOLMARIX_DEVICE_ERROR;
    uint16_t reply = 0;  // the device's line count, not used
    if (Cmd2_StartCalibrationScan(1, reply) != 1) return TOLMARIX_DEVICE_ERROR;
    // The line count serves as both the expected lines and the capacity, so the images prepared
    // above hold all the lines asked for.
    if (kind == kTwoSidedScan)
        return PTW5_ReadDuplexBlocks(buffer, images.side[0], images.side[1], lines, lines);
    // While a calibration runs the one-sided reader hands its lines over as they came.
    const RowOrder order = s.calibrating ? RowOrder::AsSent : RowOrder::Mirrored;
    return PTW5_ReadScanBlocks(buffer, images.side[0], lines, lines, order);
}

int PTW5_WriteUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t selector) {
    // Selector 0 picks the first set and any other value the second.
    const auto write = selector == 0 ? Cmd2_WriteUserSensitivity0 : Cmd2_WriteUserSensitivity1;
    return StatusOf(write(a, b, c, d));
}

int PTW5_ReadIrSensorStatus(uint32_t& word) {
    // Cleared first, so the caller finds 0 and not an old value when the read fails.
    word = 0;
    uint32_t byte = 0;
    if (Cmd2_ReadIrSensorStatus(byte) != 1) return TOLMARIX_DEVICE_ERROR;
    word = byte & kSensorBits;
    return TOLMARIX_OK;
}

// Sheet mode requires a reported sheet, starts the adjustment and checks its result; other modes
// just start it. In sheet mode, and after any failure, the sensitivity value is written at the
// end. `word` is not touched when the sheet test or the adjustment request fails.
int PTW5_SensitivityCalibration(const Ptw5State& s, uint32_t value, uint32_t mode,
                                uint32_t& word) {
    PlatformSleepMs(kSettlePauseMs);
    int result = TOLMARIX_OK;
    if (mode == kSheetMode) {
        uint32_t status = 0;
        if (GetStatus(s, status) != TOLMARIX_OK)
            result = TOLMARIX_DEVICE_ERROR;
        else if ((status & kReportedSheet) == 0)
            result = TOLMARIX_NO_SHEET;
    }
    if (result == TOLMARIX_OK) {
        if (Cmd2_IrSensorCalibration(value, mode) != 1) {
            result = TOLMARIX_DEVICE_ERROR;
        } else if (mode != kSheetMode) {
            // Outside sheet mode a started adjustment is the whole job: this return skips the
            // check and the two writes at the end.
            word = 0;
            return TOLMARIX_OK;
        } else {
            result = AdjustAndCheck(value, word);
        }
    }
    // Reached with good and bad results alike, so the low byte of `value` is written even when the
    // adjustment failed. The earlier result is returned, not that of these writes.
    const auto v = static_cast<uint8_t>(value);
    Cmd2_WriteUseSensitivity(v);
    Cmd2_WriteSensitivity(v);
    return result;
}

// The PTW5's entries.

// VQ_CalibrationNew reaches this entry for the A6 too: it calibrates the scanner connected with
// the PTW5's state and tables, which only a PTW5 open gives a firmware class; until then it
// answers 7 (6 or 15 first, as for any scanner) with nothing sent.
int PTW5_VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject) {
    return Calibrate(g_ptw5, kPtw5Calibration, sides, direction, eject);
}

// With kNoDirection no sheet is fed before the search or moved out after it, so the eject argument
// has no effect here.
int PTW5_VQ_Calibration() { return PTW5_VQ_CalibrationNew(0, kNoDirection, 1); }

}  // namespace tolmarix::ptw5
