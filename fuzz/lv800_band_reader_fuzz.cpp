// The LV800's band stream as the scanner sends it (bands, then the two status bytes) into a
// record whose width × height is its capacity in bytes, one side or two, and its raw stream in
// one read to a file. The record gets no more lines than its capacity, its height and the line
// number allow, whatever the transfers hold, however short or late they come.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800/lv800_scan.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::lv800;

constexpr int32_t kWidths[] = {864, 432, 108, 1, 1000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tolmarix-lv800-fuzz-" + std::to_string(getpid()) + ".raw";
    if (!fuzzing::OpenFuzzedDevice()) return 0;
    fuzzing::FuzzInput in(data, size);
    BandScan scan;
    scan.pixel_format = in.byte() % 4;
    const uint8_t flags = in.byte();
    scan.both_sides = (flags & 1) != 0;
    const bool raw_file = (flags & 2) != 0;
    scan.line_number = static_cast<uint32_t>(in.range(0, 400));
    const int32_t width = in.pick(kWidths);
    const int32_t height = in.range(0, 400);
    fuzzing::FeedDevice(in.rest());

    if (raw_file) {
        std::filesystem::remove(path);
        const bool written = LV800_SaveRawScan(path.c_str(), kLinePixels, scan.line_number,
                                               scan.pixel_format, scan.both_sides);
        std::error_code error;
        const uintmax_t bytes = std::filesystem::file_size(path, error);
        const uintmax_t expected =
            uintmax_t{BandLineBytes(scan.pixel_format)} * scan.line_number * (scan.both_sides ? 2 : 1);
        if (written != (!error && bytes == expected)) __builtin_trap();
        return 0;
    }
    ScanImage record{width, height, 0, nullptr};
    // Its capacity, and a byte more: a caller's record always has data.
    std::vector<uint8_t> pixels(static_cast<size_t>(BandCapacity(record)) + 1);
    record.data = pixels.data();
    LV800_ReadScanBands(record, scan, ReadBandTransfer);
    const uint64_t rounded = (uint64_t{scan.line_number} + kBandLines - 1) / kBandLines * kBandLines;
    if (record.height < 0 || record.height > height || static_cast<uint64_t>(record.height) > rounded)
        __builtin_trap();
    if (uint64_t{BandLineBytes(scan.pixel_format)} * static_cast<uint64_t>(record.height) > pixels.size() - 1)
        __builtin_trap();
    if (record.width != static_cast<int32_t>(kLinePixels) ||
        record.bits != shared::BitsOfFormat(static_cast<int>(scan.pixel_format)))
        __builtin_trap();
    return 0;
}
