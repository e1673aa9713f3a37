/*
 * Reads and writes the device's settings and keeps the driver state's copies in step with what the
 * device accepted. A setter sends its request first and touches the cache only after success; most
 * getters read the whole parameter block into a local and copy out the fields they serve. Motor
 * direction and LED brightness share one request, so both go through a helper that reads the block
 * before writing. The entries at the end bind these functions to the PTW5's global state.
 */
#include "drivers/ptw5/ptw5_settings.h"

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/rk220/rk220_scan_parameters.h"

namespace tolmarix::ptw5 {
namespace {

// Reads the block, lets `change` replace one field, and writes back request 0x65.
template <class Change>
int ChangeMotorLed(Change change, AdcParamBlock& written) {
    // The fields that change leaves alone go back with the values just read from the device, not
    // with the cached ones. Changing the direction therefore cannot bring back an old LED level.
    if (Cmd2_ReadAdcParamBlock(written) != 1) return 4;
    change(written);
    return StatusOf(Cmd2_WriteMotorLed(written.Scan_motor_speed, written.Scan_motor_dir,
                                       written.Led_bright));
}

// The four fields of one side's ADC group.
struct SideFields {
    // The members are references, so set writes straight into the block given to SideOf, even
    // though it is const. The object must not outlive that block.
    uint8_t &gain, &offset, &bright, &contrast;

    AdcGroup get() const { return {gain, offset, bright, contrast}; }
    void set(const AdcGroup& g) const {
        gain = g.gain, offset = g.offset, bright = g.bright, contrast = g.contrast;
    }
};

SideFields SideOf(AdcParamBlock& b, int side) {
    // Any side other than 0 means the second group. SetAdcParam picks its request by the same
    // test, so request and cache agree.
    if (side == 0) return {b.Adc_gain0, b.Adc_offset0, b.Adc_bright0, b.Adc_contrast0};
    return {b.Adc_gain1, b.Adc_offset1, b.Adc_bright1, b.Adc_contrast1};
}

}  // namespace

int SetPixelDataSize(Ptw5State& s, int32_t bits) {
    // An unlisted depth is not refused: 8 and 24 both send code 0.
    const uint8_t code = bits == 1 ? 2 : bits == 4 ? 1 : 0;
    if (Cmd2_WritePixelDataSize(code) != 1) return 4;
    s.pixel_code = code;
    return 0;
}

int GetPixelDataSize(Ptw5State& s, int32_t& bits) {
    uint8_t code = 0;
    if (Cmd2_ReadPixelDataSize(code) != 1) return 4;
    s.pixel_code = code;
    if (code <= 2) bits = code == 0 ? 8 : code == 1 ? 4 : 1;
    return 0;
}

int SetLineNumber(Ptw5State& s, uint32_t lines) {
    if (Cmd2_WriteLineNumber(lines) != 1) return 4;
    // The request carries the full value but the cache cannot: 70000 is kept as 4464.
    s.line_number = static_cast<uint16_t>(lines);
    return 0;
}

int GetLineNumber(uint32_t& lines) {
    // A local takes the answer, so lines keeps its old value when the read fails.
    uint32_t n = 0;
    if (Cmd2_ReadLineNumber(n) != 1) return 4;
    lines = n;
    return 0;
}

int SetMotorDir(Ptw5State& s, uint32_t direction) {
    AdcParamBlock block;
    // Narrowed once, before use, so that the request and the cache hold the same byte: 257 becomes
    // 1 in both.
    const auto dir = static_cast<uint8_t>(direction);
    const int result = ChangeMotorLed([dir](AdcParamBlock& b) { b.Scan_motor_dir = dir; }, block);
    // Only the direction is cached; the speed and LED level read along with it are not copied into
    // the state.
    if (result == 0) s.adc.Scan_motor_dir = dir;
    return result;
}

int GetMotorDir(uint32_t& direction) {
    AdcParamBlock block;
    if (Cmd2_ReadAdcParamBlock(block) != 1) return 4;
    direction = block.Scan_motor_dir;
    return 0;
}

int SetLedBright(Ptw5State& s, uint8_t level) {
    AdcParamBlock block;
    // If the later save fails, the device has already accepted the new level while the cache still
    // holds the old one.
    if (ChangeMotorLed([level](AdcParamBlock& b) { b.Led_bright = level; }, block) != 0) return 4;
    if (Cmd2_SaveDefaultSetting() != 1) return 4;
    s.adc.Led_bright = level;
    return 0;
}

int SetLed(uint8_t value) { return StatusOf(Cmd2_SetLed(value)); }

int PTW5_GetLedBright(Ptw5State& s, uint8_t& level) {
    AdcParamBlock block;
    if (Cmd2_ReadAdcParamBlock(block) != 1) return 4;
    s.adc.Led_bright = block.Led_bright;
    level = block.Led_bright;
    return 0;
}

int PTW5_SetLed(uint32_t on) { return SetLed(on != 0 ? kPtw5LedOn : 0); }

int PTW5_SetScanWidth(Ptw5State& s, uint32_t width) {
    // Success is 1 here, so a caller must not test this result the way it tests the 0 or 4 of the
    // other setters.
    return rk220::SendScanWidth(width, s.scan_width) ? 1 : 0;
}

int PTW5_GetScanWidth(Ptw5State& s, uint32_t& width) {
    return rk220::FetchScanWidth(width, s.scan_width) ? 1 : 0;
}

int SetAdcParam(Ptw5State& s, int side, uint8_t gain, uint8_t offset, uint8_t bright,
                uint8_t contrast) {
    const auto write = side == 0 ? Cmd2_WriteAdcParam0 : Cmd2_WriteAdcParam1;
    // The second test runs only if the first passed, so a refused write is never followed by a
    // save.
    if (write(gain, offset, bright, contrast) != 1 || Cmd2_SaveDefaultSetting() != 1) return 4;
    SideOf(s.adc, side).set({gain, offset, bright, contrast});
    return 0;
}

int GetAdcParam(Ptw5State& s, int side, uint8_t& gain, uint8_t& offset, uint8_t& bright,
                uint8_t& contrast) {
    AdcParamBlock b;
    if (Cmd2_ReadAdcParamBlock(b) != 1) return 4;
    const AdcGroup g = SideOf(b, side).get();
    // The block holds both sides, but only the requested side's cache is refreshed.
    SideOf(s.adc, side).set(g);
    gain = g.gain, offset = g.offset, bright = g.bright, contrast = g.contrast;
    return 0;
}

int SetAdcConfig(Ptw5State& s, uint8_t rlevel, uint8_t speed, uint8_t threshold0,
                 uint8_t threshold1) {
    if (Cmd2_WriteAdcConfig(rlevel, speed, threshold0, threshold1) != 1 ||
        Cmd2_SaveDefaultSetting() != 1)
        return 4;
    s.adc.Adc_rlevel = rlevel, s.adc.Adc_speed = speed;
    s.adc.Adc_threshold0 = threshold0, s.adc.Adc_threshold1 = threshold1;
    return 0;
}

int GetAdcConfig(Ptw5State& s, uint8_t& rlevel, uint8_t& speed, uint8_t& threshold0,
                 uint8_t& threshold1) {
    AdcParamBlock b;
    if (Cmd2_ReadAdcParamBlock(b) != 1) return 4;
    // Assignment runs from right to left: the caller's variable takes the block's value first,
    // then the cache takes the same value.
    s.adc.Adc_rlevel = rlevel = b.Adc_rlevel, s.adc.Adc_speed = speed = b.Adc_speed;
    s.adc.Adc_threshold0 = threshold0 = b.Adc_threshold0;
    s.adc.Adc_threshold1 = threshold1 = b.Adc_threshold1;
    return 0;
}

int ScannerOn() {
    // No request is sent; this only raises the flag that the motor and eject functions test.
    g_scannerOn = 1;
    return 0;
}

int ScannerOff() {
    SetLed(0);
    // The command is called directly because the MotorStop wrapper refuses to act unless the
    // scanner-on flag is 1. This way the stop is sent whatever the flag holds.
    Cmd2_MotorStop();
    g_scannerOn = 0;
    return 0;
}

int ReadSerial(uint8_t* buffer) {
    // The span's length is fixed and comes from the constant, not the caller, so buffer must have
    // room for kSerialNumberBytes bytes.
    return StatusOf(Cmd2_ReadSerial(std::span<uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes)));
}

