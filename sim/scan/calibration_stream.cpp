/*
 * Computes one block of sensor samples, side by side and line by line, and repeats it for the
 * extra blocks. Each sample goes from a sheet pixel, or 0 where there is none, through SensorLevel
 * with that side's gain and offset. A helper builds plain sheets to scan.
 */
#include "sim/scan/calibration_stream.h"

#include <algorithm>

namespace tolmarix::sim {
namespace {

constexpr int kLines = 32;
constexpr int kSensorWidth = 1728;

// The sheet pixel sensor `side` meets at column x of scan line `line`, 0 off the sheet.
uint8_t SheetPixel(const Sheet* sheet, int side, int line, int x, uint16_t dpi) {
    if (sheet == nullptr) return 0;
    const SheetFace& face = side == 0 ? sheet->front : sheet->back;
    // At 100 DPI the 32 lines reach from row 0 to row 62. Columns need no such scaling, because
    // the caller already steps x in sensor pixels.
    const int y = static_cast<int>(int64_t{line} * 200 / dpi);
    if (x >= face.width || y >= face.height) return 0;
    return face.at(x, side == 0 ? face.height - 1 - y : y);
}

}  // namespace

std::vector<uint8_t> CalibrationStream(const Sheet* sheet, unsigned mode, uint16_t dpi,
                                       const std::array<CalibrationSide, 2>& sides,
                                       const StreamShape& shape) {
    if (mode > 2) return {};
    const int step = dpi == 100 ? 2 : 1;
    const int sides_sent = mode == 0 ? 1 : 2;
    std::vector<uint8_t> block;
    // The single image block is also the last one, so it carries the end value, and its copies
    // repeat that value and the count 0.
    block.push_back(shape.marks_end ? shape.end_value : shape.more_value);
    block.push_back(0);
    for (int side = 0; side < sides_sent; ++side) {
        const CalibrationSide& s = sides[side];
        for (int line = 0; line < kLines; ++line)
            for (int x = 0; x < kSensorWidth; x += step)
                block.push_back(SensorLevel(s.response, SheetPixel(sheet, side, line, x, dpi),
                                            s.gain, s.offset));
    }
    std::vector<uint8_t> out;
    out.reserve(block.size() * (1 + static_cast<size_t>(std::max(shape.extra_blocks, 0))));
    // The bound is inclusive because the image block itself counts: 2 extra blocks give 3 in all.
    for (int i = 0; i <= shape.extra_blocks; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::shared_ptr<Sheet> CalibrationSheet(int first, int last, uint8_t level, int rows) {
    auto sheet = std::make_shared<Sheet>(
        Sheet{SheetFace(kSensorWidth, rows, 0), SheetFace(kSensorWidth, rows, 0)});
    // Clamping both ends keeps the writes inside the row; if `first` lies beyond `last`, the faces
    // stay all 0.
    for (SheetFace* face : {&sheet->front, &sheet->back})
        for (int y = 0; y < rows; ++y)
            for (int x = std::max(first, 0); x <= std::min(last, kSensorWidth - 1); ++x)
                face->at(x, y) = level;
    return sheet;
}

}  // namespace tolmarix::sim
