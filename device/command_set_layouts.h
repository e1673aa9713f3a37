// Request layouts that several functions of both command sets share.
#pragma once

#include <cstdint>
#include <span>

#include "device/vendor_request.h"

namespace tolmarix::request {

// The scan fields of 0x85 and 0x86: side (bit 0), hold (bit 1), flag (one byte from bit 2).
constexpr uint16_t ScanFields(uint32_t hold, uint32_t side, uint32_t flag) {
    return Pack({{side, 0, 1}, {hold, 1, 1}, {flag, 2, 8}});
}

// The print image with a flag in bit 7; the image keeps bits 0-6.
constexpr uint16_t PrintImageFlag(uint32_t image, uint32_t flag) {
    return Pack({{image, 0, 7}, {flag, 7, 1}});
}

// An ADC group: wValue a << 8 | b, wIndex c << 8 | d.
inline int SendGroup(uint8_t code, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return Out(code, BytePair(a, b), BytePair(c, d));
}

// Motor and LED: wValue speed, wIndex led << 8 | (dir AND 1).
inline int SendMotorLed(uint8_t code, uint16_t speed, uint8_t dir, uint8_t led) {
    return Out(code, speed, Pack({{dir, 0, 1}, {led, 8, 8}}));
}

// A user sensitivity: wValue a << 8 | c << 4 | b (a one byte, b and c four bits), wIndex d in
// ten bits.
inline int SendUserSensitivity(uint8_t code, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return Out(code, Pack({{b, 0, 4}, {c, 4, 4}, {a, 8, 8}}), Pack({{d, 0, 10}}));
}

// A buffer request: wValue the count's low 16 bits, wIndex its next `count_bits` bits and the
// selector above them.
inline int SendCountSelector(uint8_t code, uint32_t selector, uint32_t count,
                             unsigned count_bits) {
    return Out(code, Low16(count), CountSelector(count, selector, count_bits));
}

// A 32-bit quantity: low 16 bits in wValue, the high bits in wIndex.
inline int SendSplit(uint8_t code, uint32_t value) {
    return Out(code, Low16(value), High16(value));
}

// A two-argument request: each cut to 16 bits.
inline int SendPair(uint8_t code, uint32_t a, uint32_t b) {
    return Out(code, Low16(a), Low16(b));
}

// One argument in wValue, cut to 16 bits.
inline int SendValue(uint8_t code, uint32_t value) { return Out(code, Low16(value)); }

// Serial number chunk `index` of `chunks`, four bytes each, as request 0xB7 + index.
int SendSerialChunk(std::span<const uint8_t> buffer, uint32_t index, uint32_t chunks);

// Command set 1 splits buffer counts 14/2, command set 2 13/3.
inline constexpr unsigned kCountBits1 = 14;
inline constexpr unsigned kCountBits2 = 13;

}  // namespace tolmarix::request
