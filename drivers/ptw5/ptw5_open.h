// The PTW5 open sequence: firmware word and class, the device's settings, the print-image
// geometry, sensitivity and use option, the ADC caches; it ends with the scanner switched off.
#pragma once

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

// No step's outcome is looked at: always 0.
int OpenSequence(Ptw5State& s = g_ptw5);

}  // namespace tolmarix::ptw5
