// The LV800's entries for the scan settings: pixel size, line number, motor direction, ADC
// groups and LED. The ADC entries work with the scanner off; the others need it on.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"

namespace tolmarix::lv800 {

namespace {
constexpr uint8_t kLedOn = 16;
constexpr uint8_t kLedOff = 0;
}  // namespace

int LV800_VQ_PixelDataSize(uint32_t size) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_PixelDataSize")) return refused;
    return LV800_SetPixelFormatCode(PixelFormatOfSize(size), g_lv800);
}

int LV800_VQ_GetPixelDataSize(uint32_t* size) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_GetPixelDataSize")) return refused;
    uint32_t code = 0;
    const int status = LV800_ReadPixelFormat(code, g_lv800);
    if (status == TOLMARIX_OK) *size = SizeOfPixelFormat(code);
    return status;
}

int LV800_VQ_SetLineNumber(uint32_t lines) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_SetLineNumber")) return refused;
    return LV800_SetLineCount(lines, g_lv800);
}

int LV800_VQ_GetLineNumber(uint32_t* lines) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_GetLineNumber")) return refused;
    *lines = g_lv800.line_number;
    return TOLMARIX_OK;
}

int LV800_VQ_SetMotorDir(uint32_t dir) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_SetMotorDir")) return refused;
    return LV800_SetMotorDirection(static_cast<int32_t>(dir), g_lv800);
}

int LV800_VQ_GetMotorDir(uint32_t* dir) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_GetMotorDir")) return refused;
    return LV800_ReadMotorDirection(*dir, g_lv800);
}

int LV800_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return LV800_SetAdcParam0({gain, offset, bright, contrast}, g_lv800);
}

int LV800_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    AdcGroupBytes g{};
    const int status = LV800_GetAdcParam0(g, g_lv800);
    if (status == TOLMARIX_OK) {
        *gain = g[0];
        *offset = g[1];
        *bright = g[2];
        *contrast = g[3];
    }
    return status;
}

int LV800_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return LV800_SetAdcConfig({rlevel, speed, threshold0, threshold1}, g_lv800);
}

int LV800_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    AdcGroupBytes c{};
    const int status = LV800_GetAdcConfig(c, g_lv800);
    if (status == TOLMARIX_OK) {
        *rlevel = c[0];
        *speed = c[1];
        *threshold0 = c[2];
        *threshold1 = c[3];
    }
    return status;
}

int LV800_VQ_SetLedBright(uint8_t level) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_SetLedBright")) return refused;
    return LV800_SetLedBrightness(level, g_lv800);
}

int LV800_VQ_LEDOn() {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_LEDOn")) return refused;
    if (const int status = LV800_SetLedBrightness(g_lv800.led_bright, g_lv800)) return status;
    return LV800_SetLedState(kLedOn, g_lv800);
}

int LV800_VQ_LEDOff() {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_LEDOn")) return refused;
    return LV800_SetLedState(kLedOff, g_lv800);
}

}  // namespace tolmarix::lv800
