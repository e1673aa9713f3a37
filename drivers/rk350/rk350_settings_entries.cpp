// The RK350's entries for its settings: resolution, pixel data size, line number, motor
// direction, LED, and the three ADC sets and configuration of its parameter block.
#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_settings.h"

namespace tolmarix::rk350 {

namespace {
constexpr uint8_t kLampOn = 0x30;
constexpr uint8_t kLampOff = 0x00;

int GetSet(int set, uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    AdcGroup g;
    const int r = GetAdcSet(set, g, g_rk350);
    if (r != TOLMARIX_OK) return r;
    *gain = g.gain;
    *offset = g.offset;
    *bright = g.bright;
    *contrast = g.contrast;
    return TOLMARIX_OK;
}
}  // namespace

int RK350_VQ_SetImageDPI(uint32_t dpi) { return SetImageDpi(dpi, kRk350Variant, g_rk350); }

int RK350_VQ_PixelDataSize(uint32_t bits) {
    return SetPixelDataSize(bits, kRk350Variant, g_rk350);
}

int RK350_VQ_GetPixelDataSize(uint32_t* bits) {
    return GetPixelDataSize(bits, kRk350Variant, g_rk350);
}

int RK350_VQ_SetLineNumber(uint32_t n) { return RK350_SetLineNumber(n, g_rk350); }
int RK350_VQ_GetLineNumber(uint32_t* n) { return RK350_GetLineNumber(n, g_rk350); }
int RK350_VQ_SetMotorDir(uint32_t dir) { return RK350_SetMotorDir(dir, g_rk350); }
int RK350_VQ_GetMotorDir(uint32_t* dir) { return RK350_GetMotorDir(dir); }
int RK350_VQ_SetLedBright(uint8_t v) { return RK350_SetLedBright(v, g_rk350); }
int RK350_VQ_LEDOn() { return RK350_SetLamp(kLampOn); }
int RK350_VQ_LEDOff() { return RK350_SetLamp(kLampOff); }

int RK350_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(0, {gain, offset, bright, contrast}, g_rk350);
}
int RK350_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(1, {gain, offset, bright, contrast}, g_rk350);
}
int RK350_VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(2, {gain, offset, bright, contrast}, g_rk350);
}
int RK350_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetSet(0, gain, offset, bright, contrast);
}
int RK350_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetSet(1, gain, offset, bright, contrast);
}
int RK350_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetSet(2, gain, offset, bright, contrast);
}

int RK350_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfig({rlevel, speed, threshold0, threshold1}, g_rk350);
}

int RK350_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    AdcConfig c;
    const int r = GetAdcConfig(c, g_rk350);
    if (r != TOLMARIX_OK) return r;
    *rlevel = c.rlevel;
    *speed = c.speed;
    *threshold0 = c.threshold0;
    *threshold1 = c.threshold1;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk350
