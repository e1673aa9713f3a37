/*
 * Each operation tests that the scanner is on before its single device request. The three writes
 * meet in WritePair and differ only in selector and values; the side read goes through
 * ReadGrayOptions, which takes the whole block at once. A successful switch write or block read
 * also refreshes g_rk220g_gray_option0, the copy the scan code consults when it decides on shading
 * correction.
 */
#include "drivers/rk220g/rk220g_gray_options.h"

#include <algorithm>
#include <array>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_state.h"

namespace tolmarix::rk220g {
namespace {

constexpr uint8_t kSwitchSelector = 0;
constexpr uint8_t kFrontGainOffset = 1, kFrontBrightContrast = 2;
constexpr uint8_t kBackGainOffset = 3, kBackBrightContrast = 4;

bool ScannerIsOn() { return g_scannerOn == 1; }

int WritePair(uint8_t selector, uint8_t a, uint8_t b) {
    if (!ScannerIsOn()) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_WriteGrayOption(selector, a, b));
}

}  // namespace

int WriteGrayOption0(uint8_t value) {
    const int result = WritePair(kSwitchSelector, value, 0);
    // The copy changes only once the write has succeeded, so after a refusal or failure scans keep
    // acting on the last value known.
    if (result == TOLMARIX_OK) g_rk220g_gray_option0 = value;
    return result;
}

int WriteGrayOption1(uint8_t side, uint8_t gain, uint8_t offset) {
    return WritePair(side == 0 ? kFrontGainOffset : kBackGainOffset, gain, offset);
}

int WriteGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast) {
    return WritePair(side == 0 ? kFrontBrightContrast : kBackBrightContrast, bright, contrast);
}

int ReadGrayOptions(uint8_t* block) {
    if (!ScannerIsOn()) return TOLMARIX_SCANNER_OFF;
    std::array<uint8_t, kGrayOptionBlockBytes> pbuf{};
    if (Cmd1_ReadGrayOption(pbuf) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220g_gray_option0 = pbuf[0];
    std::copy(pbuf.begin(), pbuf.end(), block);
    return TOLMARIX_OK;
}

int RK220G_ReadGrayOptionSide(uint8_t side, uint8_t* gain, uint8_t* offset, uint8_t* bright,
                              uint8_t* contrast) {
    std::array<uint8_t, kGrayOptionBlockBytes> block{};
    if (ReadGrayOptions(block.data()) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    // This test has to precede the indexing: side 1 starts at 1 + 4 * 1 = 5 and ends at byte 8,
    // the block's last, while side 2 would start at 9, past its end. The answer is 0 although the
    // four outputs stay unset.
    if (side > 1) return TOLMARIX_OK;
    const uint8_t* group = &block[1 + 4 * side];
    *gain = group[0];
    *offset = group[1];
    *bright = group[2];
    *contrast = group[3];
    return TOLMARIX_OK;
}

int RK220G_VQ_SetGrayOption0(uint8_t value) { return WriteGrayOption0(value); }

int RK220G_VQ_SetGrayOption1(uint8_t side, uint8_t gain, uint8_t offset) {
    return WriteGrayOption1(side, gain, offset);
}

int RK220G_VQ_SetGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast) {
    return WriteGrayOption2(side, bright, contrast);
}

// The block is 9 bytes in the device's order, whatever type the caller holds it in.
int RK220G_VQ_GetGrayOption(uint8_t* block) { return ReadGrayOptions(block); }

}  // namespace tolmarix::rk220g
