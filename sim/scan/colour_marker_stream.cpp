/*
 * Turns a colour face into rows of single-channel samples and hands them to MarkerChunks for
 * filling up to whole transfers. The scan colour mode picks which channels make up a line and in
 * which order.
 */
#include "sim/scan/colour_marker_stream.h"

#include <algorithm>

namespace tolmarix::sim {

ColourFace ColourFaceOf(const SheetFace& grey) { return {{grey, grey, grey}}; }

std::vector<int> ColourRowChannels(uint8_t scan_color, bool calibrating) {
    switch (scan_color) {
        case 0:
            if (calibrating) return {kGreenChannel, kBlueChannel, kRedChannel};
            return {kBlueChannel, kRedChannel, kGreenChannel};
        case 1: return {kRedChannel, kGreenChannel};
        case 2: return {kBlueChannel, kGreenChannel};
        case 3: return {kBlueChannel, kRedChannel};
        case 4: return {kRedChannel};
        case 5: return {kGreenChannel};
        case 6: return {kBlueChannel};
        // An unknown mode has no channels and so no image bytes; with the default shape the stream
        // is still one transfer of zeros ending in the marker.
        default: return {};
    }
}

std::vector<uint8_t> ColourScanRows(const ColourFace& face, const ColourStreamSettings& settings) {
    const std::vector<int> channels = ColourRowChannels(settings.scan_color, settings.calibrating);
    // The limit counts lines, not rows: 10 lines in mode 0 make 30 rows. The height is that of
    // channel 0, so the other channels must be as large.
    const int lines = std::max(0, std::min(face.height(), settings.lines));
    const int width = std::max(0, settings.width);
    const int shown = std::min(width, face.width());
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(lines) * channels.size() * static_cast<size_t>(width));
    for (int line = 0; line < lines; ++line) {
        const int y = face.height() - 1 - line;
        for (const int c : channels) {
            const SheetFace& plane = face.channel[static_cast<size_t>(c)];
            for (int x = 0; x < shown; ++x) rows.push_back(plane.at(x, y));
            // Each row must have the full width, or the following rows would shift; a 1700-pixel
            // face at width 1728 gets 28 zeros.
            rows.insert(rows.end(), static_cast<size_t>(width - shown), uint8_t{0});
        }
    }
    return rows;
}

std::vector<uint8_t> ColourMarkerStream(const ColourFace& face, const ColourStreamSettings& settings,
                                        const MarkerShape& shape) {
    return MarkerChunks(ColourScanRows(face, settings), shape);
}

}  // namespace tolmarix::sim
