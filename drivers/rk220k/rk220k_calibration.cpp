// The RK220K's colour calibration on a white sheet in the feeder (side 0 only): under each LED
// colour alone, the lowest gain at which each ADC channel's segment of the sensor saturates, then
// the offset at which it stays saturated; the three values each channel got are balanced into one,
// checked for uniformity on a last scan with all LEDs lit, and stored in the device. Every ADC
// write goes through the driver's ADC setter, which stores the device's defaults with it.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk220k/colour_balance.h"
#include "drivers/rk220k/colour_calibration_checks.h"
#include "drivers/rk220k/colour_image_settings.h"
#include "drivers/rk220k/rk220k_calibration_scan.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_open.h"
#include "drivers/rk220k/rk220k_settings.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/rk220k_status.h"

namespace tolmarix::rk220k {
namespace {

constexpr uint8_t kFront = 0;
constexpr uint32_t kCalibrationBits = 24;
constexpr uint32_t kCalibrationLines = 32;
constexpr uint8_t kAllColours = 0;       // scan colour mode of every calibration scan
constexpr uint32_t kSearchDirection = 1;  // motor direction of the searches and after
constexpr uint32_t kCheckDirection = 0;
constexpr uint32_t kFeedSheet = 3;        // request 0xC2 before the searches
constexpr uint32_t kAfterRed = 7;         // ... after the red offsets
constexpr uint32_t kAfterGreen = 8;       // ... after the green offsets
constexpr uint32_t kFeedMs = 100;
constexpr uint32_t kCheckFeedCount = 30;
constexpr uint32_t kCheckFeedMs = 250;
constexpr uint32_t kEndMs = 500;
constexpr int kLastGain = 62;
constexpr int kGainStep = 2;
constexpr int64_t kEdgesMoved = 5;

// Offsets tried: 0 up to 124, then 255 down to 131, in steps of 4.
constexpr std::array<uint8_t, 64> kOffsetTrials = [] {
    std::array<uint8_t, 64> trials{};
    for (size_t i = 0; i < 32; ++i) {
        trials[i] = static_cast<uint8_t>(4 * i);
        trials[32 + i] = static_cast<uint8_t>(255 - 4 * i);
    }
    return trials;
}();

// A search that ran out of values; any other answer of a search is a status code.
constexpr int kRanOut = -1;

using Groups = std::array<AdcGroup, kChannels>;
using Flags = std::array<bool, kChannels>;
using Levels = std::array<uint8_t, kChannels>;

bool AllDone(const Flags& done) {
    return std::all_of(done.begin(), done.end(), [](bool d) { return d; });
}

int WriteGroup(uint8_t channel, const AdcGroup& g) {
    return RK220K_VQ_SetColorAdcParam(channel, kFront, g.gain, g.offset, g.bright, g.contrast);
}

// Every channel is written whatever the others answered; 0 when all three went through.
int WriteGroups(const Groups& groups) {
    int result = TOLMARIX_OK;
    for (uint8_t ch = 0; ch < kChannels; ++ch)
        if (WriteGroup(ch, groups[ch]) != TOLMARIX_OK) result = TOLMARIX_DEVICE_ERROR;
    return result;
}

void LightLeds(const Levels& levels) {
    for (uint8_t ch = 0; ch < kChannels; ++ch) RK220K_VQ_SetColorLedBright(ch, kFront, levels[ch]);
}

// A failed read counts as no sheet.
bool SheetPresent() {
    uint32_t sensors = 0;
    return RK220K_ReadPaperSensors(&sensors) == TOLMARIX_OK && sensors != 0;
}

int64_t Distance(uint32_t a, uint32_t b) {
    return std::abs(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

// The working values of one calibration.
struct Calibration {
    const CalibrationValues& values;
    int dpi;
    SensorEdges& edges;
    Groups current;
    Flags gain_done{};
    Flags offset_done{};
    std::array<Levels, kChannels> gains{};    // [LED colour][channel]
    std::array<Levels, kChannels> offsets{};  // [LED colour][channel]
};

// One trial of a search: the sheet must still be in place; each channel not done takes the trial
// value (`set`) and is written; one scan; `judge` looks at each channel not done.
template <class Set, class Judge>
int Trial(Calibration& c, const Flags& done, Set set, Judge judge) {
    if (!SheetPresent() || RK220K_ReportedStatusBit3() == 1) return TOLMARIX_NO_SHEET;
    for (uint8_t ch = 0; ch < kChannels; ++ch) {
        if (done[ch]) continue;
        set(c.current[ch]);
        if (WriteGroup(ch, c.current[ch]) != TOLMARIX_OK) return TOLMARIX_CALIBRATION_SEARCH;
    }
    CalibrationImage image;
    if (RK220K_ScanCalibrationImage(image, kCalibrationFrontScan) != TOLMARIX_OK)
        return TOLMARIX_CALIBRATION_SEARCH;
    for (uint8_t ch = 0; ch < kChannels; ++ch)
        if (!done[ch]) judge(ch, image.front);
    RK220K_FreeImageData(image);
    return TOLMARIX_OK;
}

// Gains 0 to 62 in steps of 2 under LED `colour`. A channel keeps the gain at which its segment
// first reached the partial share once it reaches the full share.
int GainSearch(Calibration& c, uint8_t colour) {
    Levels partial{};
    Flags marked{};
    const auto judge = [&](uint8_t ch, const ScanImage& image) {
        const int r = RK220K_CheckSaturation(image, c.edges, kFront, ch, colour, kGainPhase, c.dpi,
                                             c.values);
        if (r == 1 && !marked[ch]) {
            partial[ch] = c.current[ch].gain;
            marked[ch] = true;
        }
        if (r == 2) {
            if (c.values.full_marks_partial && !marked[ch]) partial[ch] = c.current[ch].gain;
            c.current[ch].gain = partial[ch];
            c.gain_done[ch] = true;
        }
    };
    for (int g = 0; g <= kLastGain && !AllDone(c.gain_done); g += kGainStep) {
        const auto set = [g](AdcGroup& group) { group.gain = static_cast<uint8_t>(g); };
        if (const int st = Trial(c, c.gain_done, set, judge); st != TOLMARIX_OK) return st;
    }
    if (!AllDone(c.gain_done)) return kRanOut;
    for (size_t ch = 0; ch < kChannels; ++ch) c.gains[colour][ch] = c.current[ch].gain;
    if (colour != kBlue) c.gain_done = {};
    return TOLMARIX_OK;
}

// The offsets of kOffsetTrials under LED `colour`, with the gains found; a channel keeps the
// first offset at which its segment reaches the offset share. After red and green the sheet is
// fed on and the offsets start again from 0.
int OffsetSearch(Calibration& c, uint8_t colour) {
    const auto judge = [&](uint8_t ch, const ScanImage& image) {
        if (RK220K_CheckSaturation(image, c.edges, kFront, ch, colour, kOffsetPhase, c.dpi,
                                   c.values) != 0)
            c.offset_done[ch] = true;
    };
    for (const uint8_t o : kOffsetTrials) {
        if (AllDone(c.offset_done)) break;
        const auto set = [o](AdcGroup& group) { group.offset = o; };
        if (const int st = Trial(c, c.offset_done, set, judge); st != TOLMARIX_OK) return st;
    }
    if (!AllDone(c.offset_done)) return kRanOut;
    for (size_t ch = 0; ch < kChannels; ++ch) c.offsets[colour][ch] = c.current[ch].offset;
    if (colour != kBlue) {
        Cmd1_PreparePaper(colour == kRed ? kAfterRed : kAfterGreen);
        PlatformSleepMs(kFeedMs);
        for (AdcGroup& group : c.current) group.offset = 0;
        c.offset_done = {};
    }
    return TOLMARIX_OK;
}

// A search ran out of values under LED `colour`: one scan at gain 0 (and offset 0 when the
// offsets ran out) tells whether the lit area's outer edges moved (17) or not (14).
int SearchFailure(Calibration& c, uint8_t colour, bool offsets_ran_out) {
    const uint32_t left = c.edges.left[0];
    const uint32_t right = c.edges.right[2];
    c.edges = {};
    for (AdcGroup& group : c.current) {
        group.gain = 0;
        if (offsets_ran_out) group.offset = 0;
    }
    WriteGroups(c.current);
    CalibrationImage image;
    if (RK220K_ScanCalibrationImage(image, kCalibrationFrontScan) != TOLMARIX_OK)
        return TOLMARIX_CALIBRATION_SEARCH;
    for (uint32_t s = 0; s < kChannels; ++s)
        RK220K_FindSensorEdges(image.front, c.edges, s, colour, c.dpi, c.values.edge_threshold);
    RK220K_FreeImageData(image);
    const bool moved = Distance(c.edges.left[0], left) >= kEdgesMoved ||
                       Distance(c.edges.right[2], right) >= kEdgesMoved;
    return moved ? TOLMARIX_EDGES_MOVED : TOLMARIX_CALIBRATION_VALUE;
}

// From the sheet feed to the end of the searches.
int Search(Calibration& c) {
    RK220K_VQ_SetMotorDir(kSearchDirection);
    Cmd1_PreparePaper(kFeedSheet);
    PlatformSleepMs(kFeedMs);
    if (!SheetPresent()) return TOLMARIX_NO_SHEET;
    RK220K_VQ_SetScanColor(kAllColours);
    LightLeds(c.values.lit);
    WriteGroups(c.current);
    {
        // At the start values a white sheet reads dark; a bright image is no sheet.
        CalibrationImage image;
        if (RK220K_ScanCalibrationImage(image, kCalibrationFrontScan) != TOLMARIX_OK)
            return TOLMARIX_CALIBRATION_SEARCH;
        if (RK220K_CheckSheetBrightness(image.front) == 1) return TOLMARIX_NO_SHEET;
    }
    for (uint8_t colour = kRed; colour <= kBlue; ++colour) {
        Levels only{};
        only[colour] = c.values.lit[colour];
        LightLeds(only);
        int st = GainSearch(c, colour);
        if (st == kRanOut) return SearchFailure(c, colour, false);
        if (st != TOLMARIX_OK) return st;
        st = OffsetSearch(c, colour);
        if (st == kRanOut) return SearchFailure(c, colour, true);
        if (st != TOLMARIX_OK) return st;
    }
    return TOLMARIX_OK;
}

// The balanced gains lowered by the segments' uniformity shares: by a tenth of the share, less a
// tenth of the mean gain where the share's tenth is at least that.
void CorrectGains(Groups& groups, const Levels& shares) {
    const int mean = (groups[0].gain + groups[1].gain + groups[2].gain) / 3;
    const auto m = static_cast<int>(std::trunc(mean * 0.1));
    for (size_t ch = 0; ch < kChannels; ++ch) {
        auto d = static_cast<int>(std::trunc(shares[ch] * 0.1));
        if (d >= m) d -= m;
        uint8_t& gain = groups[ch].gain;
        if (gain >= d) gain = static_cast<uint8_t>(gain - d + 1);
    }
}

// The nine values balanced into three, checked on a scan with every LED lit, and stored.
int CheckAndStore(Calibration& c, const Groups& saved) {
    Groups balanced = c.current;
    for (size_t ch = 0; ch < kChannels; ++ch) {
        balanced[ch].gain = ColourBalance(c.gains[kRed][ch], c.gains[kGreen][ch], c.gains[kBlue][ch]);
        balanced[ch].offset =
            ColourBalance(c.offsets[kRed][ch], c.offsets[kGreen][ch], c.offsets[kBlue][ch]);
    }
    uint32_t speed = 0;
    RK220K_GetScanMotorSpeed(&speed);
    RK220K_VQ_SetMotorDir(kCheckDirection);
    RK220K_MotorGo(kCheckFeedCount);
    PlatformSleepMs(kCheckFeedMs);
    RK220K_VQ_SetScanColor(kAllColours);
    LightLeds(c.values.lit);
    Rk220kState& s = g_rk220k;
    // The check judges the balanced values only when the device took them and the scan came.
    bool uniform = false;
    if (WriteGroups(balanced) == TOLMARIX_OK) {
        CalibrationImage image;
        uniform = RK220K_ScanCalibrationImage(image, kCalibrationFrontScan) == TOLMARIX_OK &&
                  RK220K_CheckUniformity(image.front, c.edges, s.uniformity_shares, c.dpi,
                                         c.values.uniformity_margin) == TOLMARIX_OK;
    }
    if (!uniform) WriteGroups(saved);
    RK220K_VQ_SetMotorDir(kSearchDirection);
    RK220K_SetScanMotorSpeed(speed);
    if (!uniform) return TOLMARIX_CALIBRATION_SEARCH;

    if (c.values.corrects_gains) CorrectGains(balanced, s.uniformity_shares);
    // A calibration the device did not take and store is no success.
    if (WriteGroups(balanced) != TOLMARIX_OK || Cmd1_SaveCalibration() != 1 ||
        Cmd1_SaveDefaultSetting() != 1) {
        WriteGroups(saved);
        return TOLMARIX_DEVICE_ERROR;
    }
    s.calibrating = 0;
    return TOLMARIX_OK;
}

}  // namespace

int RK220K_VQ_Calibration(uint32_t /*argument*/) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    Rk220kState& s = g_rk220k;
    s.calibrating = 1;
    if (!SheetPresent()) {
        s.calibrating = 0;
        return TOLMARIX_DEVICE_ERROR;
    }
    // Only what could be read is put back at the end.
    uint32_t bits = 0;
    const bool bits_saved = RK220K_VQ_GetPixelDataSize(&bits) == TOLMARIX_OK;
    RK220K_VQ_SetPixelDataSize(kCalibrationBits);
    uint32_t lines = 0;
    const bool lines_saved = RK220K_VQ_GetLineNumber(&lines) == TOLMARIX_OK;
    RK220K_VQ_SetLineNumber(kCalibrationLines);

    // Without the values to write back on failure the calibration does not start.
    Groups saved{};
    bool adc_saved = true;
    for (uint8_t ch = 0; ch < kChannels && adc_saved; ++ch) {
        AdcGroup& g = saved[ch];
        adc_saved = RK220K_VQ_GetColorAdcParam(ch, kFront, &g.gain, &g.offset, &g.bright,
                                               &g.contrast) == TOLMARIX_OK;
    }
    const CalibrationValues& values = CalibrationValuesFor(s.firmware_word);
    int result = TOLMARIX_DEVICE_ERROR;
    if (adc_saved) {
        s.sensor_edges = {};
        Calibration c{values, g_imageDpi, s.sensor_edges, {values.start, values.start, values.start}};
        result = Search(c);
        if (result != TOLMARIX_OK)
            WriteGroups(saved);
        else
            result = CheckAndStore(c, saved);
    }

    if (SheetPresent()) RK220K_VQ_Eject(0);
    PlatformSleepMs(kEndMs);
    if (lines_saved) RK220K_VQ_SetLineNumber(lines);
    if (bits_saved) RK220K_VQ_SetPixelDataSize(bits);
    LightLeds(values.leds_after);
    s.calibrating = 0;
    if (lines_saved) RK220K_VQ_SetLineNumber(lines);
    return result;
}

}  // namespace tolmarix::rk220k
