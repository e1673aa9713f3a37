#include "drivers/ptw5/ptw5_calibration.h"

#include <array>
#include <cstring>
#include <memory>

#include "api/connection_state.h"
#include "api/sleep.h"
#include "device/command_set2.h"
#include "drivers/ptw5/ptw5_calibration_checks.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_scan.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_sheet.h"
#include "drivers/ptw5/ptw5_status.h"
#include "drivers/rk220/offset_search.h"
#include "drivers/rk220/rk220_calibration.h"
#include "drivers/rk220/working_storage.h"

namespace tolmarix::ptw5 {
namespace {

constexpr uint32_t kCalibrationLines = 32;
constexpr int32_t kCalibrationBits = 8;
constexpr uint8_t kGainTrials = 64;
constexpr uint8_t kWorkingContrast = 120;
constexpr uint32_t kPreparePauseMs = 30;
constexpr uint32_t kModePauseMs = 100;
constexpr uint32_t kStorePauseMs = 300;
constexpr uint32_t kStatusReady = 1;  // reported status bit 0
constexpr int kNextTrial = -1;        // a trial that found not every selected side yet

struct AdcGroup {
    uint8_t gain = 0;
    uint8_t offset = 0;
    uint8_t bright = 0;
    uint8_t contrast = kWorkingContrast;
};

enum class Stage { Gain, Offset };

// One calibration run: its selection, working values, found flags and scan buffers.
struct Run {
    Ptw5State& s;
    uint32_t sides;
    std::array<AdcGroup, 2> working{};
    std::array<std::array<bool, 2>, 2> found{};  // [stage][side]
    bool sheet = false;                          // the last sheet test that answered
    TransferBuffer transfer;
    std::unique_ptr<uint8_t[]> pixels;  // both sides' images, one after the other
    std::array<ScanImage, 2> images{};

