// Three-channel and colour parameters, scan colour, eject, sleep and the USB check.
#include "device/command_set1.h"
#include "device/command_set_layouts.h"

namespace tolmarix {

using namespace request;

int Cmd1_WriteAdcParamCh0(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return SendGroup(0xF0, a, b, c, d);
}
int Cmd1_WriteAdcParamCh1(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return SendGroup(0xF1, a, b, c, d);
}
int Cmd1_WriteAdcParamCh2(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return SendGroup(0xF2, a, b, c, d);
}
int Cmd1_WriteAdcParamCh0Side1(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return SendGroup(0xF8, a, b, c, d);
}
int Cmd1_WriteAdcParamCh1Side1(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return SendGroup(0xF9, a, b, c, d);
}
int Cmd1_WriteAdcParamCh2Side1(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return SendGroup(0xFA, a, b, c, d);
}

// Request 0xF3 is shared with Cmd1_WriteThresholdColor. Both send a group of four bytes, so the
// first position holds rlevel here and set there. Cmd1_WriteTriAdcParamBlock uses this form as its
// fourth step.
int Cmd1_WriteAdcConfig3(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SendGroup(0xF3, rlevel, speed, threshold0, threshold1);
}

int Cmd1_WriteThresholdColor(uint8_t set, uint8_t t0, uint8_t t1, uint8_t t2) {
    return SendGroup(0xF3, set, t0, t1, t2);
}

int Cmd1_WriteMotorLed3(uint16_t speed, uint8_t dir, uint8_t led) {
    return SendMotorLed(0xF4, speed, dir, led);
}

// Three channels travel in two words: ch0 and ch1 are paired in the first, ch2 goes alone in the
// second. Cmd1_WriteEjectLength also sends 0xF6, with a mode and a length in those words.
int Cmd1_WriteColorLedSide0(uint8_t ch0, uint8_t ch1, uint8_t ch2) {
    return Out(0xF6, BytePair(ch0, ch1), ch2);
}

int Cmd1_WriteColorLedSide1(uint8_t ch0, uint8_t ch1, uint8_t ch2) {
    return Out(0xF7, BytePair(ch0, ch1), ch2);
}

int Cmd1_WriteScanColor(uint8_t mode) { return Out(0xCA, mode); }
int Cmd1_ReadScanColor(uint8_t& mode) { return ReadByteOnSuccess(0xCA, mode); }

// In the second word b is bit 0 and a takes the 15 bits above it, so a = 5 with b = 1 gives 11.
// Only the low 16 bits of speed are sent.
int Cmd1_WriteScanEjectSpeedDir(uint32_t speed, uint32_t a, uint32_t b) {
    return Out(0xF5, Low16(speed), Pack({{b, 0, 1}, {a, 1, 15}}));
}

int Cmd1_WriteHoldEjectSleepTime(uint32_t time) { return SendValue(0xFB, time); }
// Only the low 16 bits of length are sent, so 0x10000 would go out as 0.
int Cmd1_WriteEjectLength(uint8_t mode, uint32_t length) { return Out(0xF6, mode, Low16(length)); }
int Cmd1_DcMotorCalibration() { return Out(0xFF); }

int Cmd1_WriteUsbCheckOption(uint32_t a, uint32_t b) { return SendPair(0x30, a, b); }
int Cmd1_SendUsbCheck(uint32_t a, uint32_t b) { return SendPair(0x31, a, b); }
int Cmd1_EndUsbCheck() { return Out(0x32); }

}  // namespace tolmarix
