// The PTW5 family's thermal print head over a driver's state: storing the ROM image (flash at
// 0x70000, buffer 1) or the RAM image (buffer 2) from a 1- or 8-bit BMP file, and printing a
// stored image. The head has 192 dots; a stored image is the BMP laid on a white canvas of that
// width and the image's own height and packed to 24 bytes a line, the leftmost dot in the top
// bit, rows in file order. What differs between the family's drivers is in a PrintHeadVariant.
// Also the print-head requests and the print-image steps by name, with the operations that no
// export reaches (a record stored as the RAM image, the stored images read back into files).
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/ptw5/ptw5_state.h"
#include "drivers/shared/print_image.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

inline constexpr int32_t kPrintHeadDots = 192;
inline constexpr uint32_t kPrintLineBytes = shared::PackedLineBytes(kPrintHeadDots);

struct PrintHeadVariant {
    // The tallest image each area takes; a taller one, or one wider than the head, is refused
    // with 12 and nothing is sent.
    int32_t max_rom_lines = 0;
    int32_t max_ram_lines = 0;
    // true: mirrored (image column x in canvas column 191 - x) on class-3 firmware of subclass
    // 2 or 3 and placed as it is on any other; false: always mirrored from its stored row's end.
    bool mirrored_by_class = true;
    // true: each store tells the device the stored image's geometry (request 0x96; the ROM store
    // reads both pairs back) and keeps it in the state; false: a store keeps the image's height
    // as the print lines and tells the device nothing.
    bool tells_geometry = true;
    // The print's steps before its mode is taken (geometry, read area, head move, density), no
    // outcome counted.
    void (*prepare_print)(Ptw5State& s, bool rom_image) = nullptr;
    // Print mode 1: requests 0xC0 with 0 before the head step (request 0x87), then 500 ms.
    int head_bdelays = 1;
    uint32_t pause_before_print_ms = 0;   // before the sheet check and the print request
    bool direction_checks_sheet = false;  // the print with a mode checks the sheet as well
    bool delays_after_print = true;       // requests 0xBD and 0xC0 with 50 after the head is up
    // On firmware of a class other than 2 and 3 the stores resample the canvas to the print
    // lines (PTW5_ResampleToPrintLines) before packing it.
    bool resamples_other_classes = false;
};

// The PTW5's: the ROM image as tall as the flash between it and the firmware holds, the RAM
// image as tall as request 0x96 can tell.
extern const PrintHeadVariant kPtw5PrintHead;

// An 8-bit canvas resampled to the state's print lines, each row the nearest source row
// (shared::ResamplePrintImage): 0; 11 without data; 12 for print lines below 1 or another depth.
int PTW5_ResampleToPrintLines(ScanImage* record, const Ptw5State& s = g_ptw5);

// Where an image lands on the 192-dot canvas for this state and variant.
shared::PrintHeadShape PrintHeadFor(const Ptw5State& s, const PrintHeadVariant& v,
                                   const ScanImage& image);

enum class PrintArea { Rom, Ram };

// The BMP file as the image of the area; no scanner-on or motor test.
// ROM: requests 0x91 (0x70000), 0xB1 and 0x92 (selector 1) with n = 24 × lines, the raster on
// the bulk-out pipe, then 0x97 (selector 1); 4 when one of the first three or the transfer
// fails, nothing further sent; then (telling the geometry) the ROM pair (24, lines) is kept and
// sent with 0x96 and both pairs read back, also after a failed 0x97, whose result is the store's.
// RAM: request 0x92 (selector 2), 4 when it fails; the raster; then (telling the geometry) the
// RAM pair is kept and sent; the transfer's result is the store's.
// 10 the file does not open or is no usable BMP; 12 a depth other than 1 or 8 bits, or an image
// larger than the variant takes. The working image is released on every path.
int StorePrintImage(Ptw5State& s, const PrintHeadVariant& v, PrintArea area, const char* path);

// A copy of the caller's record (1 or 8 bits) stored as the RAM image as above, then both pairs
// read back; the caller's record stays as it was and stays the caller's. 12 for no record, no
// data, another depth or an image larger than the variant takes. No operation calls it.
int StorePrintRecord(Ptw5State& s, const PrintHeadVariant& v, const ScanImage* image);

