/*
 * Turns scans of a white sheet into a level value and per-column corrections in the shared shading
 * model. For each level, RK220G_AccumulateShadingPass needs pass 0 first and pass 7 last; the last
 * pass averages the stored rows and writes the model. RK220G_RefineShadingLevel then starts from
 * that level value and those corrections, and is meant to be repeated with fresh scans until it
 * returns 1.
 */
#include "drivers/rk220g/shading_measurement.h"

#include <vector>

#include "drivers/rk220g/gray_calibration_checks.h"
#include "drivers/rk220g/rk220g_shading.h"

namespace tolmarix::rk220g {

std::array<std::array<int32_t, kShadingColumns>, kShadingPasses> g_rk220g_shading_pass_means{};
std::array<std::array<int32_t, kShadingColumns>, kShadingLevels> g_rk220g_shading_level_means{};

namespace {

constexpr int kLastPass = kShadingPasses - 1;
constexpr int kEarlyLevels = 3;        // levels 0 to 3 converge under the looser limits
constexpr int kEarlyOffLimit = 15;
constexpr int kEarlyZeroLimit = 25;
constexpr int kOffLimit = 5;

// Index 0 of the result belongs to column 16, which is why the callers subtract
// kFirstShadingColumn.
std::vector<uint8_t> MeasuredMeans(const ScanImage& record) {
    return shared::CalibrationColumnMeans(record, kFirstShadingColumn, kLastShadingColumn,
                                         kGrayTestLines);
}

bool ValidLevel(int level) { return level >= 0 && level < static_cast<int>(kShadingLevels); }

}  // namespace

void ClearShadingMeasurement() {
    g_rk220g_shading_pass_means = {};
    g_rk220g_shading_level_means = {};
}

int RK220G_AccumulateShadingPass(const ScanImage& record, int pass, int level) {
    if (pass < 0 || pass > kLastPass || !ValidLevel(level)) return 0;
    // The average after the last pass divides by eight whatever was stored, so a row left from
    // another level or a pass not delivered shifts it: seven passes of 160 and one row of 0 give
    // 140.
    if (pass == 0) g_rk220g_shading_pass_means = {};
    const std::vector<uint8_t> means = MeasuredMeans(record);
    auto& row = g_rk220g_shading_pass_means[static_cast<size_t>(pass)];
    for (int c = kFirstShadingColumn; c <= kLastShadingColumn; ++c)
        row[c] = means[static_cast<size_t>(c - kFirstShadingColumn)];
    if (pass != kLastPass) return 0;

    auto& level_means = g_rk220g_shading_level_means[static_cast<size_t>(level)];
    for (int c = 0; c < kShadingColumns; ++c) {
        int32_t sum = 0;
        for (const auto& p : g_rk220g_shading_pass_means) sum += p[c];
        level_means[c] = sum / kShadingPasses;
    }
    int64_t sum = 0;
    for (int c = kFirstShadingColumn; c <= kLastShadingColumn; ++c) sum += level_means[c];
    ShadingModel& model = g_rk220g_shading.model;
    const auto value = static_cast<int32_t>(sum / kMeasuredColumns);
    model.levels[static_cast<size_t>(level)] = value;
    // A column darker than the level gets a positive correction: with a level value of 120, a mean
    // of 117 gives 3 and a mean of 124 gives -4.
    auto& corrections = model.corrections[static_cast<size_t>(level)];
    for (int c = kFirstShadingColumn; c <= kLastShadingColumn; ++c)
        corrections[c] = value - level_means[c];
    return 1;
}

int RK220G_RefineShadingLevel(const ScanImage& record, int level) {
    if (!ValidLevel(level)) return 0;
    ShadingModel& model = g_rk220g_shading.model;
    const int32_t value = model.levels[static_cast<size_t>(level)];
    auto& corrections = model.corrections[static_cast<size_t>(level)];
    const std::vector<uint8_t> means = MeasuredMeans(record);
    int off = 0;
    int zero = 0;
    for (int c = kFirstShadingColumn; c <= kLastShadingColumn; ++c) {
        const int32_t m = means[static_cast<size_t>(c - kFirstShadingColumn)];
        // With a level value of 120, means 119 to 121 are left alone, 118 raises the correction
        // and 122 lowers it. The change is kept even when this call returns 1.
        if (m != 0 && m < value - 1) {
            ++off;
            ++corrections[c];
        } else if (m != 0 && m > value + 1) {
            ++off;
            --corrections[c];
        } else if (m == 0 && (level == 1 || level == 2)) {
            ++off;
            ++zero;
        }
    }
    if (level <= kEarlyLevels) return off <= kEarlyOffLimit && zero <= kEarlyZeroLimit ? 1 : 0;
    return off <= kOffLimit ? 1 : 0;
}

}  // namespace tolmarix::rk220g
