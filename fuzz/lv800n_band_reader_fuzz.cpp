// The LV800N's band stream as the scanner sends it (the two status bytes, then the bands), in and
// out of calibration mode, one side or two, into a record of its height's lines: whatever the
// transfers hold, however short or late they come, no more lines are copied than the record
// holds, and its height never grows.
#include <cstdint>
#include <vector>

#include "drivers/lv800n/lv800n_band_reader.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedDevice()) return 0;
    fuzzing::FuzzInput in(data, size);
    const uint32_t pixel_format = in.byte() % 4;
    const uint8_t flags = in.byte();
    const bool both_sides = (flags & 1) != 0;
    const bool calibration = (flags & 2) != 0;
    const auto line_number = static_cast<uint32_t>(in.range(0, 400));
    const int32_t height = in.range(0, 400);
    fuzzing::FeedDevice(in.rest());

    const lv800::BandScan scan = lv800n::BandScanOf(pixel_format, line_number, both_sides);
    std::optional<lv800n::BandStorage> storage = lv800n::AllocateBandStorage(scan);
    if (!storage) return 0;
    const uint32_t line = lv800::BandLineBytes(pixel_format);
    // As the callers give it: the height's lines of 864 pixels at the depth (and a byte more: a
    // caller's record always has data).
    std::vector<uint8_t> pixels(static_cast<size_t>(height) * line + 1);
    ScanImage record{static_cast<int32_t>(lv800::kLinePixels), height, 0, pixels.data()};
    lv800n::LV800N_ReadScanBands(record, scan, calibration, *storage, lv800n::ReadWholeTransfer);
    if (record.height < 0 || record.height > height) __builtin_trap();
    if (record.bits != shared::BitsOfFormat(static_cast<int>(pixel_format))) __builtin_trap();
    return 0;
}
