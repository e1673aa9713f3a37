// The parameter blocks' readers and writers, the print-image geometry and the serial number.
#include <algorithm>

#include "device/command_set1.h"
#include "device/command_set_layouts.h"

namespace tolmarix {

using namespace request;

int Cmd1_WriteAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SendGroup(0x60, gain, offset, bright, contrast);
}

int Cmd1_WriteAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SendGroup(0x61, gain, offset, bright, contrast);
}

int Cmd1_WriteAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SendGroup(0x64, rlevel, speed, threshold0, threshold1);
}

int Cmd1_WriteMotorLed(uint16_t speed, uint8_t dir, uint8_t led) {
    return SendMotorLed(0x65, speed, dir, led);
}

// The block is replaced as a whole and only after a successful read, so on failure the caller
// keeps its earlier parameters.
int Cmd1_ReadAdcParamBlock(AdcParamBlock& block) {
    const auto r = Read<kAdcParamBlockBytes>(0x52);
    if (r.ok) block = DecodeAdcParamBlock(r.bytes);
    return r.ok;
}

// The four writes run in order and stop at the first that fails. Nothing is rolled back: if the
// third fails, 0x60 and 0x61 have already been sent and 0x65 never is, so a result of 0 can mean a
// partly updated device.
int Cmd1_WriteAdcParamBlock(const AdcParamBlock& p) {
    return Cmd1_WriteAdcParam0(p.Adc_gain0, p.Adc_offset0, p.Adc_bright0, p.Adc_contrast0) &&
                   Cmd1_WriteAdcParam1(p.Adc_gain1, p.Adc_offset1, p.Adc_bright1,
                                       p.Adc_contrast1) &&
                   Cmd1_WriteAdcConfig(p.Adc_rlevel, p.Adc_speed, p.Adc_threshold0,
                                       p.Adc_threshold1) &&
                   Cmd1_WriteMotorLed(p.Scan_motor_speed, p.Scan_motor_dir, p.Led_bright)
               ? 1
               : 0;
}

// Read as a request, 0xF0 returns the whole block, while writing 0xF0 sets channel 0 alone.
// Cmd1_ReadColorConfigBlock issues the same read with its own length and returns the bytes
// undecoded.
int Cmd1_ReadTriAdcParamBlock(TriAdcParamBlock& block) {
    const auto r = Read<kTriAdcParamBlockBytes>(0xF0);
    if (r.ok) block = DecodeTriAdcParamBlock(r.bytes);
    return r.ok;
}

// Sends 0xF0 to 0xF4 in ascending order and stops at the first failure, leaving the earlier groups
// written. The Side1 channel requests, 0xF8 to 0xFA, are not part of this sequence.
int Cmd1_WriteTriAdcParamBlock(const TriAdcParamBlock& p) {
    return Cmd1_WriteAdcParamCh0(p.Adc_gain0, p.Adc_offset0, p.Adc_bright0, p.Adc_contrast0) &&
                   Cmd1_WriteAdcParamCh1(p.Adc_gain1, p.Adc_offset1, p.Adc_bright1,
                                         p.Adc_contrast1) &&
                   Cmd1_WriteAdcParamCh2(p.Adc_gain2, p.Adc_offset2, p.Adc_bright2,
                                         p.Adc_contrast2) &&
                   Cmd1_WriteAdcConfig3(p.Adc_rlevel, p.Adc_speed, p.Adc_threshold0,
                                        p.Adc_threshold1) &&
                   Cmd1_WriteMotorLed3(p.Scan_motor_speed, p.Scan_motor_dir, p.Led_bright)
               ? 1
               : 0;
}

int Cmd1_ReadColorConfigBlock(std::span<uint8_t, kColorConfigBlockBytes> buffer) {
    const auto r = Read<kColorConfigBlockBytes>(0xF0);
    if (r.ok) std::copy(r.bytes.begin(), r.bytes.end(), buffer.begin());
    return r.ok;
}

int Cmd1_ReadAdcParamBlockOld(AdcParamBlock& block) { return Cmd1_ReadAdcParamBlock(block); }
int Cmd1_ReadAdcConfigByte(uint8_t& value) { return ReadByteOnSuccess(0x58, value); }

int Cmd1_WriteAdcParam8(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SendGroup(0x60, gain, offset, bright, contrast);
}

