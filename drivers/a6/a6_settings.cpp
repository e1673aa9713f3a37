/*
 * Carries the settings entries to the PTW5 family's functions, handing them the A6's state where
 * they take one. The A6 adds three things of its own: the pixel size is zeroed before it is read,
 * a serial number write is followed by a read of the number's tail, and the LED is switched on
 * with the A6's own value.
 */
#include "drivers/a6/a6_settings.h"

#include "device/command_set2.h"
#include "device/param_records.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_requests.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"

namespace tolmarix::a6 {
namespace {

// The six serial chunks in order, stopping at the first that fails (4); after all of them the
// serial number's tail is read again; 0.
int WriteSerialAndTail(const uint8_t* buffer) {
    if (const int failed = ptw5::WriteSerial(buffer)) return failed;
    int32_t tail = 0;  // read as the device expects; not used further
    // The outcome is dropped, so a failed tail read still reports the serial number as written.
    A6_ReadSerialTail(tail);
    return 0;
}

}  // namespace

int ReadPixelDataSize(ptw5::Ptw5State& s, int32_t& bits) {
    // This must precede the call, because the family's read leaves `bits` alone when it gets no
    // depth; a caller's uninitialised variable then ends as 0.
    bits = 0;
    return ptw5::GetPixelDataSize(s, bits);
}

int A6_SetLedRaw(uint8_t value) { return ptw5::SetLed(value); }

int A6_GetLedBright(uint8_t& level) {
    // The whole parameter block is fetched for one byte, and `level` keeps its old value when the
    // read fails.
    AdcParamBlock block;
    if (Cmd2_ReadAdcParamBlock(block) != 1) return 4;
    level = block.Led_bright;
    return 0;
}

// Success is 1 here and in the width read below, the opposite of the 0 that the LED functions
// above return.
int A6_SetScanWidth(ptw5::Ptw5State& s, uint32_t width) { return ptw5::PTW5_SetScanWidth(s, width); }
int A6_GetScanWidth(ptw5::Ptw5State& s, uint32_t& width) { return ptw5::PTW5_GetScanWidth(s, width); }

// The A6's entries.
int A6_VQ_SetPixelDataSize(int32_t bits) { return ptw5::SetPixelDataSize(g_a6.family, bits); }
// The reading entries turn the caller's pointers into references here, so each pointer must refer
// to a valid variable.
int A6_VQ_GetPixelDataSize(int32_t* bits) { return ReadPixelDataSize(g_a6.family, *bits); }
int A6_VQ_SetLineNumber(uint32_t lines) { return ptw5::SetLineNumber(g_a6.family, lines); }
int A6_VQ_GetLineNumber(uint32_t* lines) { return ptw5::GetLineNumber(*lines); }
int A6_VQ_GetSerial(uint8_t* buffer) { return ptw5::ReadSerial(buffer); }
int A6_VQ_SetSerial(uint8_t* buffer) { return WriteSerialAndTail(buffer); }
int A6_VQ_SetMotorDir(uint32_t direction) { return ptw5::SetMotorDir(g_a6.family, direction); }
int A6_VQ_GetMotorDir(uint32_t* direction) { return ptw5::GetMotorDir(*direction); }

// The constant 0 selects the parameter set; the entries ending in 1 make the same calls with 1.
int A6_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return ptw5::SetAdcParam(g_a6.family, 0, gain, offset, bright, contrast);
}
int A6_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return ptw5::GetAdcParam(g_a6.family, 0, *gain, *offset, *bright, *contrast);
}
int A6_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return ptw5::SetAdcParam(g_a6.family, 1, gain, offset, bright, contrast);
}
int A6_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return ptw5::GetAdcParam(g_a6.family, 1, *gain, *offset, *bright, *contrast);
}
int A6_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                       uint8_t* threshold1) {
    return ptw5::GetAdcConfig(g_a6.family, *rlevel, *speed, *threshold0, *threshold1);
}

int A6_VQ_SetLedBright(uint8_t value) { return ptw5::SetLedBright(g_a6.family, value); }
// Switching on and off is one request with different values, 48 and 0.
int A6_VQ_LEDOn() { return ptw5::SetLed(kA6LedOn); }
int A6_VQ_LEDOff() { return ptw5::SetLed(0); }

}  // namespace tolmarix::a6
