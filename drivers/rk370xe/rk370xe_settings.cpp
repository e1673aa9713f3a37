// The RK370XE's settings: resolution, pixel data size (as the device's code), line number, motor
// and LED, the three ADC sets and configuration, and the single requests around them.
#include "drivers/rk370xe/rk370xe_settings.h"

#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

using namespace rk350;

// The variant supplies this model's resolution rows: 100 picks the first, 200 the second, and any
// other value the third, the 300 DPI row.
int RK370XE_VQ_SetImageDPI(uint32_t dpi) { return SetImageDpi(dpi, kRk370xeVariant, g_rk370xe); }
// The variant marks pixel sizes as device codes. The getter below passes the same variant, so that
// both read the value the same way.
int RK370_VQ_PixelDataSize(uint32_t code) {
    return SetPixelDataSize(code, kRk370xeVariant, g_rk370xe);
}
int RK370_VQ_GetPixelDataSize(uint32_t* code) {
    return GetPixelDataSize(code, kRk370xeVariant, g_rk370xe);
}
// The line number goes with g_rk370xe, this driver's own state, so the setter and the getter must
// both be given that object.
int RK370XE_VQ_SetLineNumber(uint32_t n) { return RK350_SetLineNumber(n, g_rk370xe); }
int RK370XE_VQ_GetLineNumber(uint32_t* n) { return RK350_GetLineNumber(n, g_rk370xe); }
int RK370XE_VQ_SetMotorDir(uint32_t dir) { return RK350_SetMotorDir(dir, g_rk370xe); }
// Unlike the setter, this is handed no driver state.
int RK370XE_VQ_GetMotorDir(uint32_t* dir) { return RK350_GetMotorDir(dir); }
int RK370XE_VQ_SetLedBright(uint8_t v) { return RK350_SetLedBright(v, g_rk370xe); }
// On and off are the same lamp operation with two fixed values; neither is handed g_rk370xe, as
// the brightness setter is.
int RK370XE_VQ_LEDOn() { return RK350_SetLamp(kLampOn); }
int RK370XE_VQ_LEDOff() { return RK350_SetLamp(kLampOff); }

// The leading number picks one of the three sets, 0 to 2. The four values go by position, so their
// order must stay the same as in the matching getter.
int RK370XE_VQ_SetAdcParam0(uint8_t g, uint8_t o, uint8_t b, uint8_t c) {
    return SetAdcSet(0, {g, o, b, c}, g_rk370xe);
}
int RK370XE_VQ_SetAdcParam1(uint8_t g, uint8_t o, uint8_t b, uint8_t c) {
    return SetAdcSet(1, {g, o, b, c}, g_rk370xe);
}
int RK370XE_VQ_SetAdcParam2(uint8_t g, uint8_t o, uint8_t b, uint8_t c) {
    return SetAdcSet(2, {g, o, b, c}, g_rk370xe);
}
int RK370XE_VQ_GetAdcParam0(uint8_t* g, uint8_t* o, uint8_t* b, uint8_t* c) {
    return GetAdcSetInto(0, g, o, b, c, g_rk370xe);
}
int RK370XE_VQ_GetAdcParam1(uint8_t* g, uint8_t* o, uint8_t* b, uint8_t* c) {
    return GetAdcSetInto(1, g, o, b, c, g_rk370xe);
}
int RK370XE_VQ_GetAdcParam2(uint8_t* g, uint8_t* o, uint8_t* b, uint8_t* c) {
    return GetAdcSetInto(2, g, o, b, c, g_rk370xe);
}
// The four values travel as one group in this order, which RK370XE_VQ_GetAdcConfig follows when it
// fills the caller's pointers.
int RK370XE_VQ_SetAdcConfig(uint8_t r, uint8_t s, uint8_t t0, uint8_t t1) {
    return SetAdcConfig({r, s, t0, t1}, g_rk370xe);
}
int RK370XE_VQ_GetAdcConfig(uint8_t* r, uint8_t* s, uint8_t* t0, uint8_t* t1) {
    return GetAdcConfigInto(r, s, t0, t1, g_rk370xe);
}

int RK370XE_SetMotorSpeed(uint32_t speed) { return RK350_SetMotorSpeed(speed, g_rk370xe); }
int RK370XE_GetMotorSpeed(uint32_t* speed) { return RK350_GetMotorSpeed(speed, g_rk370xe); }
int RK370XE_GetLedBright(uint8_t* led) { return RK350_GetLedBright(led); }
// The low four bits of the value make no difference, since the request sets them all: 0x40 goes
// out as 0x4F.
int RK370XE_SetLamp(uint8_t value) { return RK350_SetLamp(value); }
int RK370XE_MotorStop() { return RK350_MotorStop(); }
int RK370XE_MotorStart() { return RK350_MotorStart(); }
int RK370XE_Command128(uint32_t value) { return RK350_Command128(value); }
int RK370XE_GetImageDPI(uint32_t* dpi) { return RK350_GetImageDPI(dpi); }
int RK370XE_Command189(uint32_t value) { return RK350_Command189(value); }
// This and RK370XE_SendDPI pass neither variant nor state, so no resolution row of this model is
// involved; RK370XE_VQ_SetImageDPI is the call that passes both.
int RK370XE_SendDpiPair(uint32_t a, uint32_t b) { return RK350_SendDpiPair(a, b); }
int RK370XE_SendDPI(uint32_t dpi) { return RK350_SendDPI(dpi); }
int RK370XE_SetScanWidth(uint32_t width) { return RK350_SetScanWidth(width, g_rk370xe); }
int RK370XE_GetScanWidth(uint32_t* width) { return RK350_GetScanWidth(width, g_rk370xe); }
int RK370XE_SetPixelFormat(uint32_t code) {
    return RK350_SetPixelFormat(code, kRk370xeVariant, g_rk370xe);
}
int RK370XE_ReadPixelFormat(uint32_t* code) {
    return RK350_ReadPixelFormat(code, kRk370xeVariant, g_rk370xe);
}
// Unlike RK370XE_VQ_SetAdcParam0, this is not handed g_rk370xe, so the driver's state gets no copy
// of the values through this call.
int RK370XE_WriteAdcSetOld0(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return RK350_WriteAdcSetOld0(a, b, c, d);
}
int RK370XE_WriteAdcSetOld1(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return RK350_WriteAdcSetOld1(a, b, c, d);
}

}  // namespace tolmarix::rk370xe
