// The LV800N's entries for the scan settings: pixel size, line number, motor direction, ADC
// groups and LED. The ADC entries work with the scanner off; the others need it on.
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_settings.h"

namespace tolmarix::lv800n {

namespace {
// The LED state byte is the only value, apart from the refusal text, in which the two LED entries
// below differ.
constexpr uint8_t kLedOn = 16;
constexpr uint8_t kLedOff = 0;
}  // namespace

int LV800N_VQ_PixelDataSize(uint32_t size) {
    return lv800::SetPixelDataSizeStep(size, "VQ_PixelDataSize", g_lv800n.base);
}

int LV800N_VQ_GetPixelDataSize(uint32_t* size) {
    // The reference is formed before the step runs, so `size` must point to a value even while the
    // scanner is off.
    return lv800::GetPixelDataSizeStep(*size, "VQ_GetPixelDataSize", g_lv800n.base);
}

// The driver keeps the whole value; the device receives its low 16 bits.
int LV800N_VQ_SetLineNumber(uint32_t lines) {
    // A non-zero answer is the refusal code and ends the entry before anything is sent or stored.
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_SetLineNumber"))
        return refused;
    const int status = lv800::LV800_SetLineCount(lines, g_lv800n.base);
    // Stored only once the request succeeded, so after a failure VQ_GetLineNumber still reports
    // the previous number. With 70000 lines the driver keeps 70000 while the low 16 bits are 4464.
    if (status == TOLMARIX_OK) g_lv800n.line_number = lines;
    return status;
}

int LV800N_VQ_GetLineNumber(uint32_t* lines) {
    // The answer comes from the driver's memory, without a request, because the device could not
    // give back a number above 65535. A refusal leaves `*lines` as it was.
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_GetLineNumber"))
        return refused;
    *lines = g_lv800n.line_number;
    return TOLMARIX_OK;
}

int LV800N_VQ_SetMotorDir(uint8_t dir) {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_SetMotorDir")) return refused;
    // The whole LV800N state is passed here, not just the family's `base` as in the getter below.
    return LV800N_SetMotorDirection(dir, g_lv800n);
}

int LV800N_VQ_GetMotorDir(uint32_t* dir) {
    return lv800::GetMotorDirStep(*dir, "VQ_GetMotorDir", g_lv800n.base);
}

int LV800N_KM_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    // LogGroupWrite is given this record and not the status, so it must start out cleared: after a
    // good write it is all that tells the log call there is nothing to report.
    lv800::GroupWriteFailure failure{};
    const int status =
        lv800::LV800_SetAdcParam0({gain, offset, bright, contrast}, g_lv800n.base, &failure);
    LogGroupWrite("LV800N_KM_SetAdcParam0", "SET_OPTOIN0", failure, g_lv800n);
    return status;
}

int LV800N_KM_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    const int status = lv800::GetAdcParam0Step(gain, offset, bright, contrast, g_lv800n.base);
    // Called after good reads too; the status passed along is what tells the two apart.
    LogFailedRead("LV800N_KM_GetAdcParam0", status, g_lv800n);
    return status;
}

int LV800N_KM_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    lv800::GroupWriteFailure failure{};
    // The braces fill the group by position, so the order of the four values must stay as it is.
    const int status = lv800::LV800_SetAdcConfig({rlevel, speed, threshold0, threshold1},
                                                 g_lv800n.base, &failure);
    LogGroupWrite("LV800N_KM_SetAdcConfig", "SET_OPTOIN2", failure, g_lv800n);
    return status;
}

int LV800N_KM_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                           uint8_t* threshold1) {
    const int status = lv800::GetAdcConfigStep(rlevel, speed, threshold0, threshold1, g_lv800n.base);
    LogFailedRead("LV800N_KM_GetAdcConfig", status, g_lv800n);
    return status;
}

int LV800N_VQ_SetLedBright(uint8_t level) {
    return lv800::SetLedBrightStep(level, "VQ_SetLedBright", g_lv800n.base);
}

// The cached brightness goes out first (its result not looked at), then the LED state.
int LV800N_VQ_LEDOn() {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_LEDOn")) return refused;
    lv800::LV800_SetLedBrightness(g_lv800n.base.led_bright, g_lv800n.base);
    // Only the LED state request decides the answer, as AsDriverFailure maps it; a failed
    // brightness request does not stop this one.
    return AsDriverFailure(lv800::LV800_SetLedState(kLedOn, g_lv800n.base));
}

int LV800N_VQ_LEDOff() {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_LEDOff")) return refused;
    // The brightness is sent before switching off as well, so both entries make the same two
    // requests in the same order.
    lv800::LV800_SetLedBrightness(g_lv800n.base.led_bright, g_lv800n.base);
    return AsDriverFailure(lv800::LV800_SetLedState(kLedOff, g_lv800n.base));
}

}  // namespace tolmarix::lv800n
