// The marker stream the colour scanner's firmware sends while it scans a sheet: each scan line
// as one, two or three rows of 8-bit samples by the scan colour mode, the rows one after another
// from the face's bottom row (the sheet goes in bottom edge first, so a BMP file, which shows its
// first row at the bottom, shows the face upright), in whole transfers of 65024 bytes shaped as
// sim/scan/marker_stream.h does it: zeros after the rows, the end marker in the last four places
// of the last transfer.
//
// Rows per line: mode 0 three (blue, red, green; in a calibration scan green, blue, red), modes
// 1 to 3 two (red and green, blue and green, blue and red), modes 4 to 6 one (red, green, blue);
// other modes send no rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/scan/marker_stream.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

// Channel indices of a colour face.
inline constexpr int kRedChannel = 0;
inline constexpr int kGreenChannel = 1;
inline constexpr int kBlueChannel = 2;

// One face in colour: the red, green and blue levels of each pixel, three faces of one size.
struct ColourFace {
    std::array<SheetFace, 3> channel;
    int width() const { return channel[0].width; }
    int height() const { return channel[0].height; }
};

// A grey face seen in every channel alike.
ColourFace ColourFaceOf(const SheetFace& grey);

struct ColourStreamSettings {
    uint8_t scan_color = 0;     // OUT 0xCA
    bool calibrating = false;   // a calibration scan (IN 0xC3): mode 0's other plane order
    int width = 1728;           // samples a row: the face's, black beyond it
    int lines = 6000;           // at most this many lines (the line count the device was told)
};

// The channels of one line's rows, in the order they are sent.
std::vector<int> ColourRowChannels(uint8_t scan_color, bool calibrating);

// The scan's rows as sent, before the transfers are filled up: the face's lines (at most
// `lines`), each as the mode's rows of `width` samples.
std::vector<uint8_t> ColourScanRows(const ColourFace& face, const ColourStreamSettings& settings);

// The stream of a scan of the face.
std::vector<uint8_t> ColourMarkerStream(const ColourFace& face, const ColourStreamSettings& settings,
                                        const MarkerShape& shape = {});

}  // namespace tolmarix::sim
