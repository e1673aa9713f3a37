// The LV800's entries for the scan settings: pixel size, line number, motor direction, ADC
// groups and LED. The ADC entries work with the scanner off; the others need it on.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_entry_steps.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"

namespace tolmarix::lv800 {

namespace {
constexpr uint8_t kLedOn = 16;
constexpr uint8_t kLedOff = 0;
}  // namespace

// The scanner-on test is inside the step, which is why the name goes along: the step prints it
// when it refuses.
int LV800_VQ_PixelDataSize(uint32_t size) {
    return SetPixelDataSizeStep(size, "LV800_VQ_PixelDataSize", g_lv800);
}

int LV800_VQ_GetPixelDataSize(uint32_t* size) {
    // The reference is bound before the step tests the scanner, so size must point to a value even
    // when the call ends in a refusal.
    return GetPixelDataSizeStep(*size, "LV800_VQ_GetPixelDataSize", g_lv800);
}

int LV800_VQ_SetLineNumber(uint32_t lines) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_SetLineNumber")) return refused;
    return LV800_SetLineCount(lines, g_lv800);
}

int LV800_VQ_GetLineNumber(uint32_t* lines) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_GetLineNumber")) return refused;
    // The scanner has to be on even though the answer comes from the cache and no request goes
    // out.
    return LV800_GetLineCount(*lines, g_lv800);
}

int LV800_VQ_SetMotorDir(uint32_t dir) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_SetMotorDir")) return refused;
    // The range is tested in the callee: a direction of 2 answers the failure status 4, not the 6
    // of a scanner that is off.
    return LV800_SetMotorDirection(static_cast<int32_t>(dir), g_lv800);
}

int LV800_VQ_GetMotorDir(uint32_t* dir) {
    return GetMotorDirStep(*dir, "LV800_VQ_GetMotorDir", g_lv800);
}

// The four values go out as one group, so a caller that wants to change one of them must pass the
// current values of the other three.
int LV800_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam0Step(gain, offset, bright, contrast, g_lv800);
}

int LV800_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam0Step(gain, offset, bright, contrast, g_lv800);
}

int LV800_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfigStep(rlevel, speed, threshold0, threshold1, g_lv800);
}

int LV800_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return GetAdcConfigStep(rlevel, speed, threshold0, threshold1, g_lv800);
}

int LV800_VQ_SetLedBright(uint8_t level) {
    return SetLedBrightStep(level, "LV800_VQ_SetLedBright", g_lv800);
}

int LV800_VQ_LEDOn() {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_LEDOn")) return refused;
    // The level last set goes out again before the LED is switched, and a failure here leaves the
    // switch request unsent. This write is followed by the store request, so each successful
    // switch-on also stores.
    if (const int status = LV800_SetLedBrightness(g_lv800.led_bright, g_lv800)) return status;
    return LV800_SetLedState(kLedOn, g_lv800);
}

int LV800_VQ_LEDOff() {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_LEDOn")) return refused;
    // Only the LED state is sent; led_bright keeps its level, which the next LV800_VQ_LEDOn sends
    // again.
    return LV800_SetLedState(kLedOff, g_lv800);
}

}  // namespace tolmarix::lv800
