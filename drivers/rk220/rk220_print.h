// Printing the stored image on the RK220 family's print head.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

// The print sequence after the firmware test: 6 while the scanner is off, 15 while the motor
// runs, 8 for a negative length (nothing sent). Then density (the connection state's byte),
// print geometry, the ROM image into the print buffer, the head move speed pair, the head move
// and 100 ms, the print direction value 1, 100 ms, the paper sensors (no sheet or a failed read:
// 4, the head left where it is), the print request (image 0 the ROM image, any other value the
// RAM image; the steps of the length; direction 1) and the head raised. The answers of the steps
// before the sheet test and of the head raise are not used: 0 when the print request succeeded,
// else 4.
int PrintStoredImage(uint32_t image, int32_t length, Rk220State& s);

// The parts of a print before and after its sheet test, for the family's print sequences.
// Density, print geometry (the state's print image height), the stored ROM image into the print
// buffer and the state's head move speed pair; their answers are not used.
void PreparePrint(uint32_t density, Rk220State& s);
// The print request with the steps of `length` (image in bits 0-6, direction in bit 7), then the
// head raised whatever it answered: 0 when the print request succeeded, else 4.
int SendPrint(uint32_t image, int32_t length, uint32_t direction);

// Version bytes below 0xE0: 7, nothing sent; else PrintStoredImage.
int RK220_TPHPrint(uint32_t image, int32_t length, Rk220State& s = g_rk220);

// No operation calls it: the BMP file stored as the RAM image with `lines` + lines / 10 white lines
// in front (a failed store answers its status, nothing printed), then the print request with image
// 1, `lines` as the step count and direction 0 (4 when it fails), then the head raised; 0.
int RK220_PrintTPHDataOffset(const char* path, int32_t lines, Rk220State& s = g_rk220);

}  // namespace tolmarix::rk220
