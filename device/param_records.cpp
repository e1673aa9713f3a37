/*
 * Converts the parameter records to and from their wire bytes, placing each field at an explicit
 * offset so that struct padding plays no part. The two ADC blocks share one pair of templates,
 * driven by tables of member pointers whose order is the byte order on the wire. The colour block
 * uses offset tables, and the smaller blocks are written out directly. Each Encode and its Decode
 * must agree on the offsets, since neither checks field values or reports an error; the fixed
 * array and span sizes hold the block lengths.
 */
#include "device/param_records.h"

#include "device/byte_order.h"

namespace tolmarix {
namespace {

// Byte offsets of the colour block's groups.
constexpr size_t kColourSide[2] = {0, 15};
// Each side takes 15 bytes: three groups of four, then three thresholds. Side 1, channel 2
// therefore has its group at 15 + 4 * 2 = 23, its threshold at 27 + 2 = 29 and its LED value at 35
// + 2 = 37, the last byte of the block.
constexpr size_t kColourThreshold[2] = {12, 27};
constexpr size_t kColourMotorSpeed = 30;
constexpr size_t kColourMotorDir = 31;
constexpr size_t kColourLed[2] = {32, 35};

// The caller must leave four bytes from `at`, as the span's length is not checked here; the
// highest group starts at 23 and ends at 26 of 38 bytes.
void PutGroup(std::span<uint8_t> b, size_t at, const AdcGroup& g) {
    b[at] = g.gain;
    b[at + 1] = g.offset;
    b[at + 2] = g.bright;
    b[at + 3] = g.contrast;
}

// The values fill AdcGroup in declaration order, so reordering its fields would change what is
// decoded.
AdcGroup GetGroup(std::span<const uint8_t> b, size_t at) {
    return {b[at], b[at + 1], b[at + 2], b[at + 3]};
}

// The ADC blocks: one byte per field up to the motor speed (u16), then direction and LED.
constexpr std::array<uint8_t AdcParamBlock::*, 12> kAdcBytes = {
    &AdcParamBlock::Adc_gain0,      &AdcParamBlock::Adc_offset0,    &AdcParamBlock::Adc_bright0,
    &AdcParamBlock::Adc_contrast0,  &AdcParamBlock::Adc_gain1,      &AdcParamBlock::Adc_offset1,
    &AdcParamBlock::Adc_bright1,    &AdcParamBlock::Adc_contrast1,  &AdcParamBlock::Adc_rlevel,
    &AdcParamBlock::Adc_speed,      &AdcParamBlock::Adc_threshold0, &AdcParamBlock::Adc_threshold1};

// An entry's position is its byte offset, so moving one changes the wire format. The third group
// occupies bytes 8 to 11, which puts Adc_rlevel at 12 here instead of 8 in the two-group block.
constexpr std::array<uint8_t TriAdcParamBlock::*, 16> kTriAdcBytes = {
    &TriAdcParamBlock::Adc_gain0,      &TriAdcParamBlock::Adc_offset0,
    &TriAdcParamBlock::Adc_bright0,    &TriAdcParamBlock::Adc_contrast0,
    &TriAdcParamBlock::Adc_gain1,      &TriAdcParamBlock::Adc_offset1,
    &TriAdcParamBlock::Adc_bright1,    &TriAdcParamBlock::Adc_contrast1,
    &TriAdcParamBlock::Adc_gain2,      &TriAdcParamBlock::Adc_offset2,
    &TriAdcParamBlock::Adc_bright2,    &TriAdcParamBlock::Adc_contrast2,
    &TriAdcParamBlock::Adc_rlevel,     &TriAdcParamBlock::Adc_speed,
    &TriAdcParamBlock::Adc_threshold0, &TriAdcParamBlock::Adc_threshold1};

// N single-byte fields are followed by four tail bytes: the motor speed at N and N + 1, the
// direction at N + 2 and the LED at N + 3. With N = 12 that gives 12-13, 14 and 15, for 16 bytes
// in all.
template <class Block, size_t N>
std::array<uint8_t, N + 4> EncodeAdc(const Block& p, const std::array<uint8_t Block::*, N>& bytes) {
    std::array<uint8_t, N + 4> b{};
    for (size_t i = 0; i < N; ++i) b[i] = p.*bytes[i];
    Put16Le(b, N, p.Scan_motor_speed);
    b[N + 2] = p.Scan_motor_dir;
    b[N + 3] = p.Led_bright;
    return b;
}

// The span's extent is tied to the table length, so a table with an entry too many or too few does
// not compile against the block's byte count.
template <class Block, size_t N>
Block DecodeAdc(std::span<const uint8_t, N + 4> b, const std::array<uint8_t Block::*, N>& bytes) {
    Block p;
    for (size_t i = 0; i < N; ++i) p.*bytes[i] = b[i];
    p.Scan_motor_speed = Get16Le(b, N);
    p.Scan_motor_dir = b[N + 2];
    p.Led_bright = b[N + 3];
    return p;
}

}  // namespace

std::array<uint8_t, kAdcParamBlockBytes> Encode(const AdcParamBlock& p) {
    return EncodeAdc(p, kAdcBytes);
}

AdcParamBlock DecodeAdcParamBlock(std::span<const uint8_t, kAdcParamBlockBytes> b) {
    return DecodeAdc<AdcParamBlock, 12>(b, kAdcBytes);
}

std::array<uint8_t, kTriAdcParamBlockBytes> Encode(const TriAdcParamBlock& p) {
    return EncodeAdc(p, kTriAdcBytes);
}

TriAdcParamBlock DecodeTriAdcParamBlock(std::span<const uint8_t, kTriAdcParamBlockBytes> b) {
    return DecodeAdc<TriAdcParamBlock, 16>(b, kTriAdcBytes);
}

std::array<uint8_t, kColorConfigBlockBytes> Encode(const ColorConfigBlock& c) {
    std::array<uint8_t, kColorConfigBlockBytes> b{};
    // The loops fill 24 group bytes, 6 thresholds and 6 LED values; the two motor bytes, common to
    // both sides, complete the 38.
    for (size_t side = 0; side < 2; ++side) {
        for (size_t ch = 0; ch < 3; ++ch) {
            PutGroup(b, kColourSide[side] + 4 * ch, c.channel[side][ch]);
            b[kColourThreshold[side] + ch] = c.threshold[side][ch];
            b[kColourLed[side] + ch] = c.led[side][ch];
        }
    }
    // The speed is a single byte here, unlike the 16-bit speed of the ADC blocks.
    b[kColourMotorSpeed] = c.motor_speed;
    b[kColourMotorDir] = c.motor_dir;
    return b;
}

ColorConfigBlock DecodeColorConfigBlock(std::span<const uint8_t, kColorConfigBlockBytes> b) {
    ColorConfigBlock c;
    for (size_t side = 0; side < 2; ++side) {
        for (size_t ch = 0; ch < 3; ++ch) {
            c.channel[side][ch] = GetGroup(b, kColourSide[side] + 4 * ch);
            c.threshold[side][ch] = b[kColourThreshold[side] + ch];
            c.led[side][ch] = b[kColourLed[side] + ch];
        }
    }
    c.motor_speed = b[kColourMotorSpeed];
    c.motor_dir = b[kColourMotorDir];
    return c;
}

std::array<uint8_t, kGrayOptionBlockBytes> Encode(const GrayOptionBlock& g) {
    // Byte 0 is option0, bytes 1-4 are the top group and bytes 5-8 the bottom one.
    return {g.option0,      g.top_gain,      g.top_offset,    g.top_bright,     g.top_contrast,
            g.bottom_gain,  g.bottom_offset, g.bottom_bright, g.bottom_contrast};
}

GrayOptionBlock DecodeGrayOptionBlock(std::span<const uint8_t, kGrayOptionBlockBytes> b) {
    // Fields are filled by position, so the struct's declaration order must stay the same as the
    // byte order written by Encode.
    return {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8]};
}

