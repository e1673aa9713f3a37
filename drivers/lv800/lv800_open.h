// The LV800 family's open sequence, scanner on and off, the device reset and the stored print
// images' geometry.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// The scanner-on flag set; 0, nothing sent.
int LV800_ScannerOn(Lv800State& s);
// While the scanner is on: motor stop, LED off, flag cleared (results not looked at). 0.
int LV800_ScannerOff(Lv800State& s);
// LV800_ScannerOff, then the link closed; 0. No export calls it: VQ_DeviceClose closes by
// itself.
int LV800_CloseDevice(Lv800State& s);

// IN 0x5B: bytes per line and lines of the ROM image (image 0) and the RAM image (image 1) into
// the state; 0, or the failure status (the values stay as they were).
int LV800_ReadPrintImageGeometry(Lv800State& s);
// OUT 0x96: one image's geometry, bit 15 of wValue set for image 0.
int LV800_SetPrintImageGeometry(uint32_t image, uint32_t bytes_per_line, uint32_t lines,
                                Lv800State& s);

// The open: the scanner on, device check, model 0, the device's stored settings, motor
// direction 1, the image resolution, the firmware word, motor speed index 9 and margins 350 and
// 100, the USB speed and pixel format bytes, RDelay 150, on the variant's later words the
// stored print images' geometry read and sent back, the image-stored mark, the ADC group 0
// and configuration read into the cache, and the scanner off again. A failing step ends the
// open with its status, the scanner left on.
int LV800_OpenSequence(Lv800State& s);

// The LV800's device reset (0x8D), which no export calls: 6 with nothing sent while the scanner
// is off, after "LV800_VQ_Reset : make sure that feeder eanbled.\n" while the log switch is on.
int LV800_VQ_Reset();

}  // namespace tolmarix::lv800
