/*
 * Walks blocks, sides and lines in nested loops and asks a callable for the bytes of each image
 * line. The two stream functions share that loop: one callable gives lines in scanning order with
 * the firmware's byte layout, the other gives unreversed lines from a face's bottom row. An image
 * line starts as one 8-bit row taken from the sheet, and thinning, packing or reversal follows.
 * The line length handed to the loop must equal what the callable returns, or white blocks would
 * differ in size from image blocks.
 */
#include "sim/scan/block_stream.h"

#include <algorithm>

namespace tolmarix::sim {
namespace {

constexpr int kLines = 32;
constexpr uint8_t kWhite = 255;

int Depth(uint8_t pixel_size) { return pixel_size == 1 ? 4 : pixel_size == 2 ? 1 : 8; }

bool SendsEightBit(uint8_t version_byte) { return version_byte >= 0xE0; }

// The order of a face's rows in what the device sends.
enum class View {
    Scanning,  // as the sensors meet them: the front from its bottom row, the back from its top
    Held,      // each face from its bottom row, as a BMP file shows it upright
};

// What sensor `side` sees at scan line `line`: the sheet's row at the resolution's pitch.
void SensorLine(const Sheet& sheet, int side, int line, const ScanSettings& s, View view,
                std::vector<uint8_t>& out) {
    // Filling with white first covers both short cases: a line past the sheet returns as it is,
    // and a face narrower than the width keeps white at its right.
    out.assign(static_cast<size_t>(s.width), kWhite);
    const SheetFace& face = side == 0 ? sheet.front : sheet.back;
    const int y = static_cast<int>(static_cast<int64_t>(line) * 200 / s.dpi);
    if (y >= face.height) return;
    const int row = side == 1 && view == View::Scanning ? y : face.height - 1 - y;
    const int n = std::min(face.width, s.width);
    std::copy_n(face.pixels.begin() + static_cast<std::ptrdiff_t>(row) * face.width, n,
                out.begin());
}

// Sensor pixels packed to the depth, leftmost pixel in the high bits.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& pixels, int bits, uint8_t threshold) {
    if (bits == 8) return pixels;
    const size_t per_byte = static_cast<size_t>(8 / bits);
    // Pixels that don't fill a last byte are dropped. A width of 1728 loses none: 864 bytes at 4
    // bits, 216 at 1 bit.
    std::vector<uint8_t> out(pixels.size() / per_byte, 0);
    for (size_t i = 0; i < out.size() * per_byte; ++i) {
        const unsigned shift = static_cast<unsigned>(8 - bits - (i % per_byte) * bits);
        // Four bits keep the high half of the pixel, so 200 becomes 12, and ignore the threshold.
        // At 1 bit a pixel equal to the threshold gives 0.
        const unsigned v = bits == 4 ? pixels[i] >> 4 : (pixels[i] > threshold ? 1u : 0u);
        out[i / per_byte] = static_cast<uint8_t>(out[i / per_byte] | (v << shift));
    }
    return out;
}

// Mirrors the order of the pixels and keeps each pixel's own bits in order: 0x12 becomes 0x21 at 4
// bits, 0x01 becomes 0x80 at 1 bit.
uint8_t PixelsReversed(uint8_t b, int bits) {
    if (bits == 4) return static_cast<uint8_t>((b << 4) | (b >> 4));
    if (bits == 8) return b;
    uint8_t r = 0;
    for (int k = 0; k < 8; ++k) r = static_cast<uint8_t>(r | (((b >> k) & 1) << (7 - k)));
    return r;
}

// One line of one side as the firmware sends it in a scan's block stream.
std::vector<uint8_t> StreamLine(const Sheet& sheet, int side, int line, const ScanSettings& s,
                                std::vector<uint8_t>& sensor) {
    SensorLine(sheet, side, line, s, View::Scanning, sensor);
    // This branch ignores the pixel size and threshold, and neither side is reversed.
    if (SendsEightBit(s.version_byte)) {
        if (s.dpi != 100) return sensor;
        std::vector<uint8_t> half(sensor.size() / 2);
        for (size_t j = 0; j < half.size(); ++j) half[j] = sensor[2 * j];
        return half;
    }
    const int bits = Depth(s.pixel_size);
    std::vector<uint8_t> packed = Packed(sensor, bits, s.threshold[side]);
    // Only whole bytes change places here, so at 1 or 4 bits the front line is not a full mirror
    // image; the pixels inside a byte keep their order.
    if (side == 0) {
        std::reverse(packed.begin(), packed.end());
    } else {
        for (uint8_t& b : packed) b = PixelsReversed(b, bits);
    }
    return packed;
}

// Must follow the same cases as StreamLine, since white blocks are sized from it.
size_t StreamLineBytes(const ScanSettings& s) {
    if (SendsEightBit(s.version_byte)) return s.dpi == 100 ? s.width / 2 : s.width;
    return static_cast<size_t>(s.width) * Depth(s.pixel_size) / 8;
}

// Rounds up, so 1001 rows at 100 DPI make 501 lines. The front's height decides for both sides.
int SheetLines(const Sheet& sheet, const ScanSettings& s) {
    return static_cast<int>((static_cast<int64_t>(sheet.front.height) * s.dpi + 199) / 200);
}

void Status(std::vector<uint8_t>& out, bool last, int block, const StreamShape& shape) {
    out.push_back(last && shape.marks_end ? shape.end_value : shape.more_value);
    out.push_back(static_cast<uint8_t>(block));
}

// Blocks of the image followed by the extra white ones; `line` makes line i of `side`.
template <typename MakeLine>
std::vector<uint8_t> Blocks(int image_blocks, int sides, size_t line_bytes,
                            const StreamShape& shape, MakeLine line) {
    const int total = image_blocks + shape.extra_blocks;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total) * (2 + kLines * line_bytes * sides));
    for (int block = 0; block < total; ++block) {
        // Extra blocks come after the end value and carry the other value. With no image blocks,
        // no block is marked as the last.
        Status(out, block == image_blocks - 1, block, shape);
        for (int side = 0; side < sides; ++side)
            for (int i = 0; i < kLines; ++i) {
                if (block >= image_blocks) {
                    out.insert(out.end(), line_bytes, kWhite);
                    continue;
                }
                const std::vector<uint8_t> bytes = line(side, block * kLines + i);
                out.insert(out.end(), bytes.begin(), bytes.end());
            }
    }
    return out;
}

}  // namespace

