// The PTW5 family's band stream as the scanner sends it: one side into a record in each row
// order, both sides of one pass, and the whole image in one read. The records get at most the
// rows they hold, of the scan's width and depth, whatever the transfers hold, however short they
// come or late they are.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/scan_image.h"
#include "drivers/ptw5/ptw5_scan.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::ptw5;

constexpr uint16_t kWidths[] = {864, 1728, 200, 0};
constexpr RowOrder kOrders[] = {RowOrder::Mirrored, RowOrder::AsSent, RowOrder::PixelsSwapped,
                                RowOrder::BytesReversed};

// A caller's record of `height` rows at the stride of the scan's width and depth (and a byte
// more: a caller's record always has data).
struct Record {
    Record(const BandGeometry& g, int32_t height)
        : pixels(static_cast<size_t>(ScanImageStride(g.width, g.bits)) *
                     static_cast<size_t>(height) +
                 1),
          image{g.width, height, 0, pixels.data()} {}
    std::vector<uint8_t> pixels;
    ScanImage image;
};

void CheckSide(const ScanImage& image, const BandGeometry& g, int32_t most) {
    if (image.height < 0 || image.height > most || image.width != g.width || image.bits != g.bits)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedDevice()) return 0;
    fuzzing::FuzzInput in(data, size);
    Ptw5State s;
    s.scan_width = in.pick(kWidths);
    s.pixel_code = in.byte() % 4;
    const int reader = in.byte() % 3;
    const RowOrder order = in.pick(kOrders);
    const int32_t lines = in.range(0, 300);
    const int32_t capacity = in.range(0, 300);
    fuzzing::FeedDevice(in.rest());

    TransferBuffer buffer;
    if (!buffer.allocate(s, reader == 1 ? 2 : 1)) return 0;
    const BandGeometry& g = buffer.geometry;
    const int32_t most = std::min(lines, capacity);
    switch (reader) {
        case 0: {
            Record record(g, capacity);
            PTW5_ReadScanBlocks(buffer, record.image, lines, capacity, order);
            CheckSide(record.image, g, most);
            break;
        }
        case 1: {
            Record front(g, capacity), back(g, capacity);
            PTW5_ReadDuplexBlocks(buffer, front.image, back.image, lines, capacity);
            CheckSide(front.image, g, most);
            CheckSide(back.image, g, most);
            if (front.image.height != back.image.height) __builtin_trap();
            break;
        }
        default: {
            uint32_t bytes = 0;
            const bool two_sided = order == RowOrder::Mirrored;
            if (ReadWholeLines(s, static_cast<uint32_t>(lines), two_sided, bytes) != nullptr &&
                bytes != uint64_t{g.line_bytes} * lines * (two_sided ? 2 : 1))
                __builtin_trap();
            break;
        }
    }
    return 0;
}
