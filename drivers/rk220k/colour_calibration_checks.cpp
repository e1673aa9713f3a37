/*
 * Judges test images for the colour calibration: how bright the sheet is, where the lit columns of
 * each sensor segment begin and end, whether a channel is saturated and how even each segment is.
 * Pixels are read through Samples, and the brightness, saturation and uniformity tests count
 * column averages in a Histogram whose most frequent value decides. The edges live in the caller's
 * SensorEdges: the gain phase of the saturation check fills them, and the other phases and the
 * uniformity check rely on them being there.
 */
#include "drivers/rk220k/colour_calibration_checks.h"

#include <algorithm>

namespace tolmarix::rk220k {
namespace {

constexpr CalibrationValues kEarlyValues = {
    .start = {0, 0, 0, 255},
    .lit = {255, 255, 255},
    .edge_threshold = 11,
    .full_share = 1.0,
    .partial_share = 0.9,
    .full_marks_partial = false,
    .offset_share = 0.99,
    .uniformity_margin = 5,
    .leds_after = {255, 255, 255},
    .corrects_gains = false,
};
constexpr CalibrationValues kLedTunedValues = {
    .start = {0, 0, 64, 120},
    .lit = {140, 180, 170},
    .edge_threshold = 101,
    .full_share = 0.99,
    .partial_share = 0.9,
    .full_marks_partial = true,
    .offset_share = 0.59,
    .uniformity_margin = 20,
    .leds_after = {130, 120, 100},
    .corrects_gains = true,
};

constexpr uint8_t kSaturated = 255;
constexpr int kEmptyPeak = 128;

// Sheet brightness: column averages of rows 25 to 40 over columns 100 to 1627.
constexpr int64_t kBrightFirstRow = 25;
constexpr int64_t kBrightRows = 16;
constexpr int64_t kBrightFirstColumn = 100;
constexpr int64_t kBrightLastColumn = 1627;
constexpr int kTooBright = 80;

constexpr int64_t kEdgeRow = 5;
constexpr int64_t kSelectorBytes = 1728;

// The first row of red light the saturation and uniformity tests take at each resolution.
constexpr int64_t FirstTestRow(int dpi) { return dpi == 100 ? 50 : 2; }
constexpr int64_t kSaturationRows = 5;
constexpr int64_t kUniformityRows = 3;

// The image's bytes; those past its rows read as 0.
struct Samples {
    const uint8_t* data;
    int64_t size;
    int64_t width;

    explicit Samples(const ScanImage& image)
        : data(image.data),
          width(std::max<int64_t>(image.width, 0)) {
        // Set in the body because it needs width, which is declared after size and would not yet
        // be initialised in the initialiser list.
        size = data == nullptr ? 0 : std::max<int64_t>(image.height, 0) * width;
    }
    // The index is flat, so a column beyond the width reads from the following row rather than
    // giving 0.
    uint8_t at(int64_t index) const { return index >= 0 && index < size ? data[index] : 0; }
    // The whole-number average of `count` rows from `first_row`, `step` rows apart, at byte
    // `column` of each.
    uint8_t average(int64_t first_row, int64_t count, int64_t step, int64_t column) const {
        int64_t sum = 0;
        for (int64_t r = 0; r < count; ++r) sum += at((first_row + r * step) * width + column);
        // The division drops the remainder, so an average of 255 needs 255 in each row taken: over
        // five rows, a sum of 1274 already gives 254.
        return static_cast<uint8_t>(sum / count);
    }
};

// Counts of column averages. The peak is searched from 255 down and moves only to a strictly
// greater count, so the highest of equal counts wins; without any count it is 128.
struct Histogram {
    std::array<uint32_t, 256> counts{};

