// The LV800N's scanner on and off and its open sequence.
#pragma once

#include "drivers/lv800n/lv800n_state.h"

namespace tolmarix::lv800n {

// Both answer 0. Each prints its line on standard output, whatever the log switch says, when
// the scanner-on flag is already as asked, and then changes nothing. Off sends the motor stop
// (0x82) without touching the motor-running flag, then the LED off.
int LV800N_ScannerOn(Lv800nState& s);
int LV800N_ScannerOff(Lv800nState& s);

// The open: the scanner on, device check, the firmware word, model 0, the device's stored
// settings, motor direction 1, the cached motor speed index, the image resolution, margins 100
// and 200, the major byte again, the USB speed and pixel format bytes, RDelay 150, the ADC
// configuration and both groups read into the cache (99 when a read fails), and the scanner
// off. A failing step ends the open with its status, the scanner left on.
int LV800N_OpenSequence(Lv800nState& s);

// "VQ_Reset", which no export calls: 6 with nothing sent while the scanner is off (after
// "VQ_Reset : make sure that feeder eanbled.\n" while the log switch is on); 0x8D (99 when it
// fails, nothing more), the scanner off and the link closed; 0.
int LV800N_VQ_Reset();

}  // namespace tolmarix::lv800n