std::array<uint8_t, kShadingLevelBlockBytes> Encode(const ShadingLevelBlock& s) {
    std::array<uint8_t, kShadingLevelBlockBytes> b{};
    for (size_t i = 0; i < kShadingLevels; ++i) b[i] = s.level[i];
    return b;
}

ShadingLevelBlock DecodeShadingLevelBlock(std::span<const uint8_t, kShadingLevelBlockBytes> b) {
    ShadingLevelBlock s;
    for (size_t i = 0; i < kShadingLevels; ++i) s.level[i] = b[i];
    return s;
}

std::array<uint8_t, kPrintImageInfoBytes> Encode(const PrintImageInfo& p) {
    std::array<uint8_t, kPrintImageInfoBytes> b{};
    // The low byte comes first: a rom_bytes_per_line of 0x0180 is stored as 80 01.
    Put16Le(b, 0, p.rom_bytes_per_line);
    Put16Le(b, 2, p.rom_lines);
    Put16Le(b, 4, p.ram_bytes_per_line);
    Put16Le(b, 6, p.ram_lines);
    return b;
}

PrintImageInfo DecodePrintImageInfo(std::span<const uint8_t, kPrintImageInfoBytes> b) {
    // The four values rely on the declaration order of PrintImageInfo: the ROM pair, then the RAM
    // pair.
    return {Get16Le(b, 0), Get16Le(b, 2), Get16Le(b, 4), Get16Le(b, 6)};
}

std::array<uint8_t, kUserSensitivityBytes> Encode(const UserSensitivityTable& t) {
    std::array<uint8_t, kUserSensitivityBytes> b{};
    // These values are stored high byte first, unlike the other 16-bit fields in this code: 0x0102
    // becomes 01 02. Entry i starts at byte 2 * i, so entry 29 fills bytes 58 and 59.
    for (size_t i = 0; i < kUserSensitivityEntries; ++i) Put16Be(b, 2 * i, t.value[i]);
    return b;
}

UserSensitivityTable DecodeUserSensitivityTable(
    std::span<const uint8_t, kUserSensitivityBytes> b) {
    UserSensitivityTable t;
    // The read must use the same big-endian order and two-byte step, or values come back with
    // their bytes swapped or from the wrong entry.
    for (size_t i = 0; i < kUserSensitivityEntries; ++i) t.value[i] = Get16Be(b, 2 * i);
    return t;
}

}  // namespace tolmarix
