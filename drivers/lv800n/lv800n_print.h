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

}  // namespace tolmarix::lv800n
