// The scanners' parameter blocks as records, and their fixed byte layouts.
//
// A block travels as bytes: one IN request reads the whole block, OUT requests write it back
// field group by field group. Encode and Decode move each field to and from its byte offset
// (multi-byte fields little-endian unless noted); nothing depends on how a struct is laid out.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tolmarix {

inline constexpr size_t kAdcParamBlockBytes = 16;
inline constexpr size_t kTriAdcParamBlockBytes = 20;
inline constexpr size_t kColorConfigBlockBytes = 38;
inline constexpr size_t kGrayOptionBlockBytes = 9;
inline constexpr size_t kShadingLevelBlockBytes = 16;
inline constexpr size_t kPrintImageInfoBytes = 8;
inline constexpr size_t kSerialNumberBytes = 24;
inline constexpr size_t kSerialNumber16Bytes = 16;
inline constexpr size_t kUserSensitivityEntries = 30;
inline constexpr size_t kUserSensitivityBytes = 2 * kUserSensitivityEntries;
inline constexpr size_t kUserSensitivity8Entries = 8;
inline constexpr size_t kUserSensitivity8Bytes = 2 * kUserSensitivity8Entries;
inline constexpr size_t kShadingLevels = 16;

// IN 0x52, 16 bytes: the scan settings of both sides.
struct AdcParamBlock {
    uint8_t Adc_gain0 = 0;
    uint8_t Adc_offset0 = 0;
    uint8_t Adc_bright0 = 0;
    uint8_t Adc_contrast0 = 0;
    uint8_t Adc_gain1 = 0;
    uint8_t Adc_offset1 = 0;
    uint8_t Adc_bright1 = 0;
    uint8_t Adc_contrast1 = 0;
    uint8_t Adc_rlevel = 0;
    uint8_t Adc_speed = 0;
    uint8_t Adc_threshold0 = 0;
    uint8_t Adc_threshold1 = 0;
    uint16_t Scan_motor_speed = 0;
    uint8_t Scan_motor_dir = 0;
    uint8_t Led_bright = 0;

    bool operator==(const AdcParamBlock&) const = default;
};

// IN 0xF0, 20 bytes: three ADC groups (the three-segment sensor).
struct TriAdcParamBlock {
    uint8_t Adc_gain0 = 0;
    uint8_t Adc_offset0 = 0;
    uint8_t Adc_bright0 = 0;
    uint8_t Adc_contrast0 = 0;
    uint8_t Adc_gain1 = 0;
    uint8_t Adc_offset1 = 0;
    uint8_t Adc_bright1 = 0;
    uint8_t Adc_contrast1 = 0;
    uint8_t Adc_gain2 = 0;
    uint8_t Adc_offset2 = 0;
    uint8_t Adc_bright2 = 0;
    uint8_t Adc_contrast2 = 0;
    uint8_t Adc_rlevel = 0;
    uint8_t Adc_speed = 0;
    uint8_t Adc_threshold0 = 0;
    uint8_t Adc_threshold1 = 0;
    uint16_t Scan_motor_speed = 0;
    uint8_t Scan_motor_dir = 0;
    uint8_t Led_bright = 0;

    bool operator==(const TriAdcParamBlock&) const = default;
};

// One ADC group: gain, offset, brightness, contrast.
struct AdcGroup {
    uint8_t gain = 0;
    uint8_t offset = 0;
    uint8_t bright = 0;
    uint8_t contrast = 0;

    bool operator==(const AdcGroup&) const = default;
};

// IN 0xF0, 38 bytes: the colour model's settings. Sides 0 (front) and 1 (back); channels 0, 1, 2.
struct ColorConfigBlock {
    std::array<std::array<AdcGroup, 3>, 2> channel{};    // [side][channel]
    std::array<std::array<uint8_t, 3>, 2> threshold{};   // [set][channel]
    uint8_t motor_speed = 0;                             // scan motor speed code
    uint8_t motor_dir = 0;
    std::array<std::array<uint8_t, 3>, 2> led{};         // [side][channel]

    bool operator==(const ColorConfigBlock&) const = default;
};

// IN 0x10, 9 bytes: the grey options of the shading correction.
struct GrayOptionBlock {
    uint8_t option0 = 0;
    uint8_t top_gain = 0;
    uint8_t top_offset = 0;
    uint8_t top_bright = 0;
    uint8_t top_contrast = 0;
    uint8_t bottom_gain = 0;
    uint8_t bottom_offset = 0;
    uint8_t bottom_bright = 0;
    uint8_t bottom_contrast = 0;

    bool operator==(const GrayOptionBlock&) const = default;
};

// IN 0x11, 16 bytes: the 16 grey levels of the shading correction, level 0 first.
struct ShadingLevelBlock {
    std::array<uint8_t, kShadingLevels> level{};

    bool operator==(const ShadingLevelBlock&) const = default;
};

// IN 0x5B, 8 bytes: the geometry of the two stored print images (ROM image 0, RAM image 1).
struct PrintImageInfo {
    uint16_t rom_bytes_per_line = 0;
    uint16_t rom_lines = 0;
    uint16_t ram_bytes_per_line = 0;
    uint16_t ram_lines = 0;

    // A stored ROM image counts as present when either value of its pair is non-zero.
    bool rom_present() const { return rom_bytes_per_line != 0 || rom_lines != 0; }
    bool operator==(const PrintImageInfo&) const = default;
};

// IN 0xC8, 60 bytes: 30 user sensitivity values, each u16 big-endian.
struct UserSensitivityTable {
    std::array<uint16_t, kUserSensitivityEntries> value{};

    bool operator==(const UserSensitivityTable&) const = default;
};

std::array<uint8_t, kAdcParamBlockBytes> Encode(const AdcParamBlock& block);
std::array<uint8_t, kTriAdcParamBlockBytes> Encode(const TriAdcParamBlock& block);
std::array<uint8_t, kColorConfigBlockBytes> Encode(const ColorConfigBlock& block);
std::array<uint8_t, kGrayOptionBlockBytes> Encode(const GrayOptionBlock& block);
std::array<uint8_t, kShadingLevelBlockBytes> Encode(const ShadingLevelBlock& block);
std::array<uint8_t, kPrintImageInfoBytes> Encode(const PrintImageInfo& info);
std::array<uint8_t, kUserSensitivityBytes> Encode(const UserSensitivityTable& table);

AdcParamBlock DecodeAdcParamBlock(std::span<const uint8_t, kAdcParamBlockBytes> bytes);
TriAdcParamBlock DecodeTriAdcParamBlock(std::span<const uint8_t, kTriAdcParamBlockBytes> bytes);
ColorConfigBlock DecodeColorConfigBlock(std::span<const uint8_t, kColorConfigBlockBytes> bytes);
GrayOptionBlock DecodeGrayOptionBlock(std::span<const uint8_t, kGrayOptionBlockBytes> bytes);
ShadingLevelBlock DecodeShadingLevelBlock(std::span<const uint8_t, kShadingLevelBlockBytes> bytes);
PrintImageInfo DecodePrintImageInfo(std::span<const uint8_t, kPrintImageInfoBytes> bytes);
UserSensitivityTable DecodeUserSensitivityTable(
    std::span<const uint8_t, kUserSensitivityBytes> bytes);

}  // namespace tolmarix
