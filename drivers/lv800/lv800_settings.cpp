#include "drivers/lv800/lv800_settings.h"

#include <algorithm>
#include <cstdio>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kStatusSheetFirst = 0x10;
constexpr uint32_t kStatusSheetSecond = 0x01;
constexpr uint32_t kStatusBit12 = 0x1000;
constexpr uint32_t kStatusImageStored = 0x80000000;
constexpr uint32_t kFirstHvTimeWord = 0xB302;

// Reads the block, then writes its motor word with what `change` makes of it.
template <class Change>
int RewriteMotorWord(Lv800State& s, Change change) {
    AdcParamBlock block;
    if (Cmd2_ReadAdcParamBlock(block) != 1) return s.variant->request_failure;
    change(block);
    return StatusOf(s, Cmd2_WriteMotorLed(block.Scan_motor_speed, block.Scan_motor_dir,
                                          block.Led_bright));
}

int ReadBlock(AdcParamBlock& block, Lv800State& s) {
    return StatusOf(s, Cmd2_ReadAdcParamBlock(block));
}

// A block read whose fields `take` keeps on success.
template <class Take>
int ReadField(Lv800State& s, Take take) {
    AdcParamBlock block;
    const int status = ReadBlock(block, s);
    if (status == TOLMARIX_OK) take(block);
    return status;
}

// An ADC group written and stored (0x71); the cache takes it once both went through.
using GroupWrite = int (*)(uint8_t, uint8_t, uint8_t, uint8_t);
int WriteGroup(GroupWrite write, const AdcGroupBytes& g, AdcGroupBytes& cache, Lv800State& s,
               GroupWriteFailure* failure) {
    GroupWriteFailure failed = GroupWriteFailure::None;
    if (write(g[0], g[1], g[2], g[3]) != 1) failed = GroupWriteFailure::Group;
    else if (Cmd2_SaveDefaultSetting() != 1) failed = GroupWriteFailure::Store;
    if (failure) *failure = failed;
    if (failed != GroupWriteFailure::None) return s.variant->request_failure;
    cache = g;
    return TOLMARIX_OK;
}

// Where each group lies in the block's encoding.
constexpr size_t kSide0At = 0;
constexpr size_t kSide1At = 4;
constexpr size_t kConfigAt = 8;

// A group read from the block into the caller's values and the cache.
int ReadGroup(size_t at, AdcGroupBytes& out, AdcGroupBytes& cache, Lv800State& s) {
    AdcParamBlock block;
    const int status = ReadBlock(block, s);
    if (status != TOLMARIX_OK) return status;
    const auto bytes = Encode(block);
    std::copy_n(bytes.begin() + at, out.size(), out.begin());
    cache = out;
    return status;
}

}  // namespace

int LV800_SetMotorSpeedIndex(uint16_t speed, Lv800State& s) {
    const int status = RewriteMotorWord(s, [&](AdcParamBlock& b) { b.Scan_motor_speed = speed; });
    if (status != TOLMARIX_OK) return status;
    s.motor_speed = speed;
    if (HasSpeedTables(s) && speed < s.variant->margins.size()) {
        const MarginPair m = s.variant->margins[speed];
        if (m.first != 0 || m.second != 0) LV800_KM_SetMargine(m.first, m.second, s);
    }
    return TOLMARIX_OK;
}

int LV800_SetMotorDirection(int32_t dir, Lv800State& s) {
    if (dir > 1) return s.variant->request_failure;
    const auto byte = static_cast<uint8_t>(dir);
    const int status = RewriteMotorWord(s, [&](AdcParamBlock& b) { b.Scan_motor_dir = byte; });
    if (status == TOLMARIX_OK) s.motor_dir = byte;
    return status;
}

int LV800_ReadMotorDirection(uint32_t& dir, Lv800State& s) {
    return ReadField(s, [&](const AdcParamBlock& b) { dir = b.Scan_motor_dir; });
}

int LV800_SetLedBrightness(uint8_t level, Lv800State& s) {
    int status = RewriteMotorWord(s, [&](AdcParamBlock& b) { b.Led_bright = level; });
    if (status == TOLMARIX_OK) status = StatusOf(s, Cmd2_SaveDefaultSetting());
    if (status == TOLMARIX_OK) s.led_bright = level;
    return status;
}

int LV800_ReadLedBrightness(uint8_t& level, Lv800State& s) {
    return ReadField(s, [&](const AdcParamBlock& b) { level = b.Led_bright; });
}

int LV800_SetAdcConfig(const AdcGroupBytes& c, Lv800State& s, GroupWriteFailure* failure) {
    return WriteGroup(Cmd2_WriteAdcConfig, c, s.adc.config, s, failure);
}

int LV800_SetAdcParam0(const AdcGroupBytes& g, Lv800State& s, GroupWriteFailure* failure) {
    return WriteGroup(Cmd2_WriteAdcParam0, g, s.adc.side0, s, failure);
}

int LV800_SetAdcParam1(const AdcGroupBytes& g, Lv800State& s) {
    return WriteGroup(Cmd2_WriteAdcParam1, g, s.adc.side1, s, nullptr);
}