// Here 0x61 carries the motor and LED fields, whereas Cmd1_WriteAdcParam1 sends four converter
// parameters under the same code. The two families of writers are therefore not interchangeable,
// even though both use 0x60 for the first group.
int Cmd1_WriteMotorLed8(uint16_t speed, uint8_t dir, uint8_t led) {
    return SendMotorLed(0x61, speed, dir, led);
}

int Cmd1_WriteAdcConfigByte(uint8_t value) { return Out(0x64, value); }

// The motor request is sent only if the parameter group succeeded. The configuration byte is not
// included; Cmd1_WriteAdcConfigByte sends it separately.
int Cmd1_WriteAdcParamBlockOld(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                               uint16_t speed, uint8_t dir, uint8_t led) {
    return Cmd1_WriteAdcParam8(gain, offset, bright, contrast) &&
                   Cmd1_WriteMotorLed8(speed, dir, led)
               ? 1
               : 0;
}

int Cmd1_ReadPrintImageInfo(std::array<uint32_t, 2>& rom, std::array<uint32_t, 2>& ram) {
    // Stored only on success: after a failure the caller's pairs keep what they held, so a
    // failed read cannot report a stored image, nor be written back as the geometry.
    const auto r = Read<kPrintImageInfoBytes>(0x5B);
    if (r.ok) {
        // The reply is four little-endian words, the rom pair first and the ram pair after it.
        // Bytes 0x80 0x01 at offset 0 give rom[0] = 0x0180, which is 384.
        rom = {r.le16(0), r.le16(2)};
        ram = {r.le16(4), r.le16(6)};
    }
    return r.ok;
}

// The four-byte form of request 0x5B, which yields only the first pair of words. Both outputs keep
// their values when the read fails.
int Cmd1_ReadPrintImageInfo4(uint32_t& bytes_per_line, uint32_t& lines) {
    const auto r = Read<4>(0x5B);
    if (r.ok) {
        bytes_per_line = r.le16(0);
        lines = r.le16(2);
    }
    return r.ok;
}

int Cmd1_WritePrintImageInfo(uint16_t image, uint16_t bytes_per_line, uint16_t lines) {
    // Bit 15 tells the images apart: set for image 0, clear for any other number. That leaves 15
    // bits for the width, so it must stay below 0x8000. A width of 384 is sent as 0x8180 for image
    // 0 and as 0x0180 for image 1.
    const uint16_t value = image == 0 ? (bytes_per_line | 0x8000) : (bytes_per_line & 0x7FFF);
    return Out(0x96, value, lines);
}

// No image bit is added here, so a caller using this form must already have it in a.
int Cmd1_WritePrintImageInfoRaw(uint32_t a, uint32_t b) { return SendPair(0x96, a, b); }

int Cmd1_ReadSerial(std::span<uint8_t, kSerialNumberBytes> buffer) {
    return In(0x45, 0, 0, buffer);
}

// Each call sends four bytes, so writing the whole number takes one call for each index from 0 to
// kSerialNumberBytes / 4 - 1.
int Cmd1_WriteSerialChunk(std::span<const uint8_t, kSerialNumberBytes> buffer, uint32_t index) {
    return SendSerialChunk(buffer, index, kSerialNumberBytes / 4);
}

int Cmd1_ReadSerial16(std::span<uint8_t, kSerialNumber16Bytes> buffer) {
    return In(0x45, 0, 0, buffer);
}

int Cmd1_WriteSerialChunk16(std::span<const uint8_t, kSerialNumber16Bytes> buffer,
                            uint32_t index) {
    return SendSerialChunk(buffer, index, kSerialNumber16Bytes / 4);
}

namespace request {

int SendSerialChunk(std::span<const uint8_t> b, uint32_t index, uint32_t chunks) {
    // The index selects both the bytes and the request code, so it is checked before either is
    // formed. Both callers pass a quarter of their buffer size as chunks, which keeps at + 3
    // inside the buffer. An index out of range returns 0 and sends nothing.
    if (index >= chunks) return 0;
    const size_t at = 4 * static_cast<size_t>(index);
    // Index 2 sends bytes 8 to 11 under request 0xB9. Within each pair the later byte is passed to
    // BytePair first.
    return Out(static_cast<uint8_t>(0xB7 + index), BytePair(b[at + 1], b[at]),
               BytePair(b[at + 3], b[at + 2]));
}

}  // namespace request

int Cmd1_Reset() { return Out(0x8D); }

}  // namespace tolmarix
