// Printing a stored image on the LV800 family's head, moving the sheet to the head, and the
// head's settings. Statuses: 0; 6 scanner off (after the log line while the log switch is on);
// 15 motor running; 4 a request failed; 16 no sheet.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// The length the device is sent for a print of `length`: length - length / k, k growing with
// the length from 2 (100 to 199) to 22 (1400 and above); 0 below 100.
int AdjustPrintLength(int length);

// The print of image 0 (`image` 0) or image 1 (any other), `length` sent as given: on the
// unprepared path a paper test after 200 ms that moves a sheet missing at the first sensor to
// the head, and 200 ms; both sensors read (16 when neither sees the sheet); the image's geometry
// (0x96) and its bytes per line × lines loaded from flash 0x70000 into buffer 1 (0x91, 0xB4),
// for either image; the head-move pair (0x9B); the sensors again; the print (OUT 0x88, or on the
// prepared path after a status test the IN form on firmware words from 0xB704); the head
// raised (0x8B), also after a failed or refused print. The device is sent image 0 or 1.
int LV800_TPHPrint(int image, int length, Lv800State& s);

// The steps a print shares with the print with a scan. 16 when neither sensor sees the sheet
// (after `no_paper_line` while the log switch is on), 4 for a failed read, else 0.
int NeedPaper(Lv800State& s, const char* no_paper_line);
// The image's geometry (0x96) and its bytes per line × lines loaded from flash 0x70000 into
// buffer 1 (0x91, 0xB4), for either image, then the head-move pair (0x9B); 4 when one fails.
int LoadPrintImage(int image, Lv800State& s);

// The sheet moved to the head: the scanner-on and motor tests, 200 ms, then LV800_TPHMoveRaw.
int LV800_TPHMove(Lv800State& s);
// BDelay 0 (not looked at), then the head move 0x87.
int LV800_TPHMoveRaw(Lv800State& s);
int LV800_TPHUp(Lv800State& s);    // 0x8B
int LV800_TPHDown(Lv800State& s);  // 0x8C

// IN 0x51: `no_paper` 1 when neither sensor sees a sheet (device bits 0 and 1 both set), else 0;
// not written on a failed read.
int LV800_ReadPaperSensors(uint32_t& no_paper, Lv800State& s);
// The first sensor's paper test (LV800_ReadPaperPresent) after the scanner-on test.
int LV800_IsPaper(uint32_t& paper, Lv800State& s);
// 0x91 0x70000 and 0xB4 (selector 1) with print stride × lines.
int LV800_SetPrintReadArea(uint32_t lines, Lv800State& s);
int LV800_SetTPHMove(uint32_t first, uint32_t second, Lv800State& s);  // 0x9B

// No export reaches the following; all but LV800_PreparePrint need the scanner on.
// The head raised (after the log line while the switch is on) or lowered (without one).
int LV800_TPHUpWhenOn(Lv800State& s);
int LV800_TPHDownWhenOn(Lv800State& s);
// 0x9B with (value, second value); on success the first head-move value := value.
int LV800_SetTPHMoveSpeed(uint32_t value, Lv800State& s);
// IN 0x5C; on success the first u16 to the caller and to the first head-move value.
int LV800_GetTPHMoveSpeed(uint32_t& value, Lv800State& s);
// 0xC4 for a density below 128 (else 4, nothing sent); on success the print density := it.
int LV800_SetTPHDensity(uint8_t density, Lv800State& s);
// IN 0xC4 into the caller's byte and, on success, the print density.
int LV800_GetTPHDensity(uint8_t& density, Lv800State& s);
// 7 below firmware word 0xB702; 200 ms; 0xC5 (a, b); the paper test, a sheet missing at the
// first sensor moved to the head; then every later print takes the prepared path.
int LV800_PreparePrint(uint32_t a, uint32_t b, Lv800State& s);

}  // namespace tolmarix::lv800
