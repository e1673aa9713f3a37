// Thermal print-head requests.
#include "device/command_set1.h"
#include "device/command_set_layouts.h"

namespace tolmarix {

using namespace request;

int Cmd1_TphMove() { return Out(0x87); }
// Sends the same request as Cmd1_TphMove, with value in bit 0 of the word that Cmd1_TphMove leaves
// out.
int Cmd1_TphMoveDir(uint32_t value) { return Out(0x87, Pack({{value, 0, 1}})); }

int Cmd1_TphPrint(uint32_t image, uint32_t length) { return SendPair(0x88, image, length); }

int Cmd1_TphPrintEx(uint32_t image, uint32_t steps, uint32_t flag) {
    // Steps carry 24 bits: bits 16-23 go to the high byte of wValue.
    const uint16_t value = PrintImageFlag(image, flag) | Pack({{steps >> 16, 8, 8}});
    // With steps = 0x012345, value carries 0x01 in its high byte and the last word is 0x2345.
    return Out(0x88, value, Low16(steps));
}

int Cmd1_TphPrintDir(uint32_t image, uint32_t length, uint32_t flag) {
    return Out(0x88, PrintImageFlag(image, flag), Low16(length));
}

// Unlike the other print requests, this one packs its own value: image in bits 0-5, extra in bit
// 6, flag in bit 7. Image 2 with extra and flag both 1 gives 0xC2.
int Cmd1_TphPrintA4(uint32_t image, uint32_t length, uint32_t flag, uint32_t extra) {
    return Out(0x88, Pack({{image, 0, 6}, {extra, 6, 1}, {flag, 7, 1}}), Low16(length));
}

int Cmd1_WriteTphMoveSpeed(uint32_t a, uint32_t b) { return SendPair(0x9B, a, b); }
int Cmd1_ReadTphMoveSpeed(uint32_t& a, uint32_t& b) { return ReadPairAlways(0x5C, a, b); }
int Cmd1_TphUp() { return Out(0x8B); }
int Cmd1_TphDown() { return Out(0x8C); }
int Cmd1_WriteDensity(uint8_t density) { return Out(0xC4, density); }

int Cmd1_ReadDensity(uint8_t& density) {
    return In(0xC4, 0, 0, std::span<uint8_t>(&density, 1));
}

}  // namespace tolmarix