std::vector<uint8_t> ScanningLine(const Sheet& sheet, int side, int line, int width, int bits,
                                  uint8_t threshold) {
    ScanSettings s;
    s.width = width;
    std::vector<uint8_t> sensor;
    SensorLine(sheet, side, line, s, View::Scanning, sensor);
    return Packed(sensor, bits, threshold);
}

int ImageBlocks(const Sheet& sheet, const ScanSettings& settings, const StreamShape& shape) {
    if (shape.blocks) return *shape.blocks;
    const int by_sheet = (SheetLines(sheet, settings) + kLines - 1) / kLines;
    // A line number of 100 allows 4 blocks, which is 128 lines.
    const int by_line_number = (settings.line_number + kLines - 1) / kLines;
    return std::min(by_sheet, by_line_number);
}

std::vector<uint8_t> BlockStream(const Sheet& sheet, const ScanSettings& settings,
                                 const StreamShape& shape) {
    std::vector<uint8_t> sensor;
    return Blocks(ImageBlocks(sheet, settings, shape), settings.two_sided ? 2 : 1,
                  StreamLineBytes(settings), shape,
                  [&](int side, int line) { return StreamLine(sheet, side, line, settings, sensor); });
}

std::vector<uint8_t> HeldImageStream(const Sheet& sheet, int side, const ScanSettings& settings,
                                     const StreamShape& shape) {
    const int bits = Depth(settings.pixel_size);
    std::vector<uint8_t> sensor;
    // The loop runs for one side and passes index 0, so the callable ignores it and uses the
    // captured side for both face and threshold.
    return Blocks(ImageBlocks(sheet, settings, shape), 1,
                  static_cast<size_t>(settings.width) * bits / 8, shape, [&](int, int line) {
                      SensorLine(sheet, side, line, settings, View::Held, sensor);
                      return Packed(sensor, bits, settings.threshold[side]);
                  });
}

}  // namespace tolmarix::sim
