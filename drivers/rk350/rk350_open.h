// The RK350 family's open sequence.
#pragma once

#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"

namespace tolmarix::rk350 {

// With the scanner on: the device check, a pause of one second, the version word read, model 1,
// the stored settings restored, motor direction 1, the image resolution with its settings, the
// kept LED brightness, the motor speed, the head move speeds, the print-image geometry read and
// written back, the image-stored flag, the ADC caches read; then the scanner off. No step's
// result is tested.
void OpenSequence(const Variant& v, Rk350State& s);

}  // namespace tolmarix::rk350