int LV800_GetAdcConfig(AdcGroupBytes& c, Lv800State& s) {
    return ReadGroup(kConfigAt, c, s.adc.config, s);
}

int LV800_GetAdcParam0(AdcGroupBytes& g, Lv800State& s) {
    return ReadGroup(kSide0At, g, s.adc.side0, s);
}

int LV800_GetAdcParam1(AdcGroupBytes& g, Lv800State& s) {
    return ReadGroup(kSide1At, g, s.adc.side1, s);
}

uint32_t PixelFormatOfSize(uint32_t size) { return size == 1 ? 2 : size == 4 ? 1 : 0; }

uint32_t SizeOfPixelFormat(uint32_t code) {
    switch (code) {
        case 0: return 8;
        case 1: return 4;
        case 2: return 1;
        default: return 0;
    }
}

int LV800_SetPixelFormatCode(uint32_t code, Lv800State& s) {
    const int status = StatusOf(s, Cmd2_WritePixelDataSize(static_cast<uint8_t>(code)));
    if (status == TOLMARIX_OK) s.pixel_format = code;
    return status;
}

int LV800_SetLineCount(uint32_t lines, Lv800State& s) {
    const int status = StatusOf(s, Cmd2_WriteLineNumber(lines));
    if (status == TOLMARIX_OK) s.line_number = static_cast<uint16_t>(lines);
    return status;
}

int LV800_GetLineCount(uint32_t& lines, const Lv800State& s) {
    lines = s.line_number;
    return TOLMARIX_OK;
}

int LV800_SetScanWidth(uint32_t width, Lv800State& s) {
    return rk220::SendScanWidth(width, s.scan_width) ? 1 : 0;
}

int LV800_ReadScanWidth(uint32_t& width, Lv800State& s) {
    return rk220::FetchScanWidth(width, s.scan_width) ? 1 : 0;
}

int LV800_GetUseHold(uint32_t& hold) {
    hold = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

uint32_t ReportedStatus(uint32_t word, const Lv800State& s) {
    uint32_t out = 0;
    if ((word & 1) == 0) out |= kStatusSheetFirst;
    if ((word & 2) == 0) out |= kStatusSheetSecond;
    if (word & kStatusBit12) out |= kStatusBit12;
    if (s.image_stored) out |= kStatusImageStored;
    return out;
}

int LV800_ReadStatusWord(uint32_t& status, Lv800State& s) {
    uint32_t word = 0;
    const int result = StatusOf(s, Cmd2_ReadStatus(word));
    if (result == TOLMARIX_OK) status = ReportedStatus(word, s);
    return result;
}

int LV800_ReadPaperPresent(uint32_t& paper, Lv800State& s) {
    uint32_t word = 0;
    const int result = StatusOf(s, Cmd2_ReadStatus(word));
    if (result == TOLMARIX_OK) paper = (word & 1) ? 0 : paper | kStatusSheetFirst;
    return result;
}

uint32_t EjectDelay(uint8_t code, const Lv800State& s) {
    const auto& table = s.variant->eject_base;
    const uint16_t base =
        s.motor_speed < table.size() ? table[s.motor_speed] : s.variant->eject_base_other;
    const auto& factors = s.variant->eject_factors;
    const float factor = code < factors.size() ? factors[code] : 1.0f;
    return static_cast<uint32_t>(static_cast<float>(base) * factor);
}

int LV800_SetEjectDelay(uint8_t code, Lv800State& s) {
    return LV800_KM_RDelay(EjectDelay(code, s), s);
}

int LV800_SetUseHold(uint32_t value, Lv800State& s) {
    if (value == 0) {
        g_useHold = 0;
        return LV800_KM_HDelay(0, s);
    }
    g_useHold = 1;
    const Lv800Variant& v = *s.variant;
    if (!HasSpeedTables(s) || s.motor_speed >= v.hold_delay.size()) return TOLMARIX_FAILURE;
    const bool alt = std::find(v.hold_delay_alt_words.begin(), v.hold_delay_alt_words.end(),
                               s.fw_word) != v.hold_delay_alt_words.end();
    return LV800_KM_HDelay((alt ? v.hold_delay_alt : v.hold_delay)[s.motor_speed], s);
}

int LV800_ReadSerial(std::span<uint8_t, kSerialNumberBytes> buffer, Lv800State& s) {
    return StatusOf(s, Cmd2_ReadSerial(buffer));
}

int LV800_WriteSerial(std::span<const uint8_t, kSerialNumberBytes> buffer, Lv800State& s) {
    for (uint32_t chunk = 0; chunk < 6; ++chunk)
        if (Cmd2_WriteSerialChunk(buffer, chunk) != 1) return s.variant->request_failure;
    return TOLMARIX_OK;
}

int LV800_SetHVTime(uint32_t a, uint32_t b, Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (s.fw_word < kFirstHvTimeWord) return TOLMARIX_NOT_SUPPORTED;
    std::printf("HVTime[%d][%d]\n", static_cast<int>(a), static_cast<int>(b));
    const int status = StatusOf(s, Cmd2_WriteHvTime(a, b));
    if (status == TOLMARIX_OK) {
        s.hvtime = {a, b};
        s.hvtime_pending = 1;
    }
    return status;
}

}  // namespace tolmarix::lv800
