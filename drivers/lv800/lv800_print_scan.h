// A print with a scan of the same sheet on the LV800 family, which no export reaches: the head
// prints while the front side is read into the caller's record.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

// The length adjusted as for a print, then with `flag` 0 lowered by 500 from 500 up and raised
// by 500 below; margins (416, 0) (not looked at); then LV800_TPHPrintAndScan.
int LV800_TPHPrintAndScanAdjustLength(ScanImage* record, int image, int length, int flag,
                                      Lv800State& s);

// 6 scanner off, 15 motor running; 11 for a record without data and 8 for one whose
// width × height is no capacity, both before anything is sent. 200 ms; with `flag` the sheet
// moved to the head, 200 ms and a paper test (16 without a sheet); the image's geometry and
// its bytes loaded from flash as for a print, the head-move pair (4 when one fails); with
// `flag` a second paper test; HDelay 6 (not looked at); the print with the scan (0x8A: the
// image, bit 7 the flag; wIndex `length`); the head raised: its failure answers 4, else the
// front side is read into the record, 500 ms, and the answer is 1 (read) or 99 (the stream
// overran the record or its time).
int LV800_TPHPrintAndScan(ScanImage* record, int image, int length, int flag, Lv800State& s);

}  // namespace tolmarix::lv800
