// The A6's band stream as the scanner sends it, in both of its modes by firmware word (transfers
// drained, or counted with the last band dropped), one side or two, and its whole image in one
// read for a scanner opened without a version. The front record takes the front rows and then
// the back rows, never more than the heights on entry allow, at the 864-pixel stride.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/scan_image.h"
#include "drivers/a6/a6_band_reader.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;

constexpr uint16_t kWords[] = {0xD001, 0xD102, 0xD103, 0xD000, 0xD210, 0xD7FF};
constexpr uint16_t kWidths[] = {864, 1728, 100, 0};
constexpr int32_t kWidth = 864;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedDevice()) return 0;
    fuzzing::FuzzInput in(data, size);
    ptw5::Ptw5State s;
    s.firmware_word = in.pick(kWords);
    s.scan_width = in.pick(kWidths);
    s.pixel_code = in.byte() % 4;
    const uint8_t flags = in.byte();
    const bool two_sided = (flags & 1) != 0;
    const bool whole_image = (flags & 2) != 0;
    s.line_number = static_cast<uint16_t>(in.range(0, 300));
    const int32_t height = in.range(0, 300);
    const int32_t back_height = in.range(0, 300);
    const uint32_t reply_lines = static_cast<uint32_t>(in.range(0, 300));
    fuzzing::FeedDevice(in.rest());

    const int bits = shared::BitsOfFormat(s.pixel_code);
    const auto stride = static_cast<size_t>(ScanImageStride(kWidth, bits));
    const int sides = two_sided ? 2 : 1;
    // The front record holds the back's rows after its own (and a byte more: a caller's record
    // always has data).
    std::vector<uint8_t> front_pixels(stride * static_cast<size_t>(height) * sides + 1);
    std::vector<uint8_t> back_pixels(stride * static_cast<size_t>(back_height) + 1);
    ScanImage front{kWidth, height, 0, front_pixels.data()};
    ScanImage back{kWidth, back_height, 0, back_pixels.data()};

    if (whole_image) {
        if (a6::A6_ReadWholeImage(s, front, reply_lines, two_sided) != TOLMARIX_OK) return 0;
        if (front.height > std::min<int64_t>({height, s.line_number, reply_lines}))
            __builtin_trap();
    } else {
        a6::BandBuffers buffers;
        if (!buffers.allocate(s, two_sided)) return 0;
        a6::A6_ReadScanBlocks(s, buffers, front, two_sided ? &back : nullptr);
        if (front.height > std::min<int32_t>(height, s.line_number)) __builtin_trap();
        if (two_sided && back.height > std::min<int32_t>(back_height, s.line_number))
            __builtin_trap();
    }
    if (front.height < 0 || front.width != kWidth || front.bits != bits) __builtin_trap();
    return 0;
}
