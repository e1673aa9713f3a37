#include "drivers/lv800/lv800_calibration_checks.h"

#include <algorithm>

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kSaturated = 255;

// Row `row` of 8-bit pixels, or null where the record has none.
const uint8_t* Row(const ScanImage& record, int32_t row) {
    if (record.data == nullptr || record.bits != 8 || record.width <= 0 || row < 0 ||
        row >= record.height)
        return nullptr;
    return record.data + static_cast<int64_t>(row) * record.width;
}

// Calls `visit(mean)` for the mean of each column from `first` to `last` inclusive.
template <class Visit>
void ForEachColumnMean(const ScanImage& record, int32_t first, int32_t last, Visit visit) {
    const uint8_t* rows[kMeanRows];
    for (int32_t y = 0; y < kMeanRows; ++y) rows[y] = Row(record, y);
    for (int32_t c = first; c <= last; ++c) {
        uint32_t sum = 0;
        if (c >= 0 && c < record.width)
            for (const uint8_t* row : rows)
                if (row != nullptr) sum += row[c];
        visit(sum / kMeanRows);
    }
}

}  // namespace

void LV800_CalibFindEdges(const ScanImage& record, CalibrationEdges& edges) {
    const uint8_t* row = Row(record, kEdgeRow);
    if (row == nullptr) return;
    const int32_t w = record.width;
    if (!edges.left_found)
        for (int32_t c = 0; c < w; ++c)
            if (row[c] != 0) {
                edges.left = c + 1;
                edges.left_found = true;
                break;
            }
    if (!edges.right_found)
        for (int32_t c = w - 1; c >= 0; --c)
            if (row[c] != 0) {
                edges.right = c - 1;
                edges.right_found = true;
                break;
            }
}

int LV800_CalibCheckGain(const ScanImage& record, CalibrationEdges& edges) {
    if (!edges.left_found && !edges.right_found) LV800_CalibFindEdges(record, edges);
    bool saturated = false;
    bool between = false;
    ForEachColumnMean(record, edges.left, edges.right, [&](uint32_t mean) {
        if (mean == kSaturated)
            saturated = true;
        else if (mean != 0)
            between = true;
    });
    return saturated && !between ? 1 : 0;
}

int LV800_CalibCheckWhite(const ScanImage& record, const CalibrationEdges& edges) {
    if (edges.right <= edges.left) return 0;
    int32_t white = 0;
    ForEachColumnMean(record, edges.left, edges.right - 1,
                      [&](uint32_t mean) { white += mean == kSaturated ? 1 : 0; });
    return white >= ((edges.right - edges.left) * 99) / 100 ? 1 : 0;
}

}  // namespace tolmarix::lv800
