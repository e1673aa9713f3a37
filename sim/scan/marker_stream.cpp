/*
 * Resamples a sheet face into rows of 8-bit pixels, then places them in a zeroed buffer of whole
 * transfers and writes the end marker. The second step takes any image bytes, so other row layouts
 * can use it too.
 */
#include "sim/scan/marker_stream.h"

#include <algorithm>

namespace tolmarix::sim {
namespace {

constexpr uint8_t kWhite = 255;
constexpr int kSheetDpi = 200;

}  // namespace

std::vector<uint8_t> EndMarker() { return {0xB9, 0x5D, 0xAA, 0x55}; }

int MarkerRowWidth(int dpi) { return dpi == 100 ? 864 : dpi == 200 ? 1728 : 2592; }

int MarkerRows(const SheetFace& face, int dpi, int line_number) {
    // Going back from the width gives 100, 200 or 300 for any input, so rows and widths agree on
    // the resolution and the divisor in MarkerStream is never 0.
    const int d = MarkerRowWidth(dpi) / 864 * 100;
    const int rows = static_cast<int>((static_cast<int64_t>(face.height) * d + kSheetDpi - 1) /
                                      kSheetDpi);
    return std::max(0, std::min(rows, line_number));
}

std::vector<uint8_t> MarkerStream(const SheetFace& face, bool from_bottom, int dpi,
                                  int line_number, const MarkerShape& shape) {
    const int width = MarkerRowWidth(dpi);
    const int d = width / 864 * 100;
    const int rows = MarkerRows(face, dpi, line_number);
    std::vector<uint8_t> image(static_cast<size_t>(rows) * width);
    for (size_t at = 0; at < image.size(); ++at) {
        const int r = static_cast<int>(at / static_cast<size_t>(width));
        // At 300 DPI pixels 0, 1, 2 and 3 read columns 0, 0, 1 and 2; at 100 DPI every second
        // column is read.
        const int x = static_cast<int>(at % static_cast<size_t>(width)) * kSheetDpi / d;
        const int y = r * kSheetDpi / d;
        image[at] = x >= face.width || y >= face.height
                        ? kWhite
                        : face.at(x, from_bottom ? face.height - 1 - y : y);
    }
    return MarkerChunks(image, shape);
}

std::vector<uint8_t> MarkerChunks(std::span<const uint8_t> image, const MarkerShape& shape) {
    const size_t needed = image.size() + shape.marker.size();
    // Counting the marker keeps it off the image: 65021 image bytes need 65025 places and so two
    // transfers. A count set by the shape gives no such room, and the marker may then replace the
    // last image bytes.
    const size_t chunks = shape.chunks ? static_cast<size_t>(std::max(*shape.chunks, 0))
                                       : std::max<size_t>(1, (needed + kMarkerChunkBytes - 1) /
                                                                 kMarkerChunkBytes);
    const size_t total = (chunks + static_cast<size_t>(shape.extra_chunks)) * kMarkerChunkBytes;
    std::vector<uint8_t> out(total, 0);
    const size_t kept = std::min(image.size(), chunks * kMarkerChunkBytes);
    std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(kept), out.begin());
    if (chunks > 0 && !shape.marker.empty()) {
        // Measured from the image's transfers, not the whole buffer, so the extra transfers of
        // zeros follow the marker.
        const size_t end = chunks * kMarkerChunkBytes;
        std::copy(shape.marker.begin(), shape.marker.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(end - shape.marker.size()));
    }
    return out;
}

}  // namespace tolmarix::sim
