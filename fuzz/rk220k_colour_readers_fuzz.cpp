// The colour model's marker stream as the scanner sends it (65024-byte transfers, the last
// closing with the end marker), read by each of its readers: the raw reader of the buffer scan,
// the select reader in every colour mode and depth, and the three-colour reader, with the deskew
// option on or off. Each record gets no more than its entry geometry holds: three rows of its
// width a line for raw rows, its height's lines at its stride for planes, width / 4 bytes a line
// for the three-colour image, which then unpacks to one code a pixel, each black, white or red.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220k/colour_planes.h"
#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/three_colour.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::rk220k;

constexpr int kDpis[] = {200, 100, 300};
constexpr int32_t kWidths[] = {1728, 864, 2592, 12, 3};
constexpr uint32_t kFormats[] = {0, 1, 2, 24, 7};
constexpr int32_t kBits[] = {8, 4, 1, 24, 0};

enum Reader { kRaw, kSelect, kThreeColour };

// A caller's record: `bytes` of data (and a byte more: it always has data), its entry geometry
// as given.
struct Record {
    Record(int32_t width, int32_t height, int32_t bits, uint64_t bytes)
        : pixels(static_cast<size_t>(bytes) + 1), image{width, height, bits, pixels.data()} {}
    std::vector<uint8_t> pixels;
    ScanImage image;
};

void CheckRows(const ScanImage& image, int64_t most) {
    if (image.height < 0 || image.height > most) __builtin_trap();
}

void CheckThreeColour(const Record& first, const ScanImage& second, int32_t height) {
    const ScanImage& image = first.image;
    if (image.bits != kThreeColourBits || second.height != 0) __builtin_trap();
    CheckRows(image, height);
    // Unpacked as the record says: its width (the raw row) over the lines it holds.
    const auto width = static_cast<uint32_t>(image.width);
    if (static_cast<uint64_t>(image.height) * ThreeColourLineBytes(width) > first.pixels.size() - 1)
        __builtin_trap();
    std::vector<uint8_t> codes(static_cast<size_t>(width) * static_cast<size_t>(image.height));
    RK220K_UnpackThreeColor(&image, codes.data());
    if (std::any_of(codes.begin(), codes.end(), [](uint8_t c) { return c > kCodeRed; }))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzing::OpenFuzzedDevice()) return 0;
    fuzzing::FuzzInput in(data, size);
    const Reader reader = static_cast<Reader>(in.byte() % 3);
    g_imageDpi = in.pick(kDpis);
    const auto width = static_cast<uint32_t>(in.pick(kWidths));
    const uint32_t format = in.pick(kFormats);
    const int32_t first_bits = in.pick(kBits);
    const int32_t second_bits = in.pick(kBits);
    const int32_t height = in.range(0, 120);
    const auto lines = static_cast<uint32_t>(in.range(0, 120));
    ColourImageSettings settings;
    settings.scan_color = in.byte() % 8;
    settings.deskew_option = in.byte() & 1;
    settings.device_lines = static_cast<uint16_t>(in.range(0, 120));
    settings.threshold_cache = {in.byte(), in.byte(), in.byte()};
    fuzzing::FeedDevice(in.rest());

    const auto w = static_cast<int32_t>(width);
    const uint64_t raw_bytes = 3ull * static_cast<uint64_t>(height) * width;
    const bool three_rows = settings.scan_color == 0;
    switch (reader) {
        case kRaw: {
            Record image(w, height, first_bits, raw_bytes);
            if (RK220K_ReadScanData(&image.image, width, lines, format, 0) == 1)
                CheckRows(image.image, 3 * height);
            break;
        }
        case kSelect: {
            // Each record at its depth after the format code: its entry height of lines at that
            // depth, or three raw rows a line in mode 0.
            const int32_t first_depth = BitsOfPixelFormat(format, first_bits);
            const int32_t second_depth = BitsOfPixelFormat(format, second_bits);
            Record first(w, height, first_bits,
                         three_rows ? raw_bytes
                                    : static_cast<uint64_t>(height) * PlaneLineBytes(width, first_depth));
            Record second(w, height, second_bits,
                          static_cast<uint64_t>(height) * PlaneLineBytes(width, second_depth));
            if (RK220K_ReadSelectScanData(&first.image, &second.image, width, lines, format, 0,
                                          settings) != 1)
                break;
            CheckRows(first.image, three_rows ? 3 * height : std::max<int64_t>(height, lines));
            CheckRows(second.image, height);
            break;
        }
        case kThreeColour: {
            Record first(w, height, 0, static_cast<uint64_t>(height) * ThreeColourLineBytes(width));
            Record second(w, height, 0, first.pixels.size() - 1);
            if (RK220K_ReadThreeColorScanData(&first.image, &second.image, width, lines, 0, 0,
                                              settings) != 1)
                break;
            if (settings.scan_color >= 1 && settings.scan_color <= 3)
                CheckThreeColour(first, second.image, height);
            break;
        }
    }
    return 0;
}
