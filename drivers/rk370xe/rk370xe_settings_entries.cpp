// The RK370XE's entries for its settings: resolution, pixel data size (as the device's code),
// line number, motor direction, LED, and the three ADC sets and configuration.
#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

using namespace rk350;

// Passing the variant brings in this model's resolution table, and passing g_rk370xe keeps the
// setting apart from that of other drivers built on the same family code.
int RK370XE_VQ_SetImageDPI(uint32_t dpi) { return SetImageDpi(dpi, kRk370xeVariant, g_rk370xe); }

// The value is a device code, not a count of bits, because the variant sets pixel_size_is_code;
// the getter relies on the same flag.
int RK370_VQ_PixelDataSize(uint32_t code) {
    return SetPixelDataSize(code, kRk370xeVariant, g_rk370xe);
}

int RK370_VQ_GetPixelDataSize(uint32_t* code) {
    return GetPixelDataSize(code, kRk370xeVariant, g_rk370xe);
}

int RK370XE_VQ_SetLineNumber(uint32_t n) { return RK350_SetLineNumber(n, g_rk370xe); }
int RK370XE_VQ_GetLineNumber(uint32_t* n) { return RK350_GetLineNumber(n, g_rk370xe); }
int RK370XE_VQ_SetMotorDir(uint32_t dir) { return RK350_SetMotorDir(dir, g_rk370xe); }
// Takes only the caller's pointer, while the setter also works on g_rk370xe.
int RK370XE_VQ_GetMotorDir(uint32_t* dir) { return RK350_GetMotorDir(dir); }
int RK370XE_VQ_SetLedBright(uint8_t v) { return RK350_SetLedBright(v, g_rk370xe); }
// Uses the lamp operation with a fixed value, and so does the off entry; the brightness is set
// separately by RK370XE_VQ_SetLedBright.
int RK370XE_VQ_LEDOn() { return RK350_SetLamp(kLampOn); }
int RK370XE_VQ_LEDOff() { return RK350_SetLamp(kLampOff); }

// The set number is the only difference between the three setters. The braces fill the set by
// position, so swapping two arguments would compile without complaint and write the wrong fields.
int RK370XE_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(0, {gain, offset, bright, contrast}, g_rk370xe);
}
int RK370XE_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(1, {gain, offset, bright, contrast}, g_rk370xe);
}
int RK370XE_VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(2, {gain, offset, bright, contrast}, g_rk370xe);
}
// The pointers follow the order of the setter's values, and the set number must match the setter's
// for a value to come back from the set it was written to.
int RK370XE_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(0, gain, offset, bright, contrast, g_rk370xe);
}
int RK370XE_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(1, gain, offset, bright, contrast, g_rk370xe);
}
int RK370XE_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(2, gain, offset, bright, contrast, g_rk370xe);
}

// One configuration is passed for the driver, with no set number, unlike the parameters above.
int RK370XE_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0,
                            uint8_t threshold1) {
    return SetAdcConfig({rlevel, speed, threshold0, threshold1}, g_rk370xe);
}

int RK370XE_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                            uint8_t* threshold1) {
    return GetAdcConfigInto(rlevel, speed, threshold0, threshold1, g_rk370xe);
}

}  // namespace tolmarix::rk370xe
