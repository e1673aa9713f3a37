/*
 * Keeps the process's one shading model and moves its two halves, level values and column
 * corrections, between the host and the scanner. Each load changes its half only after the
 * transfer succeeded, marks it as loaded and rebuilds the line table derived from the model, so
 * the halves may be loaded in either order. The scans ask ShadingUsable before they rely on that
 * table.
 */
#include "drivers/rk220g/rk220g_shading.h"

#include <algorithm>
#include <vector>

#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "tolmarix.h"

namespace tolmarix::rk220g {
namespace {

uint32_t TableBytes(uint8_t twoSided) {
    return twoSided != 0 ? 2 * kShadingTableBytes : kShadingTableBytes;
}

}  // namespace

ShadingTables g_rk220g_shading;

// In place: the tables are too large for a temporary on the stack.
void ClearShading() {
    ShadingTables& t = g_rk220g_shading;
    t.model.levels.fill(0);
    for (auto& row : t.model.corrections) row.fill(0);
    t.corrections_loaded = t.levels_loaded = false;
    // Comes last because the line table is derived from the model and would otherwise still hold
    // the old corrections.
    BuildShadingLineTable(t.model, t.lines);
}

bool ShadingUsable() {
    const ShadingTables& t = g_rk220g_shading;
    return t.corrections_loaded && t.levels_loaded && ShadingLevelsRise(t.model);
}

int RK220G_LoadLevelTable() {
    std::array<uint8_t, kShadingLevelBlockBytes> block{};
    if (Cmd1_ReadGrayCalibration(block) != 1) return TOLMARIX_DEVICE_ERROR;
    std::copy(block.begin(), block.end(), g_rk220g_shading.model.levels.begin());
    g_rk220g_shading.levels_loaded = true;
    BuildShadingLineTable(g_rk220g_shading.model, g_rk220g_shading.lines);
    return TOLMARIX_OK;
}

// Sends the caller's levels, not the model's, and leaves the host's model and its loaded flags
// alone.
int RK220G_SaveLevelTable(const std::array<int32_t, kShadingLevels>& levels) {
    std::array<uint32_t, kShadingLevels> values{};
    std::transform(levels.begin(), levels.end(), values.begin(),
                   [](int32_t v) { return static_cast<uint32_t>(v); });
    return Cmd1_WriteGrayTable(values) == 1 ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK220G_LoadCorrectionTable(uint8_t twoSided) {
    const uint32_t n = TableBytes(twoSided);
    // The flash cannot be read in one step here: the table goes to the device's buffer first, and
    // the read below fetches it from there.
    if (LoadFlash(kCommandSet1Buffers, kShadingTableAddress, kBufferShadingTable, n) != 1)
        return TOLMARIX_DEVICE_ERROR;
    std::vector<uint8_t> bytes(n);
    // A table whose checksums never agreed is not taken: a damaged table would be applied to
    // every corrected scan.
    if (ReadDeviceBuffer(kCommandSet1Buffers, kBufferShadingTable, bytes, Usb_BulkRead) != 1)
        return TOLMARIX_DEVICE_ERROR;
    auto& corrections = g_rk220g_shading.model.corrections;
    // Level k's row starts at byte k * 1728, so level 1, column 0 is byte 1728. The second half of
    // a two-sided table is read for the transfer but not used.
    for (size_t k = 0; k < kShadingLevels; ++k)
        for (int c = 0; c < kShadingColumns; ++c)
            corrections[k][c] = static_cast<int8_t>(bytes[k * kShadingColumns + c]);
    g_rk220g_shading.corrections_loaded = true;
    BuildShadingLineTable(g_rk220g_shading.model, g_rk220g_shading.lines);
    return TOLMARIX_OK;
}

int RK220G_SaveCorrectionTable(uint8_t twoSided) {
    const uint32_t n = TableBytes(twoSided);
    // Zero filled because the loops write only the first 27648 bytes; a two-sided table's second
    // half goes out as these zeros.
    std::vector<uint8_t> bytes(n, 0);
    const auto& corrections = g_rk220g_shading.model.corrections;
    for (size_t k = 0; k < kShadingLevels; ++k)
        for (int c = 0; c < kShadingColumns; ++c)
            bytes[k * kShadingColumns + c] =
                static_cast<uint8_t>(std::clamp<int32_t>(corrections[k][c], -128, 127));
    // The chain stops at the first failure, so the copy to flash is requested only after the bytes
    // reached the buffer.
    const bool ok = Cmd1_SetFlashAddress(kShadingTableAddress) == 1 &&
                    Cmd1_SetDataLength(n) == 1 &&
                    Cmd1_BeginBufferWrite(kBufferShadingTable, n) == 1 &&
                    Usb_BulkWrite(bytes.data(), n) == 1 &&
                    Cmd1_BufferToFlash(kBufferShadingTable, n) == 1;
    return ok ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

}  // namespace tolmarix::rk220g
