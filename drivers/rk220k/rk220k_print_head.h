// The colour model's thermal print head: storing a BMP file as the ROM image (device flash at
// 0x70000, buffer selector 1) or the RAM image (selector 2), each sent twice as lines of 216
// bytes and its geometry then sent with request 0x96; printing a stored image over a length of
// motor steps; and the head operations the print is made of. The entries are the driver's
// (rk220k_entries.h).
//
// Each store writes a debug picture after each preparation step into the current directory:
// "rom_a.bmp" to "rom_d.bmp" for the ROM image, "ram_a.bmp" to "ram_d.bmp" for the RAM image (the
// file loaded, mirrored, on the canvas, packed), replacing files of those names; a picture that
// cannot be written is skipped.
#pragma once

#include <cstdint>

#include "device/device_memory.h"
#include "drivers/rk220k/rk220k_print_image.h"

namespace tolmarix::rk220k {

// The two stored print images, and their geometry as the device keeps it.
inline constexpr uint32_t kRomImageArea = 0;  // the device flash
inline constexpr uint32_t kRamImageArea = 1;  // the device RAM buffer

// Request 0x5B into rom_image_info and ram_image_info: 0, or 4 with both as they were.
int RK220K_ReadPrintImageInfo();
// Request 0x96 for area 0 (the flash image) or any other (the RAM image) with bytes per line
// and lines.
int RK220K_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines);

// The most lines a stored image has: its packed lines end with the device's data area.
inline constexpr int32_t kMostPrintLines =
    static_cast<int32_t>(kRomPrintAreaBytes / kHeadLineBytes);

// The pauses of the print sequence, of the head move and of the RAM store.
inline constexpr uint32_t kPrintPauseMs = 200;
inline constexpr uint32_t kHeadMovePauseMs = 200;
inline constexpr uint32_t kSheetPauseMs = 300;
inline constexpr uint32_t kRamStorePauseMs = 200;

// Motor steps of a print length, in double precision, truncated toward zero: 0 below 200, else
// L - L / d, d from 1.5 (200 to 299) up to 2.6 (1900 and above).
int32_t PrintLengthToSteps(int32_t length);

// The stores of a BMP file. 0 stored; 10 the file does not open or is no usable BMP; 12 a depth
// other than 1 and 8 or more lines than kMostPrintLines (nothing sent); 4 a request or the last
// transfer failed (what was already sent stays in the device).
// ROM: twice requests 0x91 (0x70000), 0xB1 and 0x92 (selector 1) with the raster's size and the
// raster, then 0x97 (selector 1); rom_image_info (216, lines) sent with 0x96.
int RK220K_SaveTPHDataROM(const char* path);
// RAM: twice request 0x92 (selector 2) and the raster; ram_image_info (216, lines) sent with
// 0x96, whose answer does not count.
int RK220K_SaveTPHDataRAM(const char* path);
// 6 while the scanner is off, 15 while the motor runs (nothing read or sent); a pause of 200
// ms; then RK220K_SaveTPHDataRAM.
int RK220K_SaveTPHDataRAMChecked(const char* path);

// Requests 0x91 (0x70000) and 0xB4 (selector 1) with print_stride × lines bytes: the device loads
// the stored ROM image into its print buffer.
int RK220K_SetPrintArea(uint32_t lines);
// The print: a pause; the head move (16 without a sheet); a pause and the paper sensors; the
// chosen image's geometry (0 the ROM image, any other the RAM image) and the print area; the
// head's move speeds; the sensors again; the print request with the image value and the steps;
// then the head raised (VQ_TPHUp). 0; 16 no sheet; 4 a request failed (the print request too,
// the head raised all the same), or the head-up failed.
int RK220K_PrintStoredImage(uint32_t image, uint32_t steps);

// No exported operation calls these.
// Loads, mirrors and packs a BMP file without the 1728-dot canvas (12 for another depth), sends
// it with request 0x92 (selector 2), at most lines × 24 bytes of it, keeps its packed geometry in
// ram_image_info, then sends rom_image_info with 0x96, which decides the answer.
int RK220K_StoreTPHImageRAM(const char* path);
int RK220K_TPHUp();    // request 0x8B
int RK220K_TPHDown();  // request 0x8C
// Request 0xC0 with 0 (its answer unused), then request 0x87.
int RK220K_TPHMoveRaw();
// 6 while the scanner is off, 8 above 127; request 0xC4; on success g_density takes it.
int RK220K_SetDensity(uint8_t density);
// 6 while the scanner is off; IN 0xC4 into the caller and g_density.
int RK220K_GetDensity(uint8_t* density);
// IN 0x5C: the first move speed (and the second) to the caller.
int RK220K_ReadTphMoveSpeed(uint32_t* speed);
int RK220K_ReadTphMoveSpeedPair(uint32_t* speed, uint32_t* speed2);
// The stored ROM image read back into a file, created or emptied first (10 when it cannot be):
// requests 0x91, 0xB4 and 0x9A (selector 1, lines × 24 bytes), then those bytes from the bulk-in
// pipe. 8 for lines outside 1 to 65535; 4 for a failed request or read.
int RK220K_ReadTPHFlashToFile(const char* path, int32_t lines);
// As RK220K_ReadTPHFlashToFile with request 0x9A alone: the print buffer as it stands.
int RK220K_ReadTPHDataToFile(const char* path, int32_t lines);

}  // namespace tolmarix::rk220k
