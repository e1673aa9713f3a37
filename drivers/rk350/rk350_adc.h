// The RK350 family's ADC parameters in the 20-byte block of IN 0xF0: the three ADC sets (one
// third of the sensor row each) and the configuration, each kept in the driver's state.
//
// Every get reads the whole block and takes its own group into the state and the out-value;
// every set sends its request and request 0x71 and takes its values once both succeeded. A
// failure answers 4 and changes nothing kept.
#pragma once

#include <cstdint>

#include "device/param_records.h"
#include "drivers/rk350/rk350_state.h"

namespace tolmarix::rk350 {

inline constexpr int kAdcSets = 3;

AdcGroup AdcSetOf(const TriAdcParamBlock& block, int set);
AdcConfig AdcConfigOf(const TriAdcParamBlock& block);

int GetAdcSet(int set, AdcGroup& out, Rk350State& s);  // set 0, 1 or 2
int SetAdcSet(int set, const AdcGroup& values, Rk350State& s);  // 0xF0, 0xF1 or 0xF2, then 0x71
int GetAdcConfig(AdcConfig& out, Rk350State& s);
int SetAdcConfig(const AdcConfig& values, Rk350State& s);  // 0xF3, then 0x71

// As GetAdcSet and GetAdcConfig, into the four bytes of an entry's caller; untouched on failure.
int GetAdcSetInto(int set, uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                  Rk350State& s);
int GetAdcConfigInto(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1,
                     Rk350State& s);

// Requests 0x60 and 0x61 alone (wValue a << 8 | b, wIndex c << 8 | d); nothing kept. No
// operation calls them.
int RK350_WriteAdcSetOld0(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
int RK350_WriteAdcSetOld1(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

}  // namespace tolmarix::rk350
