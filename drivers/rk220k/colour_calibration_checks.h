// The colour calibration's checks of a calibration image (scan colour mode 0: three rows of 8-bit
// samples a line, the row of red light the third of each group, green the first, blue the
// second), and the values the checks and the calibration take by firmware.
//
// The sensor line has three segments, each served by one ADC channel (channel 0 segment 2,
// channel 1 segment 1, channel 2 segment 0). A sample is addressed as a byte of the image: row ×
// width + column (+ an offset); bytes past the rows the image holds read as 0, as the dark they
// stand for.
#pragma once

#include <array>
#include <cstdint>

#include "device/param_records.h"
#include "drivers/rk220k/rk220k_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// From this firmware word on the calibration takes other start values, LED levels and limits.
inline constexpr uint16_t kFirstLedTunedWord = 0xE580;

struct CalibrationValues {
    AdcGroup start;                       // every channel's gain, offset, bright, contrast
    std::array<uint8_t, kChannels> lit;   // level of a lit LED: red, green, blue
    uint8_t edge_threshold;               // a sample at least this on row 5 is lit
    double full_share;                    // gain search: share of 255 that finishes a channel
    double partial_share;                 // gain search: share that marks the partial gain
    // A channel that reaches the full share with no partial gain marked keeps the gain it has
    // (otherwise it takes the unmarked partial gain, 0).
    bool full_marks_partial;
    double offset_share;                  // offset search: share that finishes a channel
    uint8_t uniformity_margin;
    std::array<uint8_t, kChannels> leds_after;  // side-0 LED levels the calibration leaves
    bool corrects_gains;                  // the gains are lowered by the uniformity shares
};

const CalibrationValues& CalibrationValuesFor(uint16_t firmware_word);

// The first and last column of a segment: thirds of 864 columns at 100 DPI, of 1728 otherwise.
struct Columns {
    uint32_t first;
    uint32_t last;
};
Columns SegmentColumns(int dpi, uint32_t segment);
// The segment an ADC channel serves.
constexpr uint32_t SegmentOfChannel(uint32_t channel) { return 2 - channel; }

inline constexpr uint8_t kGainPhase = 0;
inline constexpr uint8_t kOffsetPhase = 1;

// 1 when the peak of the column averages of rows 25 to 40 over columns 100 to 1627 is 80 or
// more (the sheet reads too bright for a sheet at the start values), else 0.
int RK220K_CheckSheetBrightness(const ScanImage& image);

// The lit area's outer edges of a segment on row 5 (`selector` 1 or 2 looks 1728 or 3456 bytes
// further on), for each edge not yet marked found: the segment's left edge is its first lit
// column + 11 for segment 0, its first column for the others; its right edge is its last column
// for segments 0 and 1, the last lit column - 12 for segment 2. Both edges are first set to 0;
// an edge without a lit sample stays 0 and unmarked.
void RK220K_FindSensorEdges(const ScanImage& image, SensorEdges& edges, uint32_t segment,
                            int32_t selector, int dpi, uint8_t edge_threshold);

// Whether the channel's segment saturates under LED `colour` (0 red, 1 green, 2 blue): over the
// columns between its edges, the averages of five rows of that colour. 0 unless the peak is 255;
// in the gain phase 2 when the 255s reach the full share of the segment's width (right - left),
// 1 when they reach the partial share; in the offset phase 1 when they reach the offset share.
// The gain phase first finds the edges of every segment that has neither. `side` has no effect.
int RK220K_CheckSaturation(const ScanImage& image, SensorEdges& edges, uint8_t side,
                           uint8_t channel, uint8_t colour, uint8_t phase, int dpi,
                           const CalibrationValues& values);

// 0 when every segment's share (the peak count of its column averages of three rows, one of
// each colour, × 100 / its columns) is at least the mean share less the margin, taken as a byte
// (a mean below the margin fails); 4 otherwise, and at once on a column average of 0. The shares
// computed go into `shares`.
int RK220K_CheckUniformity(const ScanImage& image, const SensorEdges& edges,
                           std::array<uint8_t, kChannels>& shares, int dpi, uint8_t margin);

}  // namespace tolmarix::rk220k
