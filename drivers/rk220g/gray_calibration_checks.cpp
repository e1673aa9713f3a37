/*
 * Judges a calibration image by its column means between the sheet's two edges. The edges are
 * shared state: the gain check searches them and stores them in the caller's `edges`, and the
 * white check only reads them, so a search must have filled them beforehand. When an edge is
 * missing, both checks answer 0.
 */
#include "drivers/rk220g/gray_calibration_checks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tolmarix::rk220g {
namespace {

constexpr uint8_t kSaturated = 255;
constexpr int kPeakFrom = 128;
constexpr uint8_t kGreyFrom = 176;  // means from here to 249 tell a gain short of saturation
constexpr uint8_t kGreyTo = 249;
constexpr uint8_t kWhiteMean = 250;

bool BothFound(const shared::SheetEdges::Side& e) {
    return e.start_found != 0 && e.end_found != 0;
}

}  // namespace

void RK220G_FindSheetEdges2(const ScanImage& record, shared::SheetEdges::Side& edges) {
    shared::FindSheetEdgesAbove(record, edges, kGraySheetAbove);
}

int RK220G_CheckGainSaturation2(const ScanImage& record, shared::SheetEdges::Side& edges) {
    RK220G_FindSheetEdges2(record, edges);
    if (!BothFound(edges)) return 0;
    std::array<uint32_t, 256> counts{};
    for (const uint8_t mean :
         shared::CalibrationColumnMeans(record, edges.start, edges.end - 1, kGrayTestLines)) {
        if (mean >= kGreyFrom && mean <= kGreyTo) return 0;
        ++counts[mean];
    }
    int peak = kPeakFrom;
    uint32_t best = 0;
    // Counting down with a strict comparison lets the higher value keep a tie. If no mean reaches
    // 128, `best` stays 0 and so does the answer.
    for (int v = 255; v >= kPeakFrom; --v)
        if (counts[v] > best) {
            best = counts[v];
            peak = v;
        }
    return peak == kSaturated && best > 0 ? 1 : 0;
}

int RK220G_CheckWhiteLevel2(const ScanImage& record, const shared::SheetEdges::Side& edges) {
    if (!BothFound(edges) || edges.end <= edges.start) return 0;
    const std::vector<uint8_t> means =
        shared::CalibrationColumnMeans(record, edges.start, edges.end - 1, kGrayTestLines);
    const auto white = std::count_if(means.begin(), means.end(),
                                     [](uint8_t mean) { return mean >= kWhiteMean; });
    // The integer division rounds the requirement down: 50 columns need 4950 / 100 = 49 white
    // ones.
    return white >= (edges.end - edges.start) * 99 / 100 ? 1 : 0;
}

}  // namespace tolmarix::rk220g