int WriteSerial(const uint8_t* buffer) {
    const std::span<const uint8_t, kSerialNumberBytes> serial(buffer, kSerialNumberBytes);
    // Chunks sent before a failure are not undone: if chunk 3 fails, chunks 0 to 2 have already
    // been accepted.
    for (uint32_t chunk = 0; chunk < 6; ++chunk)
        if (Cmd2_WriteSerialChunk(serial, chunk) != 1) return 4;
    return 0;
}

// The PTW5's entries.
int PTW5_VQ_SetPixelDataSize(int32_t bits) { return SetPixelDataSize(g_ptw5, bits); }
// Entries with pointer parameters dereference them without a test, so the caller must pass valid
// storage.
int PTW5_VQ_GetPixelDataSize(int32_t* bits) { return GetPixelDataSize(g_ptw5, *bits); }
int PTW5_VQ_SetLineNumber(uint32_t lines) { return SetLineNumber(g_ptw5, lines); }
int PTW5_VQ_GetLineNumber(uint32_t* lines) { return GetLineNumber(*lines); }
int PTW5_VQ_GetSerial(uint8_t* buffer) { return ReadSerial(buffer); }
int PTW5_VQ_SetSerial(uint8_t* buffer) { return WriteSerial(buffer); }
int PTW5_VQ_SetMotorDir(uint32_t direction) { return SetMotorDir(g_ptw5, direction); }
int PTW5_VQ_GetMotorDir(uint32_t* direction) { return GetMotorDir(*direction); }

int PTW5_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam(g_ptw5, 0, gain, offset, bright, contrast);
}
int PTW5_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam(g_ptw5, 0, *gain, *offset, *bright, *contrast);
}
int PTW5_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam(g_ptw5, 1, gain, offset, bright, contrast);
}
int PTW5_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam(g_ptw5, 1, *gain, *offset, *bright, *contrast);
}
int PTW5_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfig(g_ptw5, rlevel, speed, threshold0, threshold1);
}
int PTW5_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                         uint8_t* threshold1) {
    return GetAdcConfig(g_ptw5, *rlevel, *speed, *threshold0, *threshold1);
}

int PTW5_VQ_SetLedBright(uint8_t value) { return SetLedBright(g_ptw5, value); }
int PTW5_VQ_LEDOn() { return SetLed(kPtw5LedOn); }
int PTW5_VQ_LEDOff() { return SetLed(0); }

}  // namespace tolmarix::ptw5
