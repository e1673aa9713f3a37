/*
 * Judges a calibration image by its columns and answers passed, refused or dark. Edges and gain go
 * to the family's tests with this model's limits, while offset and brightness count the columns
 * that reach a level between the edges. Those edges must already have been found on the same
 * sheet, because the two later tests take them as given.
 */
#include "drivers/lv800n/lv800n_calibration_checks.h"

#include "drivers/lv800n/lv800n_settings.h"

namespace tolmarix::lv800n {
namespace {

using lv800::ColumnCount;
using lv800::CountColumns;

constexpr uint32_t kOffsetLevel = 220;
constexpr uint32_t kBrightLevel = 250;
constexpr uint32_t kSaturated = 255;
constexpr int32_t kInnerMargin = 30;
// 99.1 % of the span, as count × 1000 against span × 991.
constexpr int64_t kBrightShare = 991;

}  // namespace

void LV800N_CalibFindEdges(const ScanImage& record, lv800::CalibrationEdges& edges) {
    lv800::FindEdges(record, edges, kLv800nBandRules);
}

int LV800N_CalibCheckGain(const ScanImage& record, lv800::CalibrationEdges& edges) {
    return lv800::CheckGain(record, edges, kLv800nBandRules);
}

int LV800N_CalibCheckOffset(const ScanImage& record, const lv800::CalibrationEdges& edges,
                            uint8_t direction) {
    // A dark column outranks the share: it gives its own answer even when enough columns reach the
    // level.
    const ColumnCount count = CountColumns(record, edges.left, edges.right, direction, kOffsetLevel);
    if (count.any_dark) return lv800::kCheckDark;
    return lv800::NinetyNinePercent(count) ? lv800::kCheckPassed : lv800::kCheckRefused;
}

int LV800N_CalibCheckBright(const ScanImage& record, const lv800::CalibrationEdges& edges,
                            uint8_t direction) {
    const ColumnCount count = CountColumns(record, edges.left, edges.right, direction, kBrightLevel);
    if (count.any_dark) return lv800::kCheckDark;
    // Multiplying both sides keeps the share exact without fractions. Of 800 columns 793 must
    // reach the level: 792000 is below 792800, 793000 is not. An empty span is refused first, as 0
    // < 0 would let it through.
    if (count.columns <= 0 || int64_t{count.reaching} * 1000 < int64_t{count.columns} * kBrightShare)
        return lv800::kCheckRefused;
    // Edges at 20 and 820 leave 50 to 790, and all 740 columns there must be at 255.
    const int32_t inner_left = edges.left + kInnerMargin;
    const int32_t inner_right = edges.right - kInnerMargin;
    const ColumnCount inner = CountColumns(record, inner_left, inner_right, direction, kSaturated);
    return inner.reaching >= inner_right - inner_left ? lv800::kCheckPassed : lv800::kCheckRefused;
}

// Answers a status code, not one of the check results used by the tests above.
int LV800N_CalibCheckPattern(const ScanImage& record, int32_t first, int32_t last) {
    return lv800::PatternRefused(record, first, last) ? kFailure : TOLMARIX_OK;
}

}  // namespace tolmarix::lv800n
