// Infrared sensitivity, grey options, shading levels and the device's tables.
#include "device/command_set1.h"
#include "device/command_set_layouts.h"

namespace tolmarix {

using namespace request;

int Cmd1_WriteUseSensitivity(uint8_t value) { return Out(0xC6, value); }
int Cmd1_WriteSensitivity(uint8_t value) { return Out(0xC7, value); }

int Cmd1_WriteUserSensitivity0(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return SendUserSensitivity(0xC8, a, b, c, d);
}

// The second set uses 0xCA, not the code after 0xC8, because 0xC9 is the calibration request.
int Cmd1_WriteUserSensitivity1(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return SendUserSensitivity(0xCA, a, b, c, d);
}

// Entries arrive as big-endian words, unlike the little-endian print-image geometry: bytes 0x01
// 0x02 become 258. The table is filled only on success, so a failed read leaves it as it was.
int Cmd1_ReadUserSensitivity(uint32_t index, std::array<uint32_t, kUserSensitivityEntries>& table) {
    const auto r = Read<kUserSensitivityBytes>(0xC8, Low16(index));
    if (r.ok)
        for (size_t i = 0; i < table.size(); ++i) table[i] = r.be16(2 * i);
    return r.ok;
}

int Cmd1_IrSensorCalibration(uint32_t a, uint32_t b) { return SendPair(0xC9, a, b); }

int Cmd1_WriteGrayOption(uint8_t selector, uint8_t a, uint8_t b) {
    return Out(0x10, BytePair(a, b), selector);
}

int Cmd1_ReadGrayOption(std::span<uint8_t, kGrayOptionBlockBytes> buffer) {
    return In(0x10, 0, 0, buffer);
}

// Any nonzero flag becomes a single 1 in bit 7, and mode fills bits 4-6. A flag of 5 with mode 3
// therefore gives 0xB0. Only the low 16 bits of value are sent.
int Cmd1_StartGrayCalibration(uint8_t flag, uint8_t mode, uint32_t value) {
    return Out(0x11, Pack({{flag != 0 ? 1u : 0u, 7, 1}, {mode, 4, 3}}), Low16(value));
}

int Cmd1_ReadGrayCalibration(std::span<uint8_t, kShadingLevelBlockBytes> buffer) {
    return In(0x11, 0, 0, buffer);
}

int Cmd1_WriteGrayTable(const std::array<uint32_t, kShadingLevels>& levels) {
    // All four requests go out whatever their results; a table that did not fully arrive must
    // not count as written.
    int all = 1;
    // Each request carries four consecutive levels, and its code rises with the group, from 0x12
    // to 0x15. For i = 2, levels 8 to 11 go out under 0x14, so the order of the array decides
    // where each level lands.
    for (size_t i = 0; i < 4; ++i) {
        const uint32_t* l = &levels[4 * i];
        if (!Out(static_cast<uint8_t>(0x12 + i), BytePair(l[0], l[1]), BytePair(l[2], l[3])))
            all = 0;
    }
    return all;
}

int Cmd1_ReadTableE0(std::span<uint8_t, kTableE0Bytes> buffer) { return In(0xE0, 0, 0, buffer); }
int Cmd1_ReadTableE1(std::span<uint8_t, kTableE1Bytes> buffer) { return In(0xE1, 0, 0, buffer); }
// The direction of the transfer matters for 0xE1: writing it sends this one value, while
// Cmd1_ReadTableE1 reads a table under the same code.
int Cmd1_WriteTableSelect(uint32_t value) { return SendValue(0xE1, value); }
int Cmd1_ReadTableE2(std::span<uint8_t, kTableE0Bytes> buffer) { return In(0xE2, 0, 0, buffer); }
int Cmd1_ReadTableE3(std::span<uint8_t, kTableE1Bytes> buffer) { return In(0xE3, 0, 0, buffer); }

}  // namespace tolmarix
