#include "drivers/rk350/rk350_calibration.h"

#include <array>
#include <cstring>

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_calibration_checks.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_image_reader.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/rk350/rk350_status.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint32_t kLastCaptureMode = 2;
constexpr uint32_t kNotReadyBit = 1u << 3;  // reported: the device's bit 3 clear
constexpr uint32_t kEightBits = 0;  // the pixel data size both variants take as 8 bits
constexpr uint8_t kCalibrationLed = 255;
constexpr uint8_t kCalibrationDirection = 1;
constexpr uint8_t kCalibrationAdcSpeed = 1;
constexpr uint32_t kPrepareMs = 100;
constexpr uint32_t kCloseMs = 500;
constexpr int kLastGain = 63;
constexpr int kLastOffset = 126;
constexpr int kFirstFallbackOffset = 255;
constexpr int kLastFallbackOffset = 129;
// What a fallback pass at offset o keeps, by segment: o, o - 20, o - 10.
constexpr std::array<int, kSegments> kFallbackCorrection{0, -20, -10};

int DeviceSetOf(int segment) { return kSegments - 1 - segment; }

// The calibration's sheet test: a sheet while any paper sensor is set. A failed read leaves the
// last answer in force; before the first one there is no sheet.
struct SheetTest {
    bool present = false;
    bool read_failed = false;

    bool operator()() {
        uint32_t sensors = 0;
        read_failed = RK350_ReadPaperSensors(&sensors) != TOLMARIX_OK;
        if (!read_failed) present = sensors != 0;
        return present;
    }
};

enum class Step { Failed, Searching, AllFound };

// The searches over the three segments' trial sets.
class Search {
public:
    Search(const Variant& v, Rk350State& s, SheetTest& sheet) : v_(v), s_(s), sheet_(sheet) {
        trial_.fill({0, 0, kCalibrationBright, kCalibrationContrast});
    }

    // Gain g for each segment whose gain is not found: 1 while searching on, the gain of a
    // segment that passed kept.
    Step gain(int g) {
        return step([&](int k) { return with_gain(k, g); },
                    [&](const ScanImage& image, int k) {
                        return RK350_CheckGainSaturated(image, 0, static_cast<uint8_t>(k),
                                                        g_imageDpi, s_.calibration) == 1;
                    },
                    [](int) {});
    }

    void start_offsets() {
        for (AdcGroup& t : trial_) t.offset = 0;
        found_.fill(false);
    }

    // Offset o with the gain found; in the fallback with gain 0, a pass keeping the segment's
    // correction of o.
    Step offset(int o, bool fallback) {
        return step(
            [&](int k) {
                trial_[static_cast<size_t>(k)].offset = static_cast<uint8_t>(o);
                AdcGroup sent = trial_[static_cast<size_t>(k)];
                if (fallback) sent.gain = 0;
                return sent;
            },
            [&](const ScanImage& image, int k) {
                return RK350_CheckOffsetSaturated(image, 0, static_cast<uint8_t>(k),
                                                  s_.calibration) == 1;
            },
            [&](int k) {
                if (fallback)
                    trial_[static_cast<size_t>(k)].offset =
                        static_cast<uint8_t>(o + kFallbackCorrection[static_cast<size_t>(k)]);
            });
    }

    // The sets found, segment 0's into set 2 first.
    const AdcGroup& found(int segment) const { return trial_[static_cast<size_t>(segment)]; }

private:
    AdcGroup with_gain(int k, int g) {
        trial_[static_cast<size_t>(k)].gain = static_cast<uint8_t>(g);
        return trial_[static_cast<size_t>(k)];
    }

    // One trial: the sheet and the scanner's readiness; each unfound segment's set; one
    // calibration image, which each unfound segment's test judges.
    template <class Send, class Test, class Pass>
    Step step(Send send, Test test, Pass pass) {
        const bool present = sheet_();
        const bool not_ready = RK350_ReadSensorBit3(v_, s_) == 1;
        if (!present || not_ready) return Step::Failed;
        for (int k = 0; k < kSegments; ++k) {
            // A trial the device did not take would be judged on another set's image.
            if (!found_[static_cast<size_t>(k)] &&
                RK350_SetAdcChannel(DeviceSetOf(k), send(k), s_) != TOLMARIX_OK)
                return Step::Failed;
        }
        if (sheet_.read_failed) return Step::Failed;
        CalibrationImage image;
        if (RK350_CaptureCalibrationImage(image, 0, v_, s_) != TOLMARIX_OK) return Step::Failed;
        bool all = true;
        for (int k = 0; k < kSegments; ++k) {
            bool& found = found_[static_cast<size_t>(k)];
            if (!found && test(image.record, k)) {
                found = true;
                pass(k);
            }
            all = all && found;
        }
        return all ? Step::AllFound : Step::Searching;
    }

    const Variant& v_;
    Rk350State& s_;
    SheetTest& sheet_;
    std::array<AdcGroup, kSegments> trial_{};  // by segment
    std::array<bool, kSegments> found_{};
};

// What the calibration changed besides the sets, to put back after a failure: the LED
// brightness and motor direction as the driver last wrote them, the ADC configuration as read.
struct ChangedSettings {
    uint8_t led = 0;
    uint8_t direction = 0;
    bool direction_set = false;
    AdcConfig config;
    bool config_set = false;