    void add(uint8_t value) { ++counts[value]; }
    int peak() const {
        int value = kEmptyPeak;
        uint32_t best = 0;
        for (int v = 255; v >= 0; --v)
            if (counts[static_cast<size_t>(v)] > best) {
                best = counts[static_cast<size_t>(v)];
                value = v;
            }
        return value;
    }
};

}  // namespace

const CalibrationValues& CalibrationValuesFor(uint16_t firmware_word) {
    return firmware_word >= kFirstLedTunedWord ? kLedTunedValues : kEarlyValues;
}

Columns SegmentColumns(int dpi, uint32_t segment) {
    // Both ends are inclusive: at 100 dpi the segments are 0 to 287, 288 to 575 and 576 to 863,
    // otherwise 0 to 575, 576 to 1151 and 1152 to 1727.
    const uint32_t third = dpi == 100 ? 288 : 576;
    return {segment * third, segment * third + third - 1};
}

int RK220K_CheckSheetBrightness(const ScanImage& image) {
    const Samples samples(image);
    Histogram histogram;
    for (int64_t x = kBrightFirstColumn; x <= kBrightLastColumn; ++x)
        histogram.add(samples.average(kBrightFirstRow, kBrightRows, 1, x));
    // The most frequent average decides, not the mean, so a few very dark or very bright columns
    // do not change the result.
    return histogram.peak() >= kTooBright ? 1 : 0;
}

void RK220K_FindSensorEdges(const ScanImage& image, SensorEdges& edges, uint32_t segment,
                            int32_t selector, int dpi, uint8_t edge_threshold) {
    const Samples samples(image);
    // The selector moves the reading position by whole blocks of 1728 bytes: with rows of that
    // width, selector 1 reads row 6 and selector 2 row 7 instead of row 5.
    const int64_t offset = selector == 1 ? kSelectorBytes : selector == 2 ? 2 * kSelectorBytes : 0;
    const auto lit = [&](uint32_t x) {
        return samples.at(kEdgeRow * samples.width + x + offset) >= edge_threshold;
    };
    const Columns columns = SegmentColumns(dpi, segment);
    uint32_t& left = edges.left[segment];
    uint32_t& right = edges.right[segment];
    uint32_t& left_found = edges.found[2 * segment];
    uint32_t& right_found = edges.found[2 * segment + 1];
    left = 0;
    right = 0;
    if (left_found == 0) {
        for (uint32_t x = columns.first; x < columns.last; ++x) {
            if (!lit(x)) continue;
            // Only the outer edge of the first segment is measured and moved inward: a first lit
            // column of 20 gives 31. The other segments start at their own first column, wherever
            // the lit column was met.
            left = segment == 0 ? x + 11 : columns.first;
            left_found = 1;
            break;
        }
    }
    if (right_found == 0) {
        // The counter is signed because segment 0 starts at column 0: an unsigned one would wrap
        // below 0 and the loop would not end.
        for (int64_t x = columns.last; x >= columns.first; --x) {
            if (!lit(static_cast<uint32_t>(x))) continue;
            // The mirror case for the last segment: a last lit column of 1700 gives 1688.
            right = segment == 2 ? static_cast<uint32_t>(x) - 12 : columns.last;
            right_found = 1;
            break;
        }
    }
}

int RK220K_CheckSaturation(const ScanImage& image, SensorEdges& edges, uint8_t /*side*/,
                           uint8_t channel, uint8_t colour, uint8_t phase, int dpi,
                           const CalibrationValues& values) {
    // Edges are searched for all three segments, not just the one of this channel, and only where
    // neither edge has been found; a segment with either flag set keeps its values. Other phases
    // use the edges as they stand.
    if (phase == kGainPhase) {
        for (uint32_t s = 0; s < kChannels; ++s)
            if (edges.found[2 * s] == 0 && edges.found[2 * s + 1] == 0)
                RK220K_FindSensorEdges(image, edges, s, 0, dpi, values.edge_threshold);
    }
    const uint32_t segment = SegmentOfChannel(channel);
    const int64_t left = edges.left[segment];
    const int64_t right = edges.right[segment];
    const Samples samples(image);
    Histogram histogram;
    // The step of 3 stays on rows of one colour: colour 1 takes rows 51, 54, 57, 60 and 63 at 100
    // dpi, and rows 3, 6, 9, 12 and 15 otherwise.
    for (int64_t x = left; x <= right; ++x)
        histogram.add(samples.average(FirstTestRow(dpi) + colour, kSaturationRows, 3, x));
    // The shares below matter only when 255 is the most frequent average. Crossed edges leave the
    // histogram empty, and its peak of 128 then counts as not saturated.
    if (histogram.peak() < kSaturated) return 0;

    const double width = static_cast<double>(right - left);
    const double saturated = histogram.counts[kSaturated];
    if (phase == kGainPhase) {
        // With a width of 500 and shares of 0.99 and 0.9, 495 saturated columns give 2, 450 give 1
        // and fewer give 0.
        if (saturated >= width * values.full_share) return 2;
        return saturated >= width * values.partial_share ? 1 : 0;
    }
    return saturated >= width * values.offset_share ? 1 : 0;
}

int RK220K_CheckUniformity(const ScanImage& image, const SensorEdges& edges,
                           std::array<uint8_t, kChannels>& shares, int dpi, uint8_t margin) {
    const Samples samples(image);
    for (uint32_t s = 0; s < kChannels; ++s) {
        const int64_t left = edges.left[s];
        const int64_t right = edges.right[s];
        Histogram histogram;
        for (int64_t x = left; x <= right; ++x) {
            const uint8_t average = samples.average(FirstTestRow(dpi), kUniformityRows, 1, x);
            // One column whose three rows add up to less than 3 fails the whole check. The shares
            // of this segment and the later ones then keep the values the caller passed in.
            if (average == 0) return TOLMARIX_DEVICE_ERROR;
            histogram.add(average);
        }
        // A segment without columns (its edges crossed) has no share rather than a division by 0.
        const int64_t columns = right - left + 1;
        const uint32_t peak_count = histogram.counts[static_cast<size_t>(histogram.peak())];
        // The share is the percentage of columns at the most frequent average, rounded down: 400
        // of 565 columns give 70.
        shares[s] = static_cast<uint8_t>(columns > 0 ? peak_count * 100 / columns : 0);
    }
    // Each share is held against the average of all three: 70, 80 and 60 average 70, so a margin
    // of 20 sets the limit at 50 and all pass, while a margin of 5 sets it at 65 and the 60 fails.
    const auto limit = static_cast<uint8_t>((shares[0] + shares[1] + shares[2]) / 3 - margin);
    for (const uint8_t share : shares)
        if (share < limit) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220k