// Prints the stored image (0 the ROM image, any other value the RAM image) over `length`: 6
// while the scanner is off, 15 while the motor runs; the variant's preparation; with `mode`,
// the state's print mode takes it; print mode 1 prepares the head and, without `mode` or with
// a variant whose print with a mode checks it, answers 16 when no sheet lies at the first sensor
// or the status read fails, the head left where it is. Then request 0x88 (wValue 0 or 1 for the
// image, bit 7 the print mode's lowest bit), the head up and the variant's closing delays. 0, or
// 4 when request 0x88 failed.
int PrintStoredImage(Ptw5State& s, const PrintHeadVariant& v, uint32_t image, uint32_t length,
                     std::optional<uint32_t> mode);

// The print-head requests: each sends command-set-2 requests and answers 0 when they went
// through and 4 when one failed.

// Request 0x91 with the ROM image's flash address and, when that went through, 0xB4 loading
// 24 × lines bytes of it into buffer 1, where the print takes it from.
int PTW5_SetPrintReadArea(uint32_t lines);
// Request 0x9B with value / 2 and value.
int PTW5_SetTPHMove(uint32_t value);
// Request 0xC4 with the density; on success the connection's print density keeps it.
int PTW5_SetTPHDensity(uint8_t density);
int PTW5_TPHMoveRaw();  // request 0x87
int PTW5_TPHUp();       // request 0x8B
// Request 0x96 with 24 bytes a line (bit 15 clear, whichever image) and `lines`: how firmware
// without per-image geometry learns the size of what it prints.
int PTW5_SetPrintLines(uint32_t lines);

// No operation calls the following.

int PTW5_TPHDown();  // request 0x8C
// Request 0x5B with 4 bytes: the ROM image's lines (its second u16) into `lines` on success.
int PTW5_ReadRomImageLines(uint32_t& lines);
// Request 0x5C: the first of its two values into `speed` on success.
int PTW5_ReadTPHMoveSpeed(uint32_t& speed);
// Request 0xC4 from the device: the density into `density`, and on success into the
// connection's print density.
int PTW5_GetTPHDensity(uint8_t& density);

// The print-image steps by name, over the family's shared steps.

// A 1- or 8-bit BMP file into the record, rows in file order: 0; 11 no record; 10 the file does
// not open or is no usable BMP; 12 another depth. The record is unchanged on failure.
int PTW5_LoadBmp(ScanImage* record, const char* path);
// The record on the 192-dot canvas of the state's firmware class (8 bits, the image's height);
// columns past the canvas are dropped. 11 without data; 12 a geometry it cannot take.
int PTW5_WidenToPrintWidth(ScanImage* record, const Ptw5State& s = g_ptw5);
// An 8-bit record turned by 90, 180 or 270 degrees; 8 for another angle.
int PTW5_RotateImage(int angle, ScanImage* record);

// No operation calls the following.

// `rows` white rows in front of an 8-bit record; 11 without data.
int PTW5_AddTopMargin(ScanImage* record, int32_t rows);
// The record as a BMP file at 3790 pixels per metre, rows written one at a time: 0; 10 an empty
// name or a file that cannot be created; 11 no data.
int PTW5_SaveImageBmp(const char* path, const ScanImage* record);
// A copy of the record stored as the RAM image (StorePrintRecord).
int PTW5_SaveTPHImageBuffer(const ScanImage* record, Ptw5State& s = g_ptw5);
// 24 × lines bytes of the ROM image, loaded from flash into buffer 2 (requests 0x91, 0xB4) and
// read from it (0x9A), into a new file; of buffer 1 as it stands (0x9A alone). 1 when the bytes
// arrived and went into the file; 0 when the file cannot be made (nothing sent), a request or
// the read failed, or lines lie outside 1 to 65535.
int PTW5_DumpPrintMemory(const char* path, int32_t lines);
int PTW5_DumpPrintArea(const char* path, int32_t lines);

}  // namespace tolmarix::ptw5