    void put_back(Rk350State& s) const {
        if (config_set && config.speed != kCalibrationAdcSpeed) SetAdcConfig(config, s);
        if (direction_set && direction != kCalibrationDirection)
            RK350_SetMotorDir(direction, s);
        if (led != kCalibrationLed) RK350_SetLedBright(led, s);
    }
};

// The steps between the scan settings and the closing steps.
int SearchAndStore(const Variant& v, Rk350State& s, SheetTest& sheet, ChangedSettings& changed) {
    std::array<AdcGroup, kSegments> saved{};  // by device set
    for (int set = 0; set < kSegments; ++set) {
        if (GetAdcSet(set, saved[static_cast<size_t>(set)], s) != TOLMARIX_OK) {
            changed.put_back(s);
            return TOLMARIX_DEVICE_ERROR;
        }
    }
    const auto fail = [&] {
        for (int set = 0; set < kSegments; ++set) SetAdcSet(set, saved[static_cast<size_t>(set)], s);
        changed.put_back(s);
        return TOLMARIX_DEVICE_ERROR;
    };

    s.calibration = {};
    Search search(v, s, sheet);
    changed.direction = s.motor_dir;
    changed.direction_set = true;
    RK350_SetMotorDir(kCalibrationDirection, s);
    Cmd1_PreparePaper(0);
    PlatformSleepMs(kPrepareMs);
    if (!sheet()) return fail();
    if (GetAdcConfig(changed.config, s) == TOLMARIX_OK) {
        changed.config_set = true;
        AdcConfig calibrating = changed.config;
        calibrating.speed = kCalibrationAdcSpeed;
        SetAdcConfig(calibrating, s);
    }

    Step r = Step::Searching;
    for (int g = 0; g <= kLastGain && r == Step::Searching; ++g) r = search.gain(g);
    if (r != Step::AllFound) return fail();

    search.start_offsets();
    r = Step::Searching;
    for (int o = 0; o <= kLastOffset && r == Step::Searching; ++o) r = search.offset(o, false);
    for (int o = kFirstFallbackOffset; o >= kLastFallbackOffset && r == Step::Searching; --o)
        r = search.offset(o, true);
    // A segment that never read white has no offset to store.
    if (r != Step::AllFound) return fail();

    bool stored = true;
    for (int k = 0; k < kSegments; ++k)
        stored = SetAdcSet(DeviceSetOf(k), search.found(k), s) == TOLMARIX_OK && stored;
    stored = Cmd1_SaveCalibration() == 1 && stored;
    stored = Cmd1_SaveDefaultSetting() == 1 && stored;
    return stored ? TOLMARIX_OK : fail();
}

}  // namespace

uint32_t CalibrationLines(int dpi) { return dpi == 100 ? 128 : dpi == 200 ? 64 : 32; }

int RK350_CaptureCalibrationImage(CalibrationImage& image, uint32_t mode, const Variant& v,
                                  Rk350State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (mode > kLastCaptureMode) return TOLMARIX_OK;
    const int32_t width = s.scan_width;
    const int32_t lines = s.line_number;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(lines);
    image.data = shared::AllocateWorkingStorage(bytes);
    MarkerRead read;
    // The checks take columns at the resolution's width: the image is never cropped.
    if (!image.data || !PrepareMarkerRead(read, width, lines, lines, 0, v, s))
        return TOLMARIX_DEVICE_ERROR;
    read.crop = false;
    std::memset(image.data.get(), 0, bytes);
    uint16_t scan_length = 0;  // read and not used
    if (Cmd1_StartCalibrationScan(static_cast<uint8_t>(mode), scan_length) != 1)
        return TOLMARIX_DEVICE_ERROR;
    ScanImage record{width, lines, 0, image.data.get()};
    if (ReadPreparedImage(read, record) != 1) return TOLMARIX_DEVICE_ERROR;
    image.record = record;
    return TOLMARIX_OK;
}

int RK350_ReadSensorBit3(const Variant& v, const Rk350State& s) {
    uint32_t word = 0;
    return GetStatus(&word, v, s) == TOLMARIX_OK && (word & kNotReadyBit) != 0 ? 1 : 0;
}

int RK350_SetAdcChannel(int set, const AdcGroup& values, Rk350State& s) {
    return SetAdcSet(set, values, s);
}

int Calibrate(const Variant& v, Rk350State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    SheetTest sheet;
    if (!sheet()) return TOLMARIX_DEVICE_ERROR;

    uint32_t saved_size = 0;
    GetPixelDataSize(&saved_size, v, s);
    SetPixelDataSize(kEightBits, v, s);
    uint32_t saved_lines = s.line_number;  // what goes back when the device's cannot be read
    RK350_GetLineNumber(&saved_lines, s);
    RK350_SetLineNumber(CalibrationLines(g_imageDpi), s);
    ChangedSettings changed;
    changed.led = s.led_bright;
    RK350_SetLedBright(kCalibrationLed, s);

    const int status = SearchAndStore(v, s, sheet, changed);

    if (sheet()) EjectSheet(kEject, 0, v, s);
    PlatformSleepMs(kCloseMs);
    RK350_SetLineNumber(saved_lines, s);
    SetPixelDataSize(saved_size, v, s);
    return status;
}

// The RK350's entry.
int RK350_VQ_Calibration() { return Calibrate(kRk350Variant, g_rk350); }

}  // namespace tolmarix::rk350
