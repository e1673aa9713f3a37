// Printing a stored image on the RK350 family's head: the head prepared and the sheet checked
// (when the print has a direction), the chosen image's geometry sent and the stored image loaded
// into the print buffer, the head's move speeds, the print request, then the head raised.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_print_steps.h"
#include "drivers/rk350/rk350_state.h"

namespace tolmarix::rk350 {

// The steps the family's prints share.
// Raises the head (the export VQ_TPHUp); the print's own failure wins over the head-up's answer.
int RaiseHeadAfter(int result);
// 0 with a sheet at the paper sensors, 16 without, 4 when the status cannot be read.
int CheckSheet();
// The chosen image's geometry to the device (request 0x96: image 0 the ROM pair, any other the
// RAM pair, which becomes the print-area bytes per line) and its stored bytes into the print
// buffer (RK350_PreparePrintArea). 0; 4.
int LoadPrintImage(uint32_t image, Rk350State& s);
// "A6_KM_TPHPrint : No Paper.\n" on standard output while the log switch is on.
void LogNoPaper(const Rk350State& s);

// Request 0xC0 with 10 for a set flag, else 0 (its answer does not count), request 0x87, a
// pause of 200 ms. 0; 4 when 0x87 failed.
int RK350_PrepareHead(uint8_t flag);
// Requests 0x91 (0x70000) and 0xB4 (selector 1, print-area bytes per line × lines). 0; 4.
int RK350_PreparePrintArea(uint32_t lines, const Rk350State& s = g_rk350);

// Image 0 prints the ROM image, any other the RAM image; `length` is the print request's
// wIndex. With a direction other than 0 the head is prepared and the sheet checked before and
// after the image is loaded. 0; 16 no sheet; 4 a request failed (the print request too); the
// head is raised on every path after the preparation, and the head-up's failure answers 4.
int A6_KM_TPHPrint(uint32_t image, uint32_t length, uint32_t direction, Rk350State& s = g_rk350);

// The single print-head operations that no export reaches: the head raised and lowered, the head
// reset, its move speeds read back, and the print density, which the public interface serves by
// itself for model code 1. Each answers 0, or 4 when its request failed.
inline int RK350_TPHUp() { return rk220::RK220_TPHUp(); }      // 0x8B
inline int RK350_TPHDown() { return rk220::RK220_TPHDown(); }  // 0x8C
// Request 0xC0 with 0 (its answer does not count), then request 0x87, which answers.
int RK350_ResetHead();
// IN 0x5C: the first move speed (`first`), or both.
inline int RK350_ReadSpeedPair(uint32_t* first) { return rk220::RK220_ReadTphMoveSpeed(first); }
inline int RK350_ReadTPHMoveSpeed(uint32_t* first, uint32_t* second) {
    return rk220::RK220_ReadTphMoveSpeedAlt(first, second);
}

// Request 0xC4 with the density; on success the connection state's print density takes it.
int RK350_SetDensity(uint8_t density);
// IN 0xC4 into `density` and, on success, the print density; `density` untouched on failure.
int RK350_GetDensity(uint8_t* density);
// 6 while the scanner is off; 8 for a density above 127 (nothing sent); else RK350_SetDensity.
int RK350_VQ_SetDensity(uint32_t density);
// 6 while the scanner is off; else RK350_GetDensity.
int RK350_VQ_GetDensity(uint8_t* density);

}  // namespace tolmarix::rk350
