// The LV800N's print head: its two images stored as 192 × 200 canvases (image 0 in flash at
// 0x70000, buffer selector 1; image 1 in the RAM buffer, selector 2), printed with the
// canvas's geometry sent at print time, and the sheet moved to the head.
#pragma once

#include <cstdint>

#include "drivers/lv800n/lv800n_state.h"

namespace tolmarix::lv800n {

// Image 0, with no scanner-on or motor test: twice {0x91 0x70000, 0xB1, 0x92 (selector 1), the
// 4800 bytes}, then 0x97 (selector 1). 0; 99 an unusable BMP, nothing sent; 4 a request or
// the last transfer failed (nothing programmed), or the programming failed.
int LV800N_StoreImage0(const char* path, Lv800nState& s);
// Image 1, with no scanner-on or motor test: twice {0x92 (selector 2), the 4800 bytes}. The
// source height goes to `height` when given. 0; 99 an unusable BMP; 4 a request or the last
// transfer failed.
int LV800N_StoreImage1(const char* path, uint32_t* height, Lv800nState& s);

// The length the device is sent: 110 on the long-delay firmware words, else `length`.
int PrintLengthSent(int length, const Lv800nState& s);

// 6 scanner off, 99 motor running. The geometry (0x96: 24, 200), the canvas loaded from flash
// 0x70000 into buffer 1 (0x91, 0xB4 with 4800) for either image and the head-move pair (0x9B),
// 99 when one fails; the status word (99 when it cannot be read) and the paper test. Without a
// sheet at the first sensor: 16 when the second sees none either, else the sheet moved to the
// head and 200 ms. Then the print (0x88, wValue `image`, wIndex the length sent) and the head
// raised (0x8B): 0, or 4 when the print request failed.
int LV800N_TPHPrint(int image, int length, Lv800nState& s);

// 6 scanner off, 99 motor running; else 200 ms, BDelay 0 (not looked at) and 0x87: 0 or 4.
int LV800N_TPHMove(Lv800nState& s);

// The print's steps after its scanner-on and motor tests, `sent` the length the device gets.
int PrintStoredImage(int image, uint32_t sent, Lv800nState& s);

// No export reaches the following. Those that name a text need the scanner on: 6 while it is
// off, after "<text> : make sure that feeder eanbled.\n" while the log switch is on.
// "VQ_TPHPrint": image 0 with length 0 (110 on the long-delay words).
int LV800N_TPHPrintImage0(Lv800nState& s);
// The length less a ninth of it, in double precision, truncated: 90 gives 80, 100 gives 88.
int LV800N_CompensateLength(int length);
// The print length of a download print: trunc(2a / 2.54) + 110 for a non-zero mode, else
// trunc((b - (a + height)) × 2 / 2.54 - 40); within the range of an int.
int DownloadPrintLength(int a, int b, uint32_t height, uint32_t mode);
// "VQ_TPHDownloadPrint": 99 while the motor runs; image 1 stored from `path` (any failure 99),
// then printed with the compensated length of its height (no 110 on any firmware word).
int LV800N_VQ_TPHDownloadPrint(const char* path, int a, int b, uint32_t mode, Lv800nState& s);
// "VQ_TPHSaveData": image 0 stored.
int LV800N_VQ_TPHSaveData(const char* path, Lv800nState& s);
// "VQ_SetTPHMoveSpeed": 0x9B (value, second value), on success the first value := value; 0, 4.
int LV800N_VQ_SetTPHMoveSpeed(uint32_t value, Lv800nState& s);
// "VQ_GetTPHMoveSpeed": IN 0x5C's first word; the head-move pair is not changed. 0, 4.
int LV800N_VQ_GetTPHMoveSpeed(uint32_t& value, Lv800nState& s);
// "VQ_TPHUp", "VQ_TPHDown": 0x8B, 0x8C; 0, 4.
int LV800N_VQ_TPHUp(Lv800nState& s);
int LV800N_VQ_TPHDown(Lv800nState& s);
// "VQ_SetTPHDensity": 0xC4 for a density below 128 (else 99, nothing sent), the print density
// kept on success; "VQ_GetTPHDensity": IN 0xC4 into the caller's byte and the print density.
// 0, or 99.
int LV800N_VQ_SetTPHDensity(uint8_t density, Lv800nState& s);
int LV800N_VQ_GetTPHDensity(uint8_t& density, Lv800nState& s);
// 24 × `lines` bytes of image 0 (flash 0x70000 loaded into buffer 1 by 0x91, 0xB4, then 0x9A)
// or image 1 (0x9A on buffer 2), read in one transfer and written to `path` created anew. 0;
// 99 when a request or the read fails or the file is not written (nothing written then).
int LV800N_DumpTPHImage0(const char* path, uint32_t lines, Lv800nState& s);
int LV800N_DumpTPHImage1(const char* path, uint32_t lines, Lv800nState& s);
// IN 0x5B (4 bytes): the second word, the lines; 0 or 4.
int LV800N_ReadPrintImageLines(uint32_t& lines, Lv800nState& s);

}  // namespace tolmarix::lv800n
