/*
 * Adds a front column response to the scans of the base scanner and sets up the grey options,
 * shading levels and shading table. An ordinary scan start runs the base class on an altered copy
 * of the sheet, while a calibration start passes straight through. Block setters write current and
 * stored together; the table goes directly into flash.
 */
#include "sim/rk220/rk220g_scanner.h"

#include <algorithm>
#include <memory>

namespace tolmarix::sim {

std::shared_ptr<Sheet> SeenThrough(const Sheet& sheet, const std::vector<int>& response) {
    auto seen = std::make_shared<Sheet>(sheet);
    SheetFace& face = seen->front;
    // Columns past the end of the response, or of the sheet, are left alone, so a short response
    // is allowed.
    const int columns = std::min(face.width, static_cast<int>(response.size()));
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < columns; ++x)
            face.at(x, y) = static_cast<uint8_t>(std::clamp(face.at(x, y) + response[x], 0, 255));
    return seen;
}

Rk220gScanner::Rk220gScanner(uint8_t minor) : Rk220Scanner(0xE3, minor) {}

void Rk220gScanner::set_gray_options(const std::array<uint8_t, 9>& block) {
    rk220.gray_option.current = rk220.gray_option.stored = block;
}

void Rk220gScanner::set_shading_levels(const std::array<uint8_t, 16>& levels) {
    rk220.shading_levels.current = rk220.shading_levels.stored = levels;
}

void Rk220gScanner::store_shading_table(const std::vector<uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), state.memory.flash.begin() + kShadingTableAddress);
}

std::vector<uint8_t> Rk220gScanner::stored_shading_table(uint32_t count) const {
    const auto from = state.memory.flash.begin() + kShadingTableAddress;
    return std::vector<uint8_t>(from, from + count);
}

void Rk220gScanner::scan_started(const ScanStart& start) {
    // Calibration scans apply the column response themselves (see calibration_stream).
    if (column_response.empty() || start.calibration) {
        Rk220Scanner::scan_started(start);
        return;
    }
    // Holds the unaltered sheet during the base call; without putting it back, the next start
    // would add the response a second time.
    const std::shared_ptr<const Sheet> original = sheet;
    sheet = SeenThrough(*original, column_response);
    Rk220Scanner::scan_started(start);
    sheet = original;
}

}  // namespace tolmarix::sim
