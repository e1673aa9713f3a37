// The RK220 family's open sequence, scanner on and off, and the driver's own close.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/rk220/rk220_resolution.h"
#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

// Sets the scanner-on flag; 0.
int RK220_SetScannerOn();
// The motor stop (request 0x82 while the scanner is on), then the scanner-on flag cleared; 0.
int RK220_ScannerOff();
// RK220_ScannerOff, then the link closed; 0. No operation calls it: the public interface closes.
int RK220_DeviceClose();

// What a driver's open does differently from the RK220's in the settings below.
struct OpenVariant {
    // Reads the sub-version byte in place of the RK220's rule (which asks for it from version
    // byte 0xE0 on); null: the RK220's rule.
    int (*read_subversion)(uint8_t* sub) = nullptr;
    // The ADC configuration goes back with this ADC speed on every firmware (the RK220 writes it
    // back on early firmware and version bytes 0xE0 to 0xEF only, with speed 0 or 1).
    std::optional<uint8_t> adc_speed;
};

// The settings the open brings the scanner and the state to, after the device check and with
// the scanner on: a pause of one second; the cached line number; model 1; the device's stored
// settings restored; motor direction 1; LED brightness 255; the firmware identity read again
// (the sub-version byte and the version word rebuilt from this device alone); the image
// resolution with the driver's table `rows`; the print-head move speed pair; and, on early
// firmware and version bytes 0xE0 to 0xEF, the ADC configuration written back with ADC speed 0
// (early) or 1, when it could be read. No result is looked at.
void OpenSettings(ResolutionRows rows, Rk220State& s, const OpenVariant& variant = {});

}  // namespace tolmarix::rk220
