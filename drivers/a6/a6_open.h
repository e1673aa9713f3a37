// The A6 open sequence: the settings file, the firmware version, the device's settings by
// version group (or the fallback settings when the version could not be read), the line
// number and the serial number's tail; it ends with the scanner switched off.
#pragma once

#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {

// No step's outcome is looked at: always 0.
int OpenSequence(A6State& a = g_a6);

}  // namespace tolmarix::a6
