/*
 * Turns sheet faces into the byte stream of a scan. FaceLine fetches a row, PackRow reduces its
 * depth, and FramedBands calls a line maker for each line and adds the status bytes. BandStream
 * supplies the PTW5's maker; other scanners can pass their own to the same framing.
 */
#include "sim/ptw5/ptw5_band_stream.h"

#include <algorithm>

namespace tolmarix::sim {
namespace {

constexpr int kLines = 32;
constexpr uint8_t kWhite = 255;

int Depth(uint8_t pixel_size) { return pixel_size == 1 ? 4 : pixel_size == 2 ? 1 : 8; }

}  // namespace

std::vector<uint8_t> FaceLine(const SheetFace& face, int line) {
    std::vector<uint8_t> out(kPtw5Width, kWhite);
    if (line >= face.height) return out;
    const int row = face.height - 1 - line;
    // A narrower face keeps white on the right; a wider one is cut at 864 pixels.
    const int n = std::min(face.width, kPtw5Width);
    std::copy_n(face.pixels.begin() + static_cast<std::ptrdiff_t>(row) * face.width, n,
                out.begin());
    return out;
}

std::vector<uint8_t> PackRow(const std::vector<uint8_t>& pixels, int bits, uint8_t threshold,
                             bool high_first) {
    if (bits == 8) return pixels;
    const size_t per_byte = static_cast<size_t>(8 / bits);
    // Pixels that do not fill a last byte are dropped; 864 divides evenly at both packed depths.
    std::vector<uint8_t> out(pixels.size() / per_byte, 0);
    for (size_t i = 0; i < out.size() * per_byte; ++i) {
        const size_t slot = i % per_byte;
        // At 1 bit, pixel 0 goes to bit 7 with high_first and to bit 0 without it.
        const unsigned shift =
            static_cast<unsigned>(high_first ? 8 - bits - slot * bits : slot * bits);
        const unsigned v = bits == 4 ? pixels[i] >> 4 : (pixels[i] > threshold ? 1u : 0u);
        out[i / per_byte] = static_cast<uint8_t>(out[i / per_byte] | (v << shift));
    }
    return out;
}

// The front's height alone decides the count, for two-sided scans too.
int BandImageLines(const Sheet& sheet, const BandSettings& settings) {
    return std::min<int>(sheet.front.height, settings.line_number);
}

int BandTransfers(const Sheet& sheet, const BandSettings& settings, const StreamShape& shape) {
    if (shape.blocks) return *shape.blocks;
    // Rounds up: 100 lines need 4 transfers, and 0 lines need none. A line number of 40 still
    // gives 64 lines, the last 24 taken from the sheet if it is long enough.
    return (BandImageLines(sheet, settings) + kLines - 1) / kLines;
}

std::vector<uint8_t> FramedBands(const Sheet& sheet, const BandSettings& s,
                                 const StreamShape& shape, int sides, const BandLine& make) {
    const int image = BandTransfers(sheet, s, shape);
    const int total = image + shape.extra_blocks;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total) *
                (2 + static_cast<size_t>(sides) * kLines * kPtw5Width * Depth(s.pixel_size) / 8));
    for (int t = 0; t < total; ++t) {
        // Extra transfers come after this one and carry more_value again.
        const bool last = t == image - 1;
        out.push_back(last && shape.marks_end ? shape.end_value : shape.more_value);
        // The count wraps to 0 after 255.
        out.push_back(static_cast<uint8_t>(t));
        for (int side = 0; side < sides; ++side)
            for (int i = 0; i < kLines; ++i) {
                const std::vector<uint8_t> row =
                    make(side, t < image ? t * kLines + i : sheet.front.height);
                out.insert(out.end(), row.begin(), row.end());
            }
    }
    return out;
}

std::vector<uint8_t> BandStream(const Sheet& sheet, const BandSettings& s,
                                const StreamShape& shape, BandPass pass) {
    const int bits = Depth(s.pixel_size);
    // A reverse pass has one side whatever the settings say.
    const int sides = pass == BandPass::Forward && s.two_sided ? 2 : 1;
    return FramedBands(sheet, s, shape, sides, [&](int side, int line) {
        if (pass == BandPass::Reverse)
            return PackRow(FaceLine(sheet.back, line), bits, s.threshold[1], true);
        if (side == 0) {
            std::vector<uint8_t> mirrored = FaceLine(sheet.front, line);
            std::reverse(mirrored.begin(), mirrored.end());
            return PackRow(mirrored, bits, s.threshold[0], true);
        }
        return PackRow(FaceLine(sheet.back, line), bits, s.threshold[1], false);
    });
}

}  // namespace tolmarix::sim
