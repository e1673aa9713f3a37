/*
 * Carries out the work behind the LV800 family's entries on a state passed in by the caller. The
 * steps that take a name ask RefuseWhenOff first and hand back its non-zero answer before their
 * own request goes out. The ADC steps skip that test and deal in one group of four bytes, whose
 * order is fixed by the setters' braces and undone by Unpack. Getters that convert or split a
 * reply keep it in a local until the status is known.
 */
#include "drivers/lv800/lv800_entry_steps.h"

#include <span>

#include "device/param_records.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

// The index order must match the braces in the two ADC setters, or a value set as one field comes
// back as another.
void Unpack(const AdcGroupBytes& g, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d) {
    *a = g[0];
    *b = g[1];
    *c = g[2];
    *d = g[3];
}

using GroupRead = int (*)(AdcGroupBytes&, Lv800State&);
// Serves both ADC getters, since the two groups share one type and differ only in the request
// passed as `read`.
int ReadInto(GroupRead read, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d, Lv800State& s) {
    AdcGroupBytes g{};
    const int status = read(g, s);
    if (status == TOLMARIX_OK) Unpack(g, a, b, c, d);
    return status;
}

}  // namespace

int GetStatusStep(uint32_t& status, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    return LV800_ReadStatusWord(status, s);
}

int SetPixelDataSizeStep(uint32_t size, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    // Callers speak in pixel data sizes and the device in format codes, so the size is translated
    // here and translated back in GetPixelDataSizeStep.
    return LV800_SetPixelFormatCode(PixelFormatOfSize(size), s);
}

int GetPixelDataSizeStep(uint32_t& size, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    uint32_t code = 0;
    const int status = LV800_ReadPixelFormat(code, s);
    if (status == TOLMARIX_OK) size = SizeOfPixelFormat(code);
    return status;
}

int GetMotorDirStep(uint32_t& dir, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    return LV800_ReadMotorDirection(dir, s);
}

int SetLedBrightStep(uint8_t level, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    return LV800_SetLedBrightness(level, s);
}

int SetSerialStep(const uint8_t* buffer, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    // The fixed-extent span takes its length from the constant, so `buffer` must point at
    // kSerialNumberBytes readable bytes.
    return LV800_WriteSerial(std::span<const uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes),
                             s);
}

int SetAdcParam0Step(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                     Lv800State& s) {
    return LV800_SetAdcParam0({gain, offset, bright, contrast}, s);
}

int GetAdcParam0Step(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                     Lv800State& s) {
    return ReadInto(LV800_GetAdcParam0, gain, offset, bright, contrast, s);
}

int SetAdcConfigStep(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                     Lv800State& s) {
    return LV800_SetAdcConfig({rlevel, speed, threshold0, threshold1}, s);
}

int GetAdcConfigStep(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1,
                     Lv800State& s) {
    return ReadInto(LV800_GetAdcConfig, rlevel, speed, threshold0, threshold1, s);
}

}  // namespace tolmarix::lv800
