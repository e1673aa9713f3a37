/*
 * Computes a calibration image in two passes. The first settles for each column what stays the
 * same in every row: its segment's response, the gain and offset of its ADC set, and whether a
 * weak element is dark. The second maps each output pixel back to the 200 DPI face and puts the
 * value found there through SensorLevel.
 */
#include "sim/scan/segment_sensor.h"

#include <algorithm>

#include "sim/scan/marker_stream.h"

namespace tolmarix::sim {
namespace {

constexpr int kSheetDpi = 200;

}  // namespace

int SegmentOf(int column, int width) {
    // At least 1, so a tiny width cannot divide by zero. Columns left over go to the last segment:
    // in a width of 10 a third is 3, and column 9 gives 3, capped to 2.
    const int third = std::max(width / kSensorSegments, 1);
    return std::min(column / third, kSensorSegments - 1);
}

std::vector<uint8_t> SegmentCalibrationImage(const SheetFace* face, int dpi, int rows,
                                             const std::array<SensorSegment, kSensorSegments>& segments,
                                             const AdcSets& sets) {
    const int width = MarkerRowWidth(dpi);
    const int pitch = width / 864 * 100;
    const int third = width / kSensorSegments;
    // Each column's segment and whether its element is lit, for the sets as they are.
    std::vector<uint8_t> gain(static_cast<size_t>(width)), offset(gain.size());
    std::vector<const SensorResponse*> response(gain.size());
    std::vector<bool> dark(gain.size());
    for (int c = 0; c < width; ++c) {
        const int k = SegmentOf(c, width);
        const SensorSegment& seg = segments[static_cast<size_t>(k)];
        const auto& set = sets[static_cast<size_t>(kSensorSegments - 1 - k)];
        const auto i = static_cast<size_t>(c);
        gain[i] = set[0];
        offset[i] = set[1];
        response[i] = &seg.response;
        const int within = c - k * third;
        dark[i] = seg.weak_every > 0 && within % seg.weak_every == seg.weak_every / 2 &&
                  !seg.weak_lit.contains(set[1]);
    }
    // Zero-filled, so the dark elements skipped below read 0; a negative row count gives an empty
    // image.
    std::vector<uint8_t> image(static_cast<size_t>(std::max(rows, 0)) * width);
    for (int r = 0; r < rows; ++r) {
        // At 300 DPI rows 0, 1, 2, 3 meet sheet rows 0, 0, 1, 2; at 100 DPI they meet 0, 2, 4, 6.
        const int y = r * kSheetDpi / pitch;
        uint8_t* row = image.data() + static_cast<size_t>(r) * width;
        for (int c = 0; c < width; ++c) {
            const auto i = static_cast<size_t>(c);
            if (dark[i]) continue;
            const int x = c * kSheetDpi / pitch;
            const uint8_t pixel = face != nullptr && x < face->width && y < face->height
                                      ? face->at(x, face->height - 1 - y)
                                      : 0;
            row[c] = SensorLevel(*response[i], pixel, gain[i], offset[i]);
        }
    }
    return image;
}

}  // namespace tolmarix::sim
