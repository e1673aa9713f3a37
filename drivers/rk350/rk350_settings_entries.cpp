// The RK350's entries for its settings: resolution, pixel data size, line number, motor
// direction, LED, and the three ADC sets and configuration of its parameter block.
#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_settings.h"

namespace tolmarix::rk350 {

// The entries here check nothing themselves. They pass g_rk350, and kRk350Variant where behaviour
// differs by driver, to the family's operations and hand back the result code unchanged.
int RK350_VQ_SetImageDPI(uint32_t dpi) { return SetImageDpi(dpi, kRk350Variant, g_rk350); }

// kRk350Variant has pixel_size_is_code false, so the argument is a bit count: 4 is kept as pixel
// code 1, and 1 as code 2.
int RK350_VQ_PixelDataSize(uint32_t bits) {
    return SetPixelDataSize(bits, kRk350Variant, g_rk350);
}

int RK350_VQ_GetPixelDataSize(uint32_t* bits) {
    return GetPixelDataSize(bits, kRk350Variant, g_rk350);
}

int RK350_VQ_SetLineNumber(uint32_t n) { return RK350_SetLineNumber(n, g_rk350); }
int RK350_VQ_GetLineNumber(uint32_t* n) { return RK350_GetLineNumber(n, g_rk350); }
int RK350_VQ_SetMotorDir(uint32_t dir) { return RK350_SetMotorDir(dir, g_rk350); }
// No state is passed: the direction comes from the device's block, and g_rk350.motor_dir stays as
// the last successful set left it.
int RK350_VQ_GetMotorDir(uint32_t* dir) { return RK350_GetMotorDir(dir); }
int RK350_VQ_SetLedBright(uint8_t v) { return RK350_SetLedBright(v, g_rk350); }
int RK350_VQ_LEDOn() { return RK350_SetLamp(kLampOn); }
int RK350_VQ_LEDOff() { return RK350_SetLamp(kLampOff); }

// The first argument picks the element of the state's three-element adc array, so only 0 to 2 are
// valid. The braces fill the group by position, and all four values are bytes: a swapped pair
// would still compile.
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
    return GetAdcSetInto(0, gain, offset, bright, contrast, g_rk350);
}
int RK350_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(1, gain, offset, bright, contrast, g_rk350);
}
int RK350_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(2, gain, offset, bright, contrast, g_rk350);
}

// Filled by position in AdcConfig's field order, rlevel, speed, threshold0, threshold1. Reordering
// that struct's fields would silently change what is sent here.
int RK350_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfig({rlevel, speed, threshold0, threshold1}, g_rk350);
}

int RK350_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return GetAdcConfigInto(rlevel, speed, threshold0, threshold1, g_rk350);
}

}  // namespace tolmarix::rk350
