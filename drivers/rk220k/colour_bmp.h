// The colour driver's BMP files: the grey form and the 24-bit form of VQ_SaveBMP, the
// three-colour file of VQ_SaveBMP16, and the reader of 1-, 4- and 8-bit files that the file
// deskew uses. The entries of VQ_SaveBMP and VQ_SaveBMP16 (rk220k_entries.h) stand beside them
// and pass the driver's current settings.
#pragma once

#include "drivers/rk220k/colour_image_settings.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// The grey BMP of the shared writer for one page, but 4 for an empty name. 0; 4 empty name; 11
// no record or no data; 10 file not created or not fully written; 8 a depth other than 1, 4 and
// 8, or a size the format cannot hold.
int SaveGreyBmp(const char* path, const ScanImage* image);

// A mode-0 record of three raw rows (planes) a line as a 24-bit BMP of height / 3 lines, 7880
// pixels per metre whatever the resolution, each pixel's blue, green and red bytes from planes
// 0, 2, 1 (planes 1, 0, 2 while calibrating). 0; 4 empty name; 11 no record or no data; 8 a
// depth other than 24, no whole line, or a size the format cannot hold; 10 file not created or
// not fully written (removed).
int Save24BitBmp(const char* path, const ScanImage* image, uint32_t calibrating);

// VQ_SaveBMP below 16 bits: the 24-bit form in colour mode 0, else the grey form.
int SaveColourBmp(const char* path, const ScanImage* image, const ColourImageSettings& settings);

// A three-colour record as an 8-bit BMP of one code byte a pixel and the palette black, white,
// red (entries 3 to 255 black), lines from line 0, the image resolution's pixels per metre.
// 0; 7 outside colour modes 1 to 3; 4 empty name; 11 no record or no data; 8 a depth other than
// 16 or a size the format cannot hold; 10 file not created or not fully written (removed).
int SaveThreeColourBmp(const char* path, const ScanImage* image,
                       const ColourImageSettings& settings);

// A 1-, 4- or 8-bit BMP file's rows into the record in file order, from the file's pixel offset,
// each pixel as the file's palette shows it (ReadBmpRows); at 8 bits the record's width is the
// row's stride, so each row is one byte a pixel. A file shorter than its rows is read as far as
// it goes, the rest 0xFF. The data comes from malloc; the record's old data is released with
// free once the new is in. 0; 24 no record; 22 the file does not open or is not a usable BMP
// (headers, pixel offset, no compression, bottom-up rows, sizes); 23 another depth. The record
// changes only on success.
int RK220K_LoadBmp(ScanImage* image, const char* path);

}  // namespace tolmarix::rk220k
