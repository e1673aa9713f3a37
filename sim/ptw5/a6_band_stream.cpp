/*
 * Builds the A6's two image forms from one line maker, A6FaceLine, which settles direction,
 * threshold and bit order for a face. The framed form hands that maker to FramedBands, while the
 * whole image appends its rows directly, without status bytes or padding to 32 lines.
 */
#include "sim/ptw5/a6_band_stream.h"

#include <algorithm>

namespace tolmarix::sim {
namespace {

int Depth(uint8_t pixel_size) { return pixel_size == 1 ? 4 : pixel_size == 2 ? 1 : 8; }

}  // namespace

std::vector<uint8_t> A6FaceLine(const Sheet& sheet, A6Line kind, int line,
                                const BandSettings& s) {
    const int bits = Depth(s.pixel_size);
    if (kind == A6Line::Back) {
        std::vector<uint8_t> mirrored = FaceLine(sheet.back, line);
        std::reverse(mirrored.begin(), mirrored.end());
        return PackRow(mirrored, bits, s.threshold[1], bits == 4);
    }
    // The two front kinds differ only at 4 bits: pixels 0xA0, 0x50 pack to 0xA5 for WholeFront and
    // 0x5A for BandFront.
    return PackRow(FaceLine(sheet.front, line), bits, s.threshold[0],
                   kind == A6Line::WholeFront && bits == 4);
}

std::vector<uint8_t> A6BandStream(const Sheet& sheet, const BandSettings& s,
                                  const StreamShape& shape) {
    return FramedBands(sheet, s, shape, s.two_sided ? 2 : 1, [&](int side, int line) {
        return A6FaceLine(sheet, side == 0 ? A6Line::BandFront : A6Line::Back, line, s);
    });
}

std::vector<uint8_t> A6WholeImage(const Sheet& sheet, const BandSettings& s) {
    const int lines = BandImageLines(sheet, s);
    std::vector<uint8_t> out;
    auto add = [&](A6Line kind) {
        for (int line = 0; line < lines; ++line) {
            const std::vector<uint8_t> row = A6FaceLine(sheet, kind, line, s);
            out.insert(out.end(), row.begin(), row.end());
        }
    };
    if (s.two_sided) {
        add(A6Line::Back);
        // BandFront, not WholeFront, keeps the low-bits-first packing in a two-sided image.
        add(A6Line::BandFront);
    } else {
        add(A6Line::WholeFront);
    }
    return out;
}

}  // namespace tolmarix::sim
