// The RK220 family's block stream as the scanner sends it, into a record sized as the scans size
// it: the buffer reader (with and without a variant's front-line treatment) and the read-scan
// protocol's side image, whose blocks the device announces. Whatever the blocks hold, or however
// the stream ends, the record gets at most its rows, of a geometry the scan can have.
#include <cstdint>
#include <vector>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "drivers/rk220/rk220_scan.h"
#include "drivers/rk220/rk220_read_scan.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::rk220;
using namespace tolmarix::shared;

constexpr uint8_t kVersionBytes[] = {136, 137, 138, 139, 140, 226, 227};
constexpr int kDpis[] = {200, 158, 100};
constexpr int kRotations[] = {0, 180, 90};

// A front-line treatment that writes every byte of the line, as the RK220G's does.
void InvertLine(void*, std::span<uint8_t> line) {
    for (uint8_t& p : line) p = static_cast<uint8_t>(~p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedDevice()) return 0;
    fuzzing::FuzzInput in(data, size);
    Rk220State& s = g_rk220;
    s = Rk220State{};
    s.fw_version = in.pick(kVersionBytes);
    const uint8_t flags = in.byte();
    s.version_word = static_cast<uint16_t>(s.fw_version << 8 | (flags & 1));
    const bool two_sided = (flags & 2) != 0;
    const int reader = (flags >> 2) & 3;  // 0, 3: buffer reader; 1: side image; 2: fetched side
    g_imageDpi = in.pick(kDpis);
    g_rotateImage = in.pick(kRotations);
    const int32_t format = in.byte() % 4;
    const int32_t lines = in.range(0, 320);
    const int32_t height = in.range(0, 320);
    s.adc.Adc_threshold0 = in.byte();
    s.adc.Adc_threshold1 = in.byte();
    s.pixel_format = static_cast<uint8_t>(format);
    s.select_pending = 1;
    fuzzing::FeedDevice(in.rest());

    const int sides = reader == 1 || reader == 2 ? 1 : two_sided ? 2 : 1;
    // As the scans size it: the height's rows of the full line width for each side.
    std::vector<uint8_t> pixels(static_cast<size_t>(height) * kScanWidth * sides + 1);
    ScanImage record{kScanWidth, height, 0, pixels.data()};
    if (reader == 1 || reader == 2) {
        ImageReadStorage storage;
        if (!PrepareSideRead(storage, height, s)) return 0;
        // 10: the device did not announce the image, which is then not read.
        if (RK220_ReadScanImage(&record, kScanWidth, lines, format, 0, reader == 1, storage, s) != 1)
            return 0;
    } else {
        PreparedRead read;
        if (!PrepareImageRead(read, kScanWidth, lines, format, two_sided, height, s)) return 0;
        ReaderVariant variant;
        if ((flags & 0x10) != 0) variant.front_treatment = InvertLine;
        variant.front_bits_high_first_always = (flags & 0x20) != 0;
        ReadPreparedImage(read, record, variant);
    }
    if (record.height < 0 || record.height > height) __builtin_trap();
    if (record.width != kScanWidth && record.width != kScanWidth / 2) __builtin_trap();
    if (record.bits != BitsOfFormat(format)) __builtin_trap();
    if (ScanImageStride(record.width, record.bits) * record.height * sides >
        static_cast<int64_t>(pixels.size()))
        __builtin_trap();
    return 0;
}
