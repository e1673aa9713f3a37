// The RK220 family's open sequence, scanner on and off, and the driver's own close; the RK220's
// open entry is defined beside them.
#pragma once

#include <cstdint>
#include "drivers/rk220/rk220_state.h"
#include "drivers/rk220/rk220_variant.h"

namespace tolmarix::rk220 {

// Sets the scanner-on flag; 0.
int RK220_SetScannerOn();
// The motor stop (request 0x82 while the scanner is on), then the scanner-on flag cleared; 0.
int RK220_ScannerOff();
// RK220_ScannerOff, then the link closed; 0. No operation calls it: the public interface closes.
int RK220_DeviceClose();

// The settings the open brings the scanner and the state to, after the device check and with
// the scanner on: a pause of one second; the cached line number; model 1; the device's stored
// settings restored; motor direction 1; LED brightness 255; the firmware identity read again
// (the sub-version byte, from the variant's first byte on, and the version word rebuilt from this
// device alone); the image resolution with the variant's table; the print-head move speed pair;
// and the ADC configuration written back with the variant's ADC speed (the RK220's: on early
// firmware, speed 0, and version bytes 0xE0 to 0xEF, speed 1), when it could be read. No result
// is looked at.
void OpenSettings(Rk220State& s, const Variant& v);

}  // namespace tolmarix::rk220