    bool selected(int side) const { return (sides >> side & 1) != 0; }
    bool tested() const { return sides >= 1 && sides <= 3; }
    bool& found_at(Stage stage, int side) { return found[stage == Stage::Gain ? 0 : 1][side]; }
};

// Request 0x51: a failed read leaves the previous answer in force.
bool SheetPresent(Run& run) {
    uint32_t word = 0;
    if (ReadPaperPresent(word) == 0) run.sheet = word != 0;
    return run.sheet;
}

// A failed status read counts as bit 0 clear.
bool StatusReady(const Ptw5State& s) {
    uint32_t word = 0;
    return GetStatus(s, word) == 0 && (word & kStatusReady) != 0;
}

bool AllocateScan(Run& run) {
    const int32_t width = run.s.scan_width;
    const int32_t lines = run.s.line_number;
    run.transfer.geometry = BandGeometryOf(width, 0);
    run.transfer.bytes = TransferBytes(run.transfer.geometry, 2);
    run.transfer.data = rk220::AllocateWorkingStorage(run.transfer.bytes);
    run.pixels = rk220::AllocateWorkingStorage(size_t{2} * width * lines);
    return run.transfer.data != nullptr && run.pixels != nullptr;
}

// Request 0x85 in its calibration form, then both sides of one transfer stream into the images:
// the front mirrored as the reader delivers it. 0, or 4 when the request failed or no transfer
// arrived.
int CalibrationScan(Run& run) {
    uint16_t reply = 0;
    if (Cmd2_StartCalibrationScan(1, reply) != 1) return TOLMARIX_DEVICE_ERROR;
    const int32_t width = run.s.scan_width;
    const int32_t lines = run.s.line_number;
    const size_t side_bytes = static_cast<size_t>(width) * lines;
    std::memset(run.pixels.get(), 0, 2 * side_bytes);
    for (size_t i = 0; i < 2; ++i)
        run.images[i] = {width, lines, kCalibrationBits, run.pixels.get() + i * side_bytes};
    return PTW5_ReadDuplexBlocks(run.transfer, run.images[0], run.images[1], lines, lines);
}

int WriteTrial(int side, const AdcGroup& g) {
    return side == 0 ? rk220::RK220_WriteAdcParam0(g.gain, g.offset, g.bright, g.contrast)
                     : rk220::RK220_WriteAdcParam1(g.gain, g.offset, g.bright, g.contrast);
}

// One trial of a stage at `value`: 0 when every selected side has passed the stage's test,
// kNextTrial when not, or the failure code.
int Trial(Run& run, Stage stage, uint8_t value) {
    if (!SheetPresent(run)) return kNoSheet;
    for (int side = 0; side < 2; ++side) {
        if (!run.selected(side) || run.found_at(stage, side)) continue;
        (stage == Stage::Gain ? run.working[side].gain : run.working[side].offset) = value;
        if (WriteTrial(side, run.working[side]) != 0) return TOLMARIX_DEVICE_ERROR;
    }
    if (CalibrationScan(run) != 0) return TOLMARIX_DEVICE_ERROR;
    if (!run.tested()) return kNextTrial;
    bool all = true;
    for (int side = 0; side < 2; ++side) {
        if (!run.selected(side) || run.found_at(stage, side)) continue;
        auto& edges = run.s.calibration_edges.side[static_cast<size_t>(side)];
        const ScanImage& image = run.images[static_cast<size_t>(side)];
        const int pass = stage == Stage::Gain ? CalibCheckGain(image, edges)
                                              : CalibCheckWhite(image, edges);
        run.found_at(stage, side) = pass != 0;
        all = all && pass != 0;
    }
    return all ? TOLMARIX_OK : kNextTrial;
}

// The search proper, from the first status test to the values written (steps that may fail
// after the saved groups were read).
int Search(Run& run, const ScanModeSet& modes) {
    ApplyScanModeTable(run.s, modes, 0);
    SleepMs(kModePauseMs);
    if (!StatusReady(run.s)) return kNoSheet;
    if (!AllocateScan(run)) return TOLMARIX_DEVICE_ERROR;

    int outcome = kNextTrial;
    for (int g = 0; g < kGainTrials && outcome == kNextTrial; ++g)
        outcome = Trial(run, Stage::Gain, static_cast<uint8_t>(g));
    if (outcome == kNextTrial) return kNoGain;
    if (outcome != TOLMARIX_OK) return outcome;

    outcome = kNextTrial;
    for (const rk220::OffsetPhase& phase : rk220::OffsetPhases(rk220::OffsetSearch::Fine))
        for (int i = 0; i < phase.count && outcome == kNextTrial; ++i)
            outcome = Trial(run, Stage::Offset, phase.value(i));
    if (outcome == kNextTrial) return kNoOffset;
    if (outcome != TOLMARIX_OK) return outcome;

    if (!StatusReady(run.s)) return kNoSheet;
    for (int side = 0; side < 2; ++side) {
        if (!run.selected(side)) continue;
        const AdcGroup& g = run.working[static_cast<size_t>(side)];
        SetAdcParam(run.s, side, g.gain, g.offset, g.bright, g.contrast);
    }
    SleepMs(kStorePauseMs);
    return TOLMARIX_OK;
}

}  // namespace

int Calibrate(Ptw5State& s, const ScanModeSet& modes, uint32_t sides, uint32_t direction,
              uint32_t eject) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning == 1) return TOLMARIX_MOTOR_RUNNING;
    if (s.firmware_class != 2 && s.firmware_class != 3) return TOLMARIX_NOT_SUPPORTED;

    if (direction != kNoDirection) {
        SetMotorDir(s, direction);
        Cmd2_PreparePaper();
        SleepMs(kPreparePauseMs);
    }
    PTW5_SetMotorSpeed(static_cast<uint16_t>(s.default_motor_speed), s);
    SetUseHold(s, g_useHold);

    Run run{s, sides};
    // A sheet test that cannot be read counts as no sheet.
    if (!SheetPresent(run)) return kNoSheet;

    s.calibrating = true;
    int32_t kept_bits = kCalibrationBits;
    const bool bits_read = GetPixelDataSize(s, kept_bits) == 0;
    SetPixelDataSize(s, kCalibrationBits);
    uint32_t kept_lines = 0;
    const bool lines_read = GetLineNumber(kept_lines) == 0;
    SetLineNumber(s, kCalibrationLines);

    std::array<AdcGroup, 2> saved{};
    int status = TOLMARIX_OK;
    for (int side = 0; side < 2 && status == TOLMARIX_OK; ++side) {
        if (side == 1 && !run.selected(1)) break;
        AdcGroup& g = saved[static_cast<size_t>(side)];
        if (GetAdcParam(s, side, g.gain, g.offset, g.bright, g.contrast) != 0)
            status = TOLMARIX_DEVICE_ERROR;
    }
    if (status == TOLMARIX_OK) {
        s.calibration_edges = {};
        status = Search(run, modes);
        if (status != TOLMARIX_OK)
            for (int side = 0; side < 2; ++side) {
                if (!run.selected(side)) continue;
                const AdcGroup& g = saved[static_cast<size_t>(side)];
                SetAdcParam(s, side, g.gain, g.offset, g.bright, g.contrast);
            }
    }

    if (SheetPresent(run) && direction != kNoDirection) EjectSheet(eject != 0 ? 0 : 1);
    // Only what was read is put back.
    if (lines_read) SetLineNumber(s, kept_lines);
    if (bits_read) SetPixelDataSize(s, kept_bits);
    s.calibrating = false;
    return status;
}

}  // namespace tolmarix::ptw5
