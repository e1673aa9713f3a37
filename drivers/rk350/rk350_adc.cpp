/*
 * Moves ADC sets and the ADC configuration between the device and the driver's kept state. A get
 * reads one block holding all the groups and picks out a single one; a set sends that group's own
 * request and then the save, and updates the kept copy only when both report 1. The Into forms
 * unpack a get into separate bytes, while the two Old writers bypass the kept state.
 */
#include "drivers/rk350/rk350_adc.h"

#include "core/status_helpers.h"
#include "device/command_set1.h"

namespace tolmarix::rk350 {

namespace {
using GroupWrite = int (*)(uint8_t, uint8_t, uint8_t, uint8_t);
// Indexed by set number, so the order must match the cases of AdcSetOf.
constexpr GroupWrite kSetWrites[kAdcSets] = {Cmd1_WriteAdcParamCh0, Cmd1_WriteAdcParamCh1,
                                             Cmd1_WriteAdcParamCh2};

bool ValidSet(int set) { return set >= 0 && set < kAdcSets; }

// The caller's write has already run when its result arrives here. A failed write skips the save,
// and the error does not tell which of the two failed.
int WriteAndStore(bool written) {
    if (!written || Cmd1_SaveDefaultSetting() != 1) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}
}  // namespace

AdcGroup AdcSetOf(const TriAdcParamBlock& b, int set) {
    switch (set) {
        case 0: return {b.Adc_gain0, b.Adc_offset0, b.Adc_bright0, b.Adc_contrast0};
        case 1: return {b.Adc_gain1, b.Adc_offset1, b.Adc_bright1, b.Adc_contrast1};
        // Any number other than 0 or 1 reads as set 2, so the range has to be checked beforehand,
        // as GetAdcSet does.
        default: return {b.Adc_gain2, b.Adc_offset2, b.Adc_bright2, b.Adc_contrast2};
    }
}

AdcConfig AdcConfigOf(const TriAdcParamBlock& b) {
    return {b.Adc_rlevel, b.Adc_speed, b.Adc_threshold0, b.Adc_threshold1};
}

int GetAdcSet(int set, AdcGroup& out, Rk350State& s) {
    if (!ValidSet(set)) return TOLMARIX_OUT_OF_RANGE;
    TriAdcParamBlock block;
    if (Cmd1_ReadTriAdcParamBlock(block) != 1) return TOLMARIX_DEVICE_ERROR;
    // Only the requested set is refreshed, although the block just read carries the other two and
    // the configuration as well.
    out = s.adc[set] = AdcSetOf(block, set);
    return TOLMARIX_OK;
}

int SetAdcSet(int set, const AdcGroup& v, Rk350State& s) {
    if (!ValidSet(set)) return TOLMARIX_OUT_OF_RANGE;
    // The range check above must come first, since set indexes the table of writers directly.
    const int r = WriteAndStore(kSetWrites[set](v.gain, v.offset, v.bright, v.contrast) == 1);
    if (r == TOLMARIX_OK) s.adc[set] = v;
    return r;
}

int GetAdcConfig(AdcConfig& out, Rk350State& s) {
    TriAdcParamBlock block;
    if (Cmd1_ReadTriAdcParamBlock(block) != 1) return TOLMARIX_DEVICE_ERROR;
    out = s.adc_config = AdcConfigOf(block);
    return TOLMARIX_OK;
}

// The device takes both thresholds, each in its own byte of wIndex, so what it holds and what
// the driver keeps agree.
int SetAdcConfig(const AdcConfig& v, Rk350State& s) {
    const int r =
        WriteAndStore(Cmd1_WriteAdcConfig3(v.rlevel, v.speed, v.threshold0, v.threshold1) == 1);
    if (r == TOLMARIX_OK) s.adc_config = v;
    return r;
}

int GetAdcSetInto(int set, uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                  Rk350State& s) {
    // Reading into a local first means the caller's four bytes are written only after the read
    // succeeded.
    AdcGroup g;
    if (const int r = GetAdcSet(set, g, s); r != TOLMARIX_OK) return r;
    *gain = g.gain;
    *offset = g.offset;
    *bright = g.bright;
    *contrast = g.contrast;
    return TOLMARIX_OK;
}

int GetAdcConfigInto(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1,
                     Rk350State& s) {
    AdcConfig c;
    if (const int r = GetAdcConfig(c, s); r != TOLMARIX_OK) return r;
    *rlevel = c.rlevel;
    *speed = c.speed;
    *threshold0 = c.threshold0;
    *threshold1 = c.threshold1;
    return TOLMARIX_OK;
}

// Takes no Rk350State, so the kept sets do not follow what is sent here.
int RK350_WriteAdcSetOld0(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return FromCommand(Cmd1_WriteAdcParam0(a, b, c, d));
}

int RK350_WriteAdcSetOld1(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return FromCommand(Cmd1_WriteAdcParam1(a, b, c, d));
}

}  // namespace tolmarix::rk350
