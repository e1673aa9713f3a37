// Storing print images in the LV800 family's scanners: image 0 in device flash at 0x70000
// (buffer selector 1, the ROM image), image 1 in the device's RAM buffer (selector 2). Each is
// the prepared BMP file's packed raster, 24 bytes a line, sent twice, each time after its own
// announcement; the image's geometry (24, lines) then goes to the state and the device.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// What became of a raster sent twice.
enum class PrintImageSent { RequestFailed, LastTransferFailed, Sent };

// Twice: for image 0 requests 0x91 (0x70000), 0xB1 and 0x92 (selector 1), for any other image
// request 0x92 (selector 2), with the raster's size, then the raster on the bulk-out pipe. A
// failed request ends it at once; of the transfers the last counts, as it replaces the first.
PrintImageSent SendPrintImage(uint32_t image, std::span<const uint8_t> raster);

// Image 0, with no scanner-on or motor test: the raster sent, request 0x97 (selector 1)
// programs it, the geometry follows. 0; 10, 11 or 12 from the preparation, nothing sent; 4 a
// request or the last transfer failed (nothing programmed, no geometry), or the programming
// failed (the geometry still sent).
int LV800_SaveTPHImage0(const char* path, Lv800State& s);
// Image 1 after the scanner-on (6) and motor (15) tests and a pause of 200 ms.
int LV800_VQ_TPHDownloadPrint(const char* path, Lv800State& s);
// Image 1 without those tests: the raster sent, the geometry follows unless a request failed.
// 0, 4, 10, 11, 12.
int LV800_SaveTPHImage1(const char* path, Lv800State& s);

// Index 0 stores image 0, any other image 1; 0 when stored, 4 for every failure.
int LV800_StorePrintImage(const char* path, int index, Lv800State& s);

}  // namespace tolmarix::lv800
