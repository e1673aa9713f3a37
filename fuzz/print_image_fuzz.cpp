// Arbitrary images and print-head shapes for the print-image steps: whatever the geometry, the
// canvas, blank-line and packing steps refuse or build an image, never reading or writing outside
// their buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/scan_image.h"
#include "drivers/shared/print_image.h"

namespace {

int32_t Take(const uint8_t*& data, size_t& size, int32_t low, int32_t high) {
    uint16_t v = 0;
    for (int i = 0; i < 2 && size > 0; ++i, ++data, --size)
        v = static_cast<uint16_t>(v << 8 | *data);
    return low + static_cast<int32_t>(v % static_cast<uint32_t>(high - low + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int32_t width = Take(data, size, 1, 400);
    const int32_t height = Take(data, size, 1, 300);
    const int32_t bits = Take(data, size, 0, 1) == 0 ? 1 : 8;
    tolmarix::shared::PrintHeadShape head;
    head.dots = Take(data, size, 1, 2000);
    head.lines = Take(data, size, 0, 300);
    head.mirrored = Take(data, size, 0, 1) == 1;
    head.column = Take(data, size, -2000, 2000);
    const int32_t blank = Take(data, size, 0, 50);

    const auto bytes = tolmarix::ScanImageBytes(width, bits, height);
    ScanImage image{width, height, bits, static_cast<uint8_t*>(std::malloc(*bytes))};
    std::memset(image.data, 0x5A, *bytes);
    std::memcpy(image.data, data, size < *bytes ? size : *bytes);
    if (tolmarix::shared::PlaceOnPrintCanvas(&image, head) == 0) {
        tolmarix::shared::PutBlankRowsInFront(&image, blank);
        tolmarix::shared::PackPrintImage(&image);
    }
    std::free(image.data);
    return 0;
}
